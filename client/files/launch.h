#pragma once

#include "client/base/file_cache.h"

/// Has the desktop's program for the file open it, asking the user for a program when there is none. The file itself
/// is never run. `name` is what the user knows it by.
///
/// Gives the program's task, whose end is posted to the main frame, or `CFileCache::kNoTask` when none was started.
TaskId ShellOpenFile(const std::string& path, const std::string& name);

/// The same, and a file of the cache stays locked there until that task ends.
void LaunchAndWatchFile(const std::string& path, const std::string& name);

/// Leaves the programs running.
void StopWatchingTasks();
