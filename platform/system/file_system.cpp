/*
 * Wraps the system's file calls so that failures come back as a FileError and the layer's own
 * read-only rule holds. A function that changes the disk makes its checks first, then tells the
 * listener, then makes the call, and last turns errno into a cause. The listener therefore also
 * hears of changes that go on to fail, but not of those refused by the checks before it. The
 * functions share the listener and the flag that it is running.
 */
#include "platform/system/file_system.h"

#include "platform/system/internal/file_changes.h"
#include "platform/system/internal/last_error.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The system call is the argument, so errno is read right after it, before anything else can
// overwrite it.
FileError ResultOf(int status, const std::string& path)
{
    return status == 0 ? FileError::None : GetLastFileError(path);
}

std::function<void(const std::string& path)> g_changeListener;
bool g_isNotifying = false;

/// A link has no mode of its own, so one to a read-only file is kept as that file would be: to the user they are one.
bool IsReadOnly(const std::string& path)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    return status && status->isReadOnly;
}

} // namespace

void NotifyFileChange(const std::string& path)
{
    // Whatever the listener itself changes is no news to it.
    if (!g_changeListener || g_isNotifying)
        return;
    g_isNotifying = true;
    // The copy keeps the function alive while it runs, even if it sets another listener.
    const auto listener = g_changeListener;
    listener(path);
    g_isNotifying = false;
}

void SetFileChangeListener(std::function<void(const std::string& path)> listener)
{
    g_changeListener = std::move(listener);
}

FileError GetLastFileError(const std::string& path)
{
    // Read once here, before the test for a directory makes a system call that may change errno.
    switch (errno) {
    case ENOENT:
        // For "/a/b.txt" the file is missing if "/a" is a directory, else the path is bad. Without
        // a path the two cannot be told apart.
        return path.empty() || IsDirectory(GetDirectoryOf(path)) ? FileError::FileNotFound : FileError::BadPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:
        return FileError::BadPath;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
        return FileError::AccessDenied;
    case EBADF:
        return FileError::InvalidFile;
    case ESPIPE:
        return FileError::BadSeek;
    case EIO:
        return FileError::HardIO;
    case EWOULDBLOCK:
    case ETXTBSY:
    case EBUSY:
        return FileError::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    default:
        return FileError::Generic;
    }
}

// Follows links, so a link whose target is gone has no status. Any other failure, such as a
// directory that may not be searched, looks the same as a missing file.
std::optional<FileStatus> GetFileStatus(const std::string& path)
{
    struct stat s {};
    if (stat(path.c_str(), &s) != 0)
        return std::nullopt;
    return FileStatus{s.st_size, s.st_mtime, !(s.st_mode & S_IWUSR), S_ISDIR(s.st_mode), s.st_dev, s.st_ino};
}

bool IsDirectory(const std::string& path)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    return status && status->isDirectory;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    const std::optional<FileStatus> first = GetFileStatus(a);
    const std::optional<FileStatus> second = GetFileStatus(b);
    // An inode number is unique only within its device. Two hard links to one file count as the
    // same.
    return first && second && first->device == second->device && first->inode == second->inode;
}

FileError SetFileReadOnly(const std::string& path, bool readOnly, bool throughLink)
{
    struct stat s {};
    if ((throughLink ? stat(path.c_str(), &s) : lstat(path.c_str(), &s)) != 0)
        return GetLastFileError(path);
    if (S_ISLNK(s.st_mode))
        return FileError::AccessDenied;
    // Only the owner's bit changes: 0664 becomes 0464, and back. A mode that is already right ends
    // below without telling the listener.
    const mode_t mode = readOnly ? s.st_mode & ~S_IWUSR : s.st_mode | S_IWUSR;
    if (mode == s.st_mode)
        return FileError::None;
    NotifyFileChange(path);
    // Without `throughLink`, a link that takes the file's place meanwhile is refused too.
    const int flags = throughLink ? 0 : AT_SYMLINK_NOFOLLOW;
    // The mode from stat also holds the file's type, which the mask takes off.
    if (fchmodat(AT_FDCWD, path.c_str(), mode & ALLPERMS, flags) == 0)
        return FileError::None;
    // This is the error for a link whose mode cannot be changed without following it.
    return errno == EOPNOTSUPP ? FileError::AccessDenied : GetLastFileError(path);
}

FileError SetFileTime(const std::string& path, int64_t time)
{
    const timespec times[] = {{time, 0}, {time, 0}};
    NotifyFileChange(path);
    return ResultOf(utimensat(AT_FDCWD, path.c_str(), times, 0), path);
}

FileError RemoveFile(const std::string& path, bool evenIfReadOnly)
{
    if (!evenIfReadOnly && IsReadOnly(path))
        return FileError::AccessDenied;
    NotifyFileChange(path);
    // unlink does not take directories; on Linux the attempt ends as AccessDenied.
    return ResultOf(unlink(path.c_str()), path);
}

FileError RenameFile(const std::string& from, const std::string& to)
{
    NotifyFileChange(to);
    // The kernel itself refuses an existing target, with EEXIST. That becomes AccessDenied, the
    // same answer as the check in the fallback gives.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return FileError::None;
    // Some file systems do not know the flag.
    if (errno == EINVAL)
        return GetFileStatus(to) ? FileError::AccessDenied : ReplaceFile(from, to);
    // Judged by the target's directory: if that is missing the path is bad, otherwise a missing
    // source is FileNotFound.
    return GetLastFileError(to);
}

FileError ReplaceFile(const std::string& from, const std::string& to, bool evenIfReadOnly)
{
    if (!evenIfReadOnly && IsReadOnly(to))
        return FileError::AccessDenied;
    NotifyFileChange(to);
    return ResultOf(std::rename(from.c_str(), to.c_str()), to);
}

FileError CreateDirectory(const std::string& path)
{
    NotifyFileChange(path);
    return ResultOf(mkdir(path.c_str(), ACCESSPERMS), path);
}

FileError SetCurrentDirectory(const std::string& path)
{
    return ResultOf(chdir(path.c_str()), path);
}

std::string GetCurrentDirectory()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    // Still an absolute path, so what GetFullPath builds on it stays absolute.
    return error ? "/" : path.string();
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error makes the iterator equal to the end, so a directory that cannot be read gives an
    // empty list, or the names found so far.
    for (std::filesystem::directory_iterator entry(path, error), end; entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    // The system gives no fixed order; sorting makes FindFileNoCase choose the same entry each
    // time.
    std::ranges::sort(names);
    return names;
}

uint64_t GetFreeSpace(const std::string& path)
{
    struct statvfs space {};
    // Climbs to the nearest directory that exists: for "/data/new/x" with only "/data" there, the
    // third try answers. The root is its own parent, so the climb has to stop there.
    for (std::string at = GetFullPath(path); statvfs(at.c_str(), &space) != 0; at = GetDirectoryOf(at)) {
        if (at == "/")
            return 0;
    }
    // Widened before the product, which could overflow a narrower type.
    return uint64_t{space.f_bavail} * space.f_frsize;
}
