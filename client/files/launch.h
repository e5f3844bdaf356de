#pragma once

#include "client/base/file_cache.h"

/// Has the desktop's program for the file open it, asking the user for a program when there is none. The file itself
/// is never run. Gives the program's task, or `CFileCache::kNoTask` when none was started.
TaskId ShellOpenFile(const std::string& path);
