#pragma once

#include <string>
#include <string_view>

// Paths are native bytes with "/" between names. The directories given here have no trailing "/".

std::string GetProgramPath();

/// Where the libraries and the data that ship with the program are read.
std::string GetProgramDirectory();

/// The user's profile files. Created when missing.
std::string GetConfigDirectory();

/// What the program writes for itself: logs, the default cache and working files. Created when missing.
std::string GetDataDirectory();

/// The first of TEMP, TMP and TMPDIR that is set, else "/tmp".
std::string GetSystemTempDirectory();

/// Empty when the variable is not set.
std::string GetEnvironmentVariable(const char* name);

std::string JoinPath(std::string_view directory, std::string_view name);
std::string GetFileNameOf(std::string_view path);

/// "." for a bare name.
std::string GetDirectoryOf(std::string_view path);

/// With its dot; empty when the file's name has none.
std::string GetExtensionOf(std::string_view path);

/// Absolute, without "." and ".." names. Links are not followed and the file need not exist.
std::string GetFullPath(std::string_view path);

/// The path of the entry that has this name in any case; the name as given when there is none.
std::string FindFileNoCase(std::string_view directory, std::string_view name);
