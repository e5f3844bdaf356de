#include "platform/system/file.h"

#include "platform/core/text.h"
#include "platform/system/file_system.h"
#include "platform/system/internal/last_error.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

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
    for (size_t done = 0; done < count;) {
        done += ThrowIfFailed(
            TEMP_FAILURE_RETRY(write(m_descriptor, static_cast<const char*>(bytes) + done, count - done)));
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
    try {
        WritePending();
    } catch (const CFileException&) {
        // Abort reports nothing.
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
    if (length > GetLength() && fallocate(m_descriptor, 0, 0, length) != 0 && errno != EOPNOTSUPP)
        throw CFileException(GetLastFileError());
    ThrowIfFailed(ftruncate(m_descriptor, length));
}

void CFile::Flush()
{
    WritePending();
    ThrowIfFailed(fdatasync(m_descriptor));
}

FileError CreateTemporaryFile(const std::string& directory, std::string& path)
{
    uint64_t number = 0;
    if (getrandom(&number, sizeof number, 0) != sizeof number)
        return FileError::Generic;
    const std::string candidate = JoinPath(directory, Format("~vt%016x.tmp", number));
    const FileError error = CFile().Open(candidate, FileMode::CreateNew);
    if (error == FileError::None)
        path = candidate;
    return error;
}

FileError CommitReplacement(const std::string& finished, const std::string& target)
{
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && (old.st_mode & S_IWUSR))
        chmod(finished.c_str(), old.st_mode & ACCESSPERMS);
    return ReplaceFile(finished, target);
}

CReplacementFile::~CReplacementFile()
{
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
}

FileError CReplacementFile::Begin(const std::string& target)
{
    m_target = FollowLinks(target);
    if (const std::optional<FileStatus> old = GetFileStatus(m_target); old && (old->isReadOnly || old->isDirectory))
        return FileError::AccessDenied;
    const FileError error = CreateTemporaryFile(GetDirectoryOf(m_target), m_temporary);
    return error != FileError::None ? error : Open(m_temporary, FileMode::Write);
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
