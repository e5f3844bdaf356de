#include "toolkit/misc/file_operations.h"

#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "toolkit/misc/error_box.h"

#include <vector>

namespace {

constexpr char kSeparator = '/';
constexpr int kApplicationCaption = 0;
constexpr size_t kCopyBlockSize = 16 * 1024;
constexpr size_t kDosNameLength = 8;
constexpr size_t kDosExtensionLength = 3;

const CStringTable kStrings{
    {FileMessage::kNotDeleted, "File \"%s\" could not be deleted"},
    {FileMessage::kNotMarkedReadOnly, "File \"%s\" could not be marked read-only"},
    {FileMessage::kNotMarkedReadWrite, "File \"%s\" could not be marked read-write"},
    {FileMessage::kNotAccessed, "File \"%s\" could not be accessed."},
    {FileMessage::kNotOpened, "File \"%s\" could not be opened, error code = %d."},
    {FileMessage::kSharingViolation, "File \"%s\" could not be opened due to a sharing violation."},
    {FileMessage::kOpenElsewhere, "File \"%s\" could not be opened.  If you have this file open in another "
                                  "application, close the file there and try again."},
    {FileMessage::kMissing, "File \"%s\" does not exist."},
    {FileMessage::kDiskFull, "Error accessing \"%s\"; out of disk space."},
    {FileMessage::kTooManyOpen, "File \"%s\" could not be opened; too many files are open.  Close some files, or "
                                "check the FILES= statement in CONFIG.SYS."},
    {FileMessage::kDirectoryNotCreated, "Directory \"%s\" could not be created."},
    {FileMessage::kReadOnly, "Vantrell could not write to file \"%s\" because it is a read-only file."},
    {FileMessage::kBadPath, "The path \"%s\" is invalid."},
};

bool IsReadOnly(const std::string& path)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    return status && status->isReadOnly;
}

int MessageForCause(const std::string& path, FileError cause)
{
    switch (cause) {
    case FileError::FileNotFound:
        return FileMessage::kMissing;
    case FileError::BadPath:
        return FileMessage::kBadPath;
    case FileError::TooManyOpenFiles:
        return FileMessage::kTooManyOpen;
    case FileError::AccessDenied:
        return IsReadOnly(path) ? FileMessage::kReadOnly : FileMessage::kOpenElsewhere;
    case FileError::SharingViolation:
        return FileMessage::kSharingViolation;
    case FileError::DiskFull:
        return FileMessage::kDiskFull;
    default:
        return FileMessage::kNotOpened;
    }
}

FileError Reported(FileError error, bool report, const std::string& path, int messageId)
{
    if (report && error != FileError::None)
        ReportFileError(path, messageId);
    return error;
}

std::optional<FileStatus> GetStatusReporting(const std::string& path, bool report)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    if (report && !status)
        ReportFileError(path, FileMessage::kNotAccessed);
    return status;
}

std::string WithoutTrailingSeparator(const std::string& path)
{
    return path.size() > 1 && path.back() == kSeparator ? path.substr(0, path.size() - 1) : path;
}

/// Up to `length` characters before the next dot.
std::string MakeDosField(std::string_view text, size_t length)
{
    constexpr std::string_view kUnsafe = "/\\ :\x7F";
    std::string field(text.substr(0, text.find('.')).substr(0, length));
    for (char& c : field) {
        if (static_cast<unsigned char>(c) < ' ' || kUnsafe.find(c) != std::string_view::npos)
            c = '_';
    }
    return field;
}

FileError CopyContents(CFile& source, CFile& target)
{
    try {
        std::vector<char> block(kCopyBlockSize);
        while (const size_t count = source.Read(block.data(), block.size()))
            target.Write(block.data(), count);
        return FileError::None;
    } catch (const CFileException& exception) {
        return exception.GetCause();
    }
}

FileError CopyFile(const std::string& sourcePath, const std::string& targetPath, FileModes sourceMode)
{
    CFile source;
    FileError error = source.Open(sourcePath, sourceMode);

    // Held only so that a target which is in use is not replaced.
    CFile oldTarget;
    if (error == FileError::None && FileExists(targetPath))
        error = oldTarget.Open(targetPath, {FileMode::Write, FileMode::Exclusive});

    CReplacementFile target;
    if (error == FileError::None)
        error = target.Begin(targetPath);
    if (error == FileError::None)
        error = CopyContents(source, target);
    return error == FileError::None ? target.Commit() : error;
}

} // namespace

void ReportFileError(const std::string& path, int messageId)
{
    const std::string text = FormatString(messageId, Utf8ToAnsi(path));
    if (VT_ASSERT(!text.empty()))
        ShowErrorBox(text, kApplicationCaption);
}

void ReportFileException(const std::string& path, FileError cause)
{
    const std::string text = FormatFileException(path, cause);
    DebugTrace(text);
    ShowErrorBox(text, kApplicationCaption);
}

std::string FormatFileException(const std::string& path, FileError cause)
{
    return FormatString(MessageForCause(path, cause), Utf8ToAnsi(path), cause);
}

void AddTrailingBackslash(std::string& path)
{
    if (!path.ends_with(kSeparator))
        path += kSeparator;
}

std::string GetTempDirectory()
{
    std::string path = GetSystemTempDirectory();
    AddTrailingBackslash(path);
    return path;
}

std::string MakeDosFileName(std::string_view title)
{
    std::string name = MakeDosField(title, kDosNameLength);
    if (const size_t dot = title.find('.'); dot != std::string_view::npos)
        name += '.' + MakeDosField(title.substr(dot + 1), kDosExtensionLength);
    return name.empty() || name == "." ? "_" : name;
}

bool FileExists(const std::string& path)
{
    return GetFileStatus(WithoutTrailingSeparator(path)).has_value();
}

std::optional<int64_t> GetFileSizeReporting(const std::string& path, bool report)
{
    const std::optional<FileStatus> status = GetStatusReporting(path, report);
    return status ? std::optional(status->size) : std::nullopt;
}

std::optional<int64_t> GetFileModifiedTime(const std::string& path, bool report)
{
    const std::optional<FileStatus> status = GetStatusReporting(path, report);
    return status ? std::optional(status->modified) : std::nullopt;
}

bool FileTimesEqual(int64_t a, int64_t b)
{
    return (a | 1) == (b | 1);
}

uint64_t GetDiskFreeBytes(const std::string& path)
{
    return path.starts_with(kSeparator) ? GetFreeSpace(path) : 0;
}

bool SetFileTimes(const std::string& path, int64_t time)
{
    return SetFileTime(path, time) == FileError::None || FileExists(path);
}

bool SetFileLength(CFile& file, int64_t length)
{
    try {
        file.SetLength(length);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

FileError SetReadOnlyAttribute(const std::string& path, bool report)
{
    return Reported(SetFileReadOnly(path, true), report, path, FileMessage::kNotMarkedReadOnly);
}

FileError ClearReadOnlyAttribute(const std::string& path, bool report)
{
    return Reported(SetFileReadOnly(path, false), report, path, FileMessage::kNotMarkedReadWrite);
}

bool CopyOrMoveFile(const std::string& source, const std::string& target, FileError* error, bool copy,
                    FileModes sourceMode)
{
    FileError result = FileError::SharingViolation;
    if (!IsSameFile(source, target))
        result = copy ? CopyFile(source, target, sourceMode) : RenameFile(source, target);
    if (error)
        *error = result;
    return result == FileError::None;
}

// The read-only mode only keeps a name from going, so clearing it first changes nothing but the mode: and were the name
// a link, that would be the mode of its file.

bool RenameFileReplacing(const std::string& from, const std::string& to, bool clearReadOnly)
{
    return ReplaceFile(from, to, clearReadOnly) == FileError::None;
}

FileError DeleteFileReporting(const std::string& path, bool clearReadOnly, bool report)
{
    return Reported(RemoveFile(path, clearReadOnly), report, path, FileMessage::kNotDeleted);
}

bool MakeDirectory(const std::string& path, bool report)
{
    const std::string directory = WithoutTrailingSeparator(path);
    return Reported(CreateDirectory(directory), report, directory, FileMessage::kDirectoryNotCreated) ==
           FileError::None;
}

FileError ChangeDirectory(const std::string& path)
{
    return SetCurrentDirectory(path);
}
