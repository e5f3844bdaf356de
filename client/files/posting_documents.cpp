// Adding documents to a folder, and revisions to a document.

#include "client/base/message_text.h"
#include "client/files/document_dialogs.h"
#include "client/files/documents.h"
#include "client/files/file_jobs.h"
#include "client/files/file_messages.h"
#include "client/files/held_item.h"
#include "client/files/local_copies.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/file_locations.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/system/paths.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

namespace {

constexpr int64_t kKilobyte = 1000;

/// Asked before the item is posted, so that the server is not left with one whose file never comes.
bool CanUpload(const std::string& path)
{
    // Opened only as a trial. The error is reported here, so callers need only skip the file or
    // stop.
    if (const FileError error = CFile().Open(path, {FileMode::Read, FileMode::DenyWrite}); error != FileError::None) {
        ReportFileException(path, error);
        return false;
    }
    if (GetFileSizeReporting(path, false).value_or(0) > kMaxUploadSize) {
        ShowErrorBoxID(IDS_FILE_TOO_LARGE);
        return false;
    }
    return true;
}

bool IsTooBigFor(const CSection& section, int64_t size)
{
    // The limit counts units of 1000 bytes, not 1024: with a limit of 50, a file of 50000 bytes
    // passes and one of 50001 does not. It does not apply when it is kNone or when the user has
    // the right to bypass policies.
    const int16_t limit = section.GetLimits().maxPostingKilobytes;
    return limit != SectionLimits::kNone && !section.GetRights().Has(SectionRight::BypassPolicies) &&
           size > limit * kKilobyte;
}

ItemId GetOwnUserId(const CVosk& vosk)
{
    return vosk.GetConnection().GetOwnUser()->GetId();
}

} // namespace

bool AddFilesToFolder(CWnd& list, CVosk& vosk, CItem& folder)
{
    const CHeldItem held(&list, vosk, folder);
    ChangeDirectory(GetItemFileLocation(vosk, folder));
    CAddFileDlg dialog(&list);
    if (dialog.DoModal() != IDOK || !held)
        return false;

    // The folder remembers the directory that is current after the dialog, which the next call
    // makes current again before it asks.
    SetItemFileLocation(vosk, *held, GetCurrentDirectory());
    const AddMode mode = dialog.WantsLock() ? AddMode::KeepLocked : AddMode::Ordinary;
    bool posted = false;
    for (const std::string& path : dialog.GetPathNames()) {
        const AddFileResult result = AddFileItem(vosk, *held, path, dialog.GetDescription(), mode);
        // One posted file is enough for a true result, whatever follows. If four files are chosen
        // and the first three give Posted, Skipped and Stop, the fourth is not tried and the
        // result is true.
        posted = posted || result == AddFileResult::Posted;
        // Posting waits, so the folder may be gone before the next file.
        if (result == AddFileResult::Stop || !held)
            break;
    }
    return posted;
}

AddFileResult AddFileItem(CVosk& vosk, CItem& folder, const std::string& path, std::string_view description,
                          AddMode mode)
{
    // A file that fails here is only skipped, and the caller goes on with the others. The failures
    // further down end the whole batch.
    if (!CanUpload(path))
        return AddFileResult::Skipped;

    const CSection* const section = FindSection(folder);
    auto document = std::make_unique<CFileDocument>();
    document->SetLocalPath(GetFullPath(path));
    if (!section || !document->ReadFileStatus())
        return AddFileResult::Stop;
    if (IsTooBigFor(*section, document->GetFileSize())) {
        ShowErrorBox(FormatString(IDS_FILE_TOO_BIG_FOR_SECTION, Utf8ToAnsi(path)));
        return AddFileResult::Stop;
    }

    std::string trimmed(description);
    TrimMessageText(trimmed);
    // The posted name is the bare file name in lower case, while the local path keeps its own
    // spelling for the upload.
    document->SetName(AnsiLower(Utf8ToAnsi(GetFileNameOf(path))));
    document->SetDescription(std::move(trimmed));
    // AddFileRevision counts on from here, so the first update becomes revision 2.
    document->SetVersion(1);
    document->SetLastChangedBy(GetOwnUserId(vosk));
    if (mode == AddMode::KeepLocked)
        document->SetLockOwner(vosk.GetConnection().GetOwnUser());
    const bool added = vosk.AddItem(&folder, std::move(document), {}, {}, WaitMode::Wait, mode);
    return added ? AddFileResult::Posted : AddFileResult::Stop;
}

bool AddFileRevision(CVosk& vosk, CFileDocument& document, std::string comment, const std::string& path, AddMode mode)
{
    auto revision = std::make_unique<CRevision>();
    const auto number = static_cast<uint16_t>(document.GetVersion() + 1);
    revision->SetNumber(number);
    revision->SetComment(std::move(comment));
    revision->SetLocalPath(GetFullPath(path));
    if (!CanUpload(path) || !revision->ReadFileStatus())
        return false;

    // Read now, because the revision is moved into AddItem below and cannot be asked afterwards.
    const int64_t time = revision->GetFileTime();
    const uint32_t size = revision->GetFileSize();
    const CHeldItem held(nullptr, vosk, document);
    // Cleared first, so that an id left by an earlier post is not taken for the new revision's.
    ClearLastAddedItemId();
    if (!vosk.AddItem(&document, std::move(revision), {}, {}, WaitMode::Wait, mode))
        return false;
    // The revision has been posted even though the document is gone; only the update of the cached
    // document is left out.
    if (!held)
        return true;

    // Brings the cached document in line with what was posted. With the old version the next
    // revision would get the same number again, and with the old time IsUnchangedCopy would take
    // the file just posted for a changed one.
    CFileDocument& revised = *held;
    VT_ASSERT(GetLastAddedItemId() != 0);
    revised.SetVersion(number);
    revised.SetCurrentRevisionId(GetLastAddedItemId());
    revised.SetLastChangedBy(GetOwnUserId(vosk));
    revised.SetFileTime(time);
    revised.SetFileSize(size);
    // Both Ordinary and AfterLaunch give up the lock, so the cached document must stop showing an
    // owner.
    if (mode != AddMode::KeepLocked)
        revised.SetLockOwner(nullptr);
    return true;
}

bool UpdateFileFromLocalCopy(CWnd& list, CVosk& vosk, CFileDocument& document)
{
    const CHeldItem held(&list, vosk, document);
    const std::string path = ProposeLocalCopy(vosk, document);
    ChangeDirectory(GetDirectoryOf(path));
    CUpdateFileDlg dialog(&list, vosk, path);
    if (dialog.DoModal() != IDOK || !held)
        return false;
    // The mode carries the user's choice about the lock: AddFileRevision clears the owner for
    // Ordinary and leaves it for KeepLocked.
    const AddMode mode = dialog.RelinquishesLock() ? AddMode::Ordinary : AddMode::KeepLocked;
    return AddFileRevision(vosk, *held, dialog.GetComment(), dialog.GetPath(), mode);
}
