#pragma once

#include "platform/system/file_error.h"

#include <string>

/// The cause that errno stands for. With a path, a missing directory is told from a missing file.
FileError GetLastFileError(const std::string& path = {});
