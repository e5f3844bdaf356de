#pragma once

#include "platform/viewer/viewer_api.h"

/// Loads it the first time. A failure is tried again at the next call.
bool LoadViewerLibrary();
void FreeViewerLibrary();

/// Tells the user why a file is not shown.
void ReportViewerError(ViewResult result);
