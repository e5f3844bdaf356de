#pragma once

#include "client/base/file_cache.h"

/// The program that was started on a locked document has ended: unlocks it, or offers to post the changes.
void OnLaunchedDocumentEnded(TaskId task, const std::string& path);

/// For the end of the program. The documents stay locked.
void ForgetLaunchedDocuments();
