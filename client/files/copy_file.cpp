#include "client/files/copy_file.h"

#include "client/files/file_messages.h"
#include "platform/system/file_handlers.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>

namespace {

constexpr int kCopied = 0;
constexpr int64_t kBlockSize = 30000;

/// Gives the message for a failure.
int Copy(const std::string& source, const std::string& target)
{
    CFile from;
    if (from.Open(source, {FileMode::Read, FileMode::DenyWrite}) != FileError::None)
        return IDS_FILE_NOT_OPENED;
    CReplacementFile to;
    if (to.Begin(target) != FileError::None)
        return IDS_LOCAL_FILE_NOT_CREATED;

    int failure = IDS_FILE_NOT_READ;
    try {
        int64_t left = from.GetLength();
        if (!SetFileLength(to, left))
            return IDS_NO_DISK_SPACE;

        std::vector<char> block(kBlockSize);
        for (; left > 0; left -= kBlockSize) {
            const auto count = static_cast<size_t>(std::min(left, kBlockSize));
            failure = IDS_FILE_NOT_READ;
            if (from.Read(block.data(), count) != count)
                return failure;
            failure = IDS_FILE_NOT_WRITTEN;
            to.Write(block.data(), count);
        }
    } catch (const CFileException&) {
        return failure;
    }
    return to.Commit() == FileError::None ? kCopied : IDS_FILE_NOT_WRITTEN;
}

} // namespace

bool CopyFileChecked(const std::string& source, const std::string& target)
{
    if (IsSameFile(source, target))
        return true;

    const std::optional<FileStatus> old = GetFileStatus(target);
    const bool wasReadOnly = old && old->isReadOnly;
    if (wasReadOnly && ClearReadOnlyAttribute(target, true) != FileError::None)
        return false;

    const int failure = Copy(source, target);
    if (failure == kCopied) {
        ClearExecutePermission(target);
        return true;
    }
    if (wasReadOnly)
        SetReadOnlyAttribute(target, false);
    ShowErrorBoxID(failure);
    return false;
}
