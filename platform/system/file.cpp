#include "platform/system/file.h"

#include "platform/core/text.h"
#include "platform/system/file_system.h"
#include "platform/system/internal/file_changes.h"
#include "platform/system/internal/last_error.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>

#include <aio.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr FileModes kWritingModes{FileMode::Write, FileMode::Create, FileMode::CreateNew, FileMode::Append};

template <class Result>
Result ThrowIfFailed(Result result)
{
    if (result < 0)
        throw CFileException(GetLastFileError());
    return result;
}

template <class Operation>
FileError CatchFileError(Operation operation)
{
    try {
        operation();
        return FileError::None;
    } catch (const CFileException& exception) {
        return exception.GetCause();
    }
}

int GetOpenFlags(FileModes mode)
{
    // Without O_NONBLOCK, opening a named pipe would hang the program.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode.HasAny(kWritingModes))
        flags |= mode.Has(FileMode::Read) ? O_RDWR : O_WRONLY;
    if (mode.Has(FileMode::Create))
        flags |= O_CREAT;
    if (mode.Has(FileMode::CreateNew))
        flags |= O_CREAT | O_EXCL;
    if (mode.Has(FileMode::Append))
        flags |= O_CREAT | O_APPEND;
    return flags;
}

constexpr char kTemporaryPrefix[] = "~vt";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr size_t kTemporaryDigits = 16;
/// A replacement is locked while it is written, but not for the moment between its creation and its lock, nor between
/// its closing and its rename. One older than this and not locked was left by a run that ended before it was done.
/// The lock is a record lock of its open file, which neither the sharing modes' locks nor a fork meets.
constexpr time_t kLeftoverAgeSeconds = 5;

std::string MakeTemporaryName(uint64_t number)
{
    return Format("%s%016x%s", kTemporaryPrefix, number, kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name)
{
    constexpr size_t prefix = sizeof kTemporaryPrefix - 1;
    constexpr size_t suffix = sizeof kTemporarySuffix - 1;
    if (name.size() != prefix + kTemporaryDigits + suffix || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix))
        return false;
    const std::string_view digits = name.substr(prefix, kTemporaryDigits);
    return std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

enum class Leftover : uint8_t { None, Removed, TooYoung };

bool LockWholeFile(int descriptor, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

/// Removes the entry when it is a replacement of this program's that nobody writes any longer.
Leftover RemoveIfLeftover(int directory, const char* name)
{
    const int descriptor = openat(directory, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return Leftover::None;
    struct stat status {};
    Leftover found = Leftover::None;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        (status.st_mode & S_IWUSR)) {
        if (status.st_mtime > time(nullptr) - kLeftoverAgeSeconds)
            found = Leftover::TooYoung;
        else if (LockWholeFile(descriptor, F_RDLCK) && unlinkat(directory, name, 0) == 0)
            found = Leftover::Removed;
    }
    close(descriptor);
    return found;
}

/// Leftovers come from runs that were killed while they saved, so a directory is cleared once in a run, unless it
/// held one too young to tell from a replacement that another run has only just begun.
void RemoveLeftoverReplacements(const std::string& directory)
{
    static std::set<std::string> cleared;
    if (cleared.contains(directory))
        return;
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    DIR* const entries = fdopendir(descriptor);
    if (!entries) {
        close(descriptor);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    bool isCleared = true;
    for (const std::string& name : names) {
        NotifyFileChange(JoinPath(directory, name));
        isCleared &= RemoveIfLeftover(dirfd(entries), name.c_str()) != Leftover::TooYoung;
    }
    closedir(entries);
    if (isCleared)
        cleared.insert(directory);
}

/// Replacing a link's file keeps the link, as writing through it would.
std::string FollowLinks(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    return error ? path : file.string();
}

} // namespace

CFile::~CFile()
{
    Abort();
}

FileError CFile::Open(const std::string& path, FileModes mode)
{
    Abort();
    m_path = path;
    if (mode.HasAny(kWritingModes))
        NotifyFileChange(path);
    m_descriptor = open(path.c_str(), GetOpenFlags(mode), DEFFILEMODE);
    if (!IsOpen())
        return GetLastFileError(path);

    const FileError error = Prepare(mode);
    if (error != FileError::None)
        Abort();
    return error;
}

/// The file is emptied last, so that a refusal leaves it whole.
FileError CFile::Prepare(FileModes mode)
{
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0)
        return GetLastFileError();
    if (S_ISDIR(status.st_mode) || (mode.HasAny(kWritingModes) && !(status.st_mode & S_IWUSR)))
        return FileError::AccessDenied;

    const int lock = mode.Has(FileMode::Exclusive) ? LOCK_EX : mode.Has(FileMode::DenyWrite) ? LOCK_SH : 0;
    if (lock && flock(m_descriptor, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return FileError::SharingViolation;

    if (mode.Has(FileMode::Create) && status.st_size > 0 && ftruncate(m_descriptor, 0) != 0)
        return GetLastFileError();
    return FileError::None;
}

size_t CFile::Read(void* buffer, size_t count)
{
    WritePending();
    size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ThrowIfFailed(TEMP_FAILURE_RETRY(read(m_descriptor, static_cast<char*>(buffer) + done, count - done)));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void CFile::Write(const void* bytes, size_t count)
{
    if (m_pending.size() + count > m_bufferSize)
        WritePending();
    if (count >= m_bufferSize)
        return WriteThrough(bytes, count);
    const auto* const first = static_cast<const uint8_t*>(bytes);
    m_pending.reserve(m_bufferSize);
    m_pending.insert(m_pending.end(), first, first + count);
}

void CFile::WriteThrough(const void* bytes, size_t count)
{
    NotifyFileChange(m_path);
    for (size_t done = 0; done < count;) {
        done += ThrowIfFailed(
            TEMP_FAILURE_RETRY(write(m_descriptor, static_cast<const char*>(bytes) + done, count - done)));
    }
    m_writtenSinceFlush += count;
    if (m_flushBehindSize != 0 && m_writtenSinceFlush >= m_flushBehindSize)
        StartFlushBehind();
}

void CFile::StartFlushBehind()
{
    if (m_flushing) {
        if (aio_error(&*m_flushing) == EINPROGRESS)
            return;
        FinishFlushBehind();
    }
    m_flushing.emplace();
    m_flushing->aio_fildes = m_descriptor;
    m_flushing->aio_sigevent.sigev_notify = SIGEV_NONE;
    if (aio_fsync(O_DSYNC, &*m_flushing) != 0) {
        // Not even begun: the last Flush does all of it.
        m_flushing.reset();
        return;
    }
    m_writtenSinceFlush = 0;
}

void CFile::FinishFlushBehind()
{
    if (!m_flushing)
        return;
    const aiocb* const waited[] = {&*m_flushing};
    while (aio_error(&*m_flushing) == EINPROGRESS)
        aio_suspend(waited, 1, nullptr);
    // A failure is told to one flush of the file only: this one, and not the flush that the caller waits for.
    const int error = aio_error(&*m_flushing);
    aio_return(&*m_flushing);
    m_flushing.reset();
    if (error != 0) {
        errno = error;
        throw CFileException(GetLastFileError());
    }
}

void CFile::WritePending()
{
    if (m_pending.empty())
        return;
    // The buffer keeps its room for the next bytes. What could not be written is given up, as by an unbuffered write.
    try {
        WriteThrough(m_pending.data(), m_pending.size());
    } catch (const CFileException&) {
        m_pending.clear();
        throw;
    }
    m_pending.clear();
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    try {
        WritePending();
        FinishFlushBehind();
    } catch (const CFileException&) {
        Abort();
        throw;
    }
    ThrowIfFailed(close(std::exchange(m_descriptor, -1)));
}

void CFile::Abort()
{
    if (!IsOpen())
        return;
    // Abort reports nothing, but a flush that runs beside the writing must end before its descriptor does.
    try {
        WritePending();
    } catch (const CFileException&) {
    }
    try {
        FinishFlushBehind();
    } catch (const CFileException&) {
    }
    close(std::exchange(m_descriptor, -1));
}

void CFile::Seek(int64_t position)
{
    WritePending();
    if (lseek(m_descriptor, position, SEEK_SET) < 0)
        throw CFileException(FileError::BadSeek);
}

int64_t CFile::GetPosition() const
{
    return ThrowIfFailed(lseek(m_descriptor, 0, SEEK_CUR)) + static_cast<int64_t>(m_pending.size());
}

int64_t CFile::GetLength() const
{
    struct stat status {};
    ThrowIfFailed(fstat(m_descriptor, &status));
    return m_pending.empty() ? status.st_size : std::max<int64_t>(status.st_size, GetPosition());
}

void CFile::SetLength(int64_t length)
{
    WritePending();
    NotifyFileChange(m_path);
    if (length > GetLength() && fallocate(m_descriptor, 0, 0, length) != 0 && errno != EOPNOTSUPP)
        throw CFileException(GetLastFileError());
    ThrowIfFailed(ftruncate(m_descriptor, length));
}

void CFile::Flush()
{
    WritePending();
    FinishFlushBehind();
    ThrowIfFailed(fdatasync(m_descriptor));
}

FileError CreateTemporaryFile(const std::string& directory, std::string& path)
{
    uint64_t number = 0;
    if (getrandom(&number, sizeof number, 0) != sizeof number)
        return FileError::Generic;
    const std::string candidate = JoinPath(directory, MakeTemporaryName(number));
    const FileError error = CFile().Open(candidate, FileMode::CreateNew);
    if (error == FileError::None)
        path = candidate;
    return error;
}

FileError CommitReplacement(const std::string& finished, const std::string& target)
{
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && (old.st_mode & S_IWUSR)) {
        NotifyFileChange(finished);
        chmod(finished.c_str(), old.st_mode & ACCESSPERMS);
    }
    return ReplaceFile(finished, target);
}

CReplacementFile::~CReplacementFile()
{
    if (!m_temporary.empty()) {
        NotifyFileChange(m_temporary);
        unlink(m_temporary.c_str());
    }
}

FileError CReplacementFile::Begin(const std::string& target)
{
    m_target = FollowLinks(target);
    if (const std::optional<FileStatus> old = GetFileStatus(m_target); old && (old->isReadOnly || old->isDirectory))
        return FileError::AccessDenied;
    const std::string directory = GetDirectoryOf(m_target);
    RemoveLeftoverReplacements(directory);
    const FileError error = CreateTemporaryFile(directory, m_temporary);
    if (error != FileError::None)
        return error;
    if (const FileError opened = Open(m_temporary, FileMode::Write); opened != FileError::None)
        return opened;
    // Locked while it is written, so that no other run takes it for a leftover. A file system that keeps no locks
    // still saves: its replacements are then told from leftovers by their age alone.
    LockWholeFile(GetDescriptor(), F_WRLCK);
    return FileError::None;
}

FileError CReplacementFile::Commit()
{
    FileError error = CatchFileError([this] {
        Flush();
        Close();
    });
    if (error == FileError::None)
        error = CommitReplacement(m_temporary, m_target);
    if (error == FileError::None)
        m_temporary.clear();
    return error;
}

FileError ReadWholeFile(const std::string& path, std::string& contents)
{
    contents.clear();
    CFile file;
    if (const FileError error = file.Open(path, FileMode::Read); error != FileError::None)
        return error;
    return CatchFileError([&] {
        contents.resize(file.GetLength());
        contents.resize(file.Read(contents.data(), contents.size()));
    });
}

FileError WriteWholeFile(const std::string& path, std::string_view contents)
{
    CReplacementFile file;
    FileError error = file.Begin(path);
    if (error == FileError::None)
        error = CatchFileError([&] { file.Write(contents.data(), contents.size()); });
    return error != FileError::None ? error : file.Commit();
}

FileError AppendToFile(const std::string& path, std::string_view text)
{
    CFile file;
    if (const FileError error = file.Open(path, FileMode::Append); error != FileError::None)
        return error;
    return CatchFileError([&] {
        file.Write(text.data(), text.size());
        file.Close();
    });
}
