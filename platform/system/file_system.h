#pragma once

#include "platform/system/file_error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file is read-only when its owner's write bit is clear. The layer checks that itself, as the system lets root
// write such a file and anyone delete or replace it.

struct FileStatus {
    int64_t size = 0;
    int64_t modified = 0; ///< Seconds since 1970.
    bool isReadOnly = false;
    bool isDirectory = false;
    uint64_t device = 0;
    uint64_t inode = 0;
};

std::optional<FileStatus> GetFileStatus(const std::string& path);
bool IsDirectory(const std::string& path);

/// Whether both paths lead to one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

/// A link has no mode of its own, so it is its file that is marked. Without `throughLink` a link is refused instead,
/// and only a file that has the name itself is marked.
FileError SetFileReadOnly(const std::string& path, bool readOnly, bool throughLink = true);

/// Sets the times of access and modification.
FileError SetFileTime(const std::string& path, int64_t time);

// Removing or replacing a name never reaches through a link: the link goes, and its file stays as it was. A read-only
// file, or a link to one, is refused unless `evenIfReadOnly`, and then it goes without being made writable first, so
// that a failure leaves its mode as it was.

FileError RemoveFile(const std::string& path, bool evenIfReadOnly = false);

/// Refuses to replace an existing file.
FileError RenameFile(const std::string& from, const std::string& to);

/// Renames in one step, so that `to` is at every moment either the old file or the new one.
FileError ReplaceFile(const std::string& from, const std::string& to, bool evenIfReadOnly = false);

FileError CreateDirectory(const std::string& path);
FileError SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();

/// The names in a directory, sorted.
std::vector<std::string> ListDirectory(const std::string& path);

/// The bytes free to this user where the path is, or would be once it was created.
uint64_t GetFreeSpace(const std::string& path);

/// Hears of each change that the layer is about to make on the disk, with the path that it changes: a file created,
/// written, cut, renamed or removed, its mode or times set, a directory made. A test sees through it what a run that
/// was killed at that moment would leave behind. One at a time; an empty one stops listening.
void SetFileChangeListener(std::function<void(const std::string& path)> listener);
