// Locking and unlocking documents, and saving copies of files.

#include "client/files/local_copies.h"

#include "client/base/busy_cursor.h"
#include "client/files/document_dialogs.h"
#include "client/files/documents.h"
#include "client/files/held_item.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/file_locations.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/first_time_tip.h"

namespace {

constexpr int kBreakLockQuestion = 38;
constexpr int kAnotherCopyQuestion = 43;
constexpr int kSaveRevisionTitle = 146;
constexpr int kLockedTip = 149;
constexpr int kLockedTipRest = 150;
constexpr int kCopyGoneText = 1078;

const CStringTable kStrings{
    {kBreakLockQuestion, "Are you sure you want to break another user's lock on this file?"},
    {kAnotherCopyQuestion, "You already have a copy of this file in \"%s\".  Do you want to make another copy?"},
    {kSaveRevisionTitle, "Save Revision %u As"},
    {kLockedTip, "You have locked the file \"%s\". Other users will not be able to post updates to this file until you "
                 "Unlock it."},
    {kLockedTipRest, "\r\n\r\nIf you make changes to the file, you can post your changes by selecting this file again "
                     "and choosing Update from the File menu. You will have the option of Unlocking the file at that "
                     "time."},
    {kCopyGoneText, "Your locked copy of this file has been deleted or moved.  If you have made changes, the new copy "
                    "being saved will not reflect them."},
};

using HeldDocument = CHeldItem<CFileDocument>;

// Empty when the document has no parent item.
std::string GetFolderLocation(const CVosk& vosk, const CFileDocument& document)
{
    const CItem* const folder = document.GetParentItem();
    return folder ? GetItemFileLocation(vosk, *folder) : std::string();
}

void FetchTo(CVosk& vosk, const CFileData& item, const std::string& path)
{
    // Changes no remembered location, unlike SaveDocumentTo, so it suits copies that go back to a
    // known path or that Update should not find.
    vosk.OpenFileItem(item, {.mode = FetchFileMode::Copy, .destination = path});
}

/// `isWorkingCopy` makes it the copy that Update and Open go to, once it is there.
void SaveDocumentTo(const HeldDocument& document, const std::string& path, bool isWorkingCopy)
{
    // The folder's location is set before the fetch and stays even if that fails. The document's
    // own location waits for the callback to report success.
    if (const CItem* const folder = document->GetParentItem())
        SetItemFileLocation(document.GetVosk(), *folder, GetDirectoryOf(path));
    // Captures the held document by value, because the fetch may end after this call has returned.
    // If the document is gone by then, nothing is remembered.
    const auto remember = [document, isWorkingCopy](bool succeeded, const std::string& saved) {
        if (succeeded && isWorkingCopy && document)
            SetItemFileLocation(document.GetVosk(), *document, saved);
    };
    document.GetVosk().OpenFileItem(*document, {.mode = FetchFileMode::Copy, .destination = path, .onDone = remember});
}

// Works by the state of the remembered copy. A missing one brings a warning, an unchanged one the
// question whether to make another, and a changed one the choice to overwrite it in place. Unless
// the user cancels or overwrites, a new path is then asked for.
void SaveLockedDocument(const HeldDocument& document)
{
    CWnd* const list = document.GetList();
    const std::string localCopy = GetItemFileLocation(document.GetVosk(), *document);
    const bool hasCopy = FileExists(localCopy);
    if (!hasCopy) {
        // An empty location means that no copy is remembered, so there is nothing to warn about.
        if (!localCopy.empty() &&
            MessageBox(list, LoadString(kCopyGoneText), kProductName, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return;
    } else if (IsUnchangedCopy(localCopy, *document)) {
        const std::string question = FormatString(kAnotherCopyQuestion, Utf8ToAnsi(localCopy));
        if (MessageBox(list, question, kProductName, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
    } else {
        CReplaceLocalCopyDlg dialog(list, document.GetVosk(), localCopy);
        if (dialog.DoModal() != IDOK || !document)
            return;
        // The file returns to the path that is already remembered, so no location needs to change.
        if (dialog.Overwrites())
            return FetchTo(document.GetVosk(), *document, localCopy);
    }
    if (!document)
        return;

    // The user's changes stay the ones that Update will post.
    const bool holdsChanges = hasCopy && !IsUnchangedCopy(localCopy, *document);
    const std::string path = AskForCopyPath(document.GetList(), *document);
    // For example, with an edited copy in "work" and a new path in "temp", holdsChanges is true.
    // The document then stays tied to the copy in "work", while its folder's location moves to
    // "temp".
    if (!path.empty() && document)
        SaveDocumentTo(document, path, !holdsChanges);
}

void SaveDocument(const HeldDocument& document)
{
    CVosk& vosk = document.GetVosk();
    if (document->IsLockedByMe(vosk))
        return SaveLockedDocument(document);

    CSaveRevisionDlg dialog(document.GetList(), *document);
    if (dialog.DoModal() != IDOK || !document)
        return;
    // Locked before the fetch, so that no other user can post a newer revision between the two.
    if (dialog.WantsLock() && !LockDocument(vosk, *document))
        return;
    // Locking waits, so the document is checked once more before it is used.
    if (document)
        SaveDocumentTo(document, dialog.GetPathName(), true);
}

} // namespace

// Tries the document's own location, then its folder's, then the current directory. The last two
// are joined with the item's file name: a folder remembered at "work" and a file "plan.doc" give
// "plan.doc" inside "work".
std::string ProposeLocalCopy(const CVosk& vosk, const CFileDocument& document)
{
    if (std::string location = GetItemFileLocation(vosk, document); !location.empty())
        return location;
    const std::string directory = GetFolderLocation(vosk, document);
    return JoinPath(directory.empty() ? GetCurrentDirectory() : directory, AnsiToUtf8(GetItemDosFileName(document)));
}

bool IsUnchangedCopy(const std::string& path, const CFileDocument& document)
{
    // Only the times are compared, not the contents. A file whose status cannot be read does not
    // count as unchanged, so callers ask before they replace it.
    const std::optional<FileStatus> status = GetFileStatus(path);
    return status && FileTimesEqual(status->modified, document.GetFileTime());
}

std::string AskForCopyPath(CWnd* owner, const CFileData& item)
{
    FileDialogOptions options = GetSaveAsOptions(item.GetFileName());
    // An older state of a document is named in the title, as in "Save Revision 3 As" for number 3.
    if (const auto* const revision = dynamic_cast<const CRevision*>(&item))
        options.title = FormatString(kSaveRevisionTitle, revision->GetNumber());
    CFileDialog dialog(std::move(options), owner);
    dialog.DoModal();
    return dialog.GetPathName();
}

bool LockDocument(CVosk& vosk, CFileDocument& document)
{
    // There is no list to hold here; only the document and its session must outlast the wait.
    const HeldDocument held(nullptr, vosk, document);
    const CBusyCursor busy;
    if (!vosk.LockFile(document) || !held)
        return false;
    // Goes through the held item, since the document may have been fetched again during the wait
    // and the caller's reference may be stale.
    vosk.NotifyItemChanged(*held, ItemChange::RepaintErased);
    return true;
}

void LockFileItem(CWnd& list, CVosk& vosk, CFileDocument& document)
{
    const HeldDocument held(&list, vosk, document);
    // Copied before the wait, so that the tip can name the document even if it has gone since.
    const std::string name = document.GetName();
    if (LockDocument(vosk, document))
        ShowFirstTimeTip(kLockedTip, held.GetList(), kLockedTipRest, name);
}

void UnlockFileItem(CWnd& list, CVosk& vosk, CFileDocument& document)
{
    if (!VT_ASSERT(document.IsLocked()))
        return;

    const HeldDocument held(&list, vosk, document);
    // Kept as a string of its own, so that the copy can still be deleted when the document is gone
    // after the unlock.
    const std::string localCopy = GetItemFileLocation(vosk, document);
    // Stays at Leave when another user's lock is broken, as no dialog offers a choice then; the
    // local copy is not touched.
    auto choice = CUnlockFileDlg::Choice::Leave;
    if (document.IsLockedByMe(vosk)) {
        CUnlockFileDlg dialog(&list, vosk, FileExists(localCopy) ? localCopy : "");
        if (dialog.DoModal() != IDOK)
            return;
        choice = dialog.GetChoice();
    } else if (MessageBox(&list, LoadString(kBreakLockQuestion), kProductName, MB_YESNOCANCEL | MB_ICONQUESTION) !=
               IDYES) {
        return;
    }

    if (!held || !vosk.UnlockFile(*held))
        return;
    // Restoring needs the document for a new fetch, so it is checked again after the unlock.
    // Deleting needs the path alone.
    if (choice == CUnlockFileDlg::Choice::Restore && held)
        FetchTo(vosk, *held, localCopy);
    else if (choice == CUnlockFileDlg::Choice::Delete)
        DeleteFileReporting(localCopy, true, true);
}

void SaveFileItemAs(CWnd& list, CVosk& vosk, CFileData& item)
{
    // An item may be a revision, a document or some other file. For the last, document stays null
    // and the file is simply fetched to the chosen path.
    const auto* const revision = dynamic_cast<CRevision*>(&item);
    CFileDocument* const document = revision ? revision->GetDocument() : dynamic_cast<CFileDocument*>(&item);
    if (document)
        ChangeDirectory(GetFolderLocation(vosk, *document));
    // The current revision is handled as the document itself, with its lock questions and
    // remembered location. An older one is saved as a plain copy that Update will not pick up.
    if (document && (!revision || revision->IsCurrentRevision()))
        return SaveDocument({&list, vosk, *document});

    const CHeldItem held(&list, vosk, item);
    const std::string path = AskForCopyPath(&list, item);
    if (!path.empty() && held)
        FetchTo(vosk, *held, path);
}
