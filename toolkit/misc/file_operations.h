#pragma once

#include "platform/system/file.h"

#include <optional>

// Every function gives its failure back. One that is asked to `report` also shows it in an error box.

/// The file messages of the string table. Each is formatted with the path.
namespace FileMessage {
inline constexpr int kNotDeleted = 9500;
inline constexpr int kNotMarkedReadOnly = 9501;
inline constexpr int kNotMarkedReadWrite = 9502;
inline constexpr int kNotAccessed = 9503;
inline constexpr int kNotOpened = 9506;
inline constexpr int kSharingViolation = 9507;
inline constexpr int kOpenElsewhere = 9508;
inline constexpr int kMissing = 9509;
inline constexpr int kDiskFull = 9510;
inline constexpr int kTooManyOpen = 9511;
inline constexpr int kDirectoryNotCreated = 9512;
inline constexpr int kReadOnly = 9513;
inline constexpr int kBadPath = 9514;
} // namespace FileMessage

void ReportFileError(const std::string& path, int messageId);
/// Shows the message that explains the cause.
void ReportFileException(const std::string& path, FileError cause);
/// The text of that message, for code that must not open a box itself.
std::string FormatFileException(const std::string& path, FileError cause);

/// Ends the path with the separator, which here is "/".
void AddTrailingBackslash(std::string& path);
/// With a trailing separator.
std::string GetTempDirectory();
/// An 8.3 name that cannot lead out of its directory, whatever the title. Like the title, it is in code page 1252.
std::string MakeDosFileName(std::string_view title);

/// A file or a directory.
bool FileExists(const std::string& path);
std::optional<int64_t> GetFileSizeReporting(const std::string& path, bool report);
std::optional<int64_t> GetFileModifiedTime(const std::string& path, bool report);
/// Equal but for the odd second, which some file systems do not keep.
bool FileTimesEqual(int64_t a, int64_t b);
/// 0 for a relative path.
uint64_t GetDiskFreeBytes(const std::string& path);

/// False only when there is no such file.
bool SetFileTimes(const std::string& path, int64_t time);
bool SetFileLength(CFile& file, int64_t length);
FileError SetReadOnlyAttribute(const std::string& path, bool report);
FileError ClearReadOnlyAttribute(const std::string& path, bool report);

/// A copy replaces an existing target only once it is complete; a move never does. `error` may be null.
bool CopyOrMoveFile(const std::string& source, const std::string& target, FileError* error, bool copy,
                    FileModes sourceMode = FileMode::Read);
// A link that stands where a file is removed or replaced goes itself, and its file stays as it was. A read-only file,
// or a link to one, is refused; with `clearReadOnly` it goes too, without being made writable first.

/// In one step: a failure leaves both files as they were.
bool RenameFileReplacing(const std::string& from, const std::string& to, bool clearReadOnly);
FileError DeleteFileReporting(const std::string& path, bool clearReadOnly, bool report);

bool MakeDirectory(const std::string& path, bool report);
FileError ChangeDirectory(const std::string& path);
