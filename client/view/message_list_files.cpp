/*
 * Handles viewing, launching, saving, adding, updating and locking files. The handlers get their
 * file or document from GetSelectedFile and GetSelectedDocument and leave the transfer itself to
 * the Vosk or to the file services. Adding and updating can outlast the view, so it is tested
 * before the rows are laid out again.
 */
#include "client/base/command_ids.h"
#include "client/files/documents.h"
#include "client/files/file_services.h"
#include "client/view/item_text.h"
#include "client/view/message_list.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/file_fetch.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

// The commands on attachments, documents and their revisions.

using namespace Command;

namespace {

constexpr int kNoRevisionsText = 1107;
const CStringTable kStrings{{kNoRevisionsText, "No revisions exist for this document."}};

} // namespace

void CMessageList::AddFileCommands()
{
    const auto needsFile = [this](CCmdUI& ui) { ui.Enable(GetSelectedFile() != nullptr); };
    AddCommand(kView, &CMessageList::OnView, needsFile);
    AddCommand(kLaunch, &CMessageList::OnLaunch, needsFile);
    AddCommand(kSaveAs, &CMessageList::OnSaveAs, [this](CCmdUI& ui) {
        ui.Enable(GetSelectedFile() || (GetCurrentItem() && GetCurrentItem()->IsMessage()));
    });
    AddCommand(kAddFile, &CMessageList::OnAddFile, [this](CCmdUI& ui) { ui.Enable(GetReceivingFolder() != nullptr); });
    AddCommand(kTransferStatus, [] { ShowTransferStatus(); });

    AddCommand(kUpdate, &CMessageList::OnUpdateDocument, [this](CCmdUI& ui) { ui.Enable(CanUpdateDocument()); });
    AddCommand(kLock, &CMessageList::OnLock, [this](CCmdUI& ui) {
        const CFileDocument* const document = GetSelectedDocument();
        ui.Enable(document && !document->IsLocked() && GetContextRights().Has(SectionRight::Post));
    });
    // Whoever holds the lock may release it if allowed to post; the right to manage also releases
    // the locks of others.
    AddCommand(kUnlock, &CMessageList::OnUnlock, [this](CCmdUI& ui) {
        const CFileDocument* const document = GetSelectedDocument();
        ui.Enable(document && document->IsLocked() &&
                  (CanUpdateDocument() || GetContextRights().Has(SectionRight::Manage)));
    });
}

// A selected chip wins over the current node, which counts only if it is a file itself.
CFileData* CMessageList::GetSelectedFile() const
{
    return GetSelectedChip() ? GetSelectedChip() : m_currentNode.As<CFileData>();
}

// A revision leads to its document, so locking and updating apply to the document as a whole.
// Chips are not considered.
CFileDocument* CMessageList::GetSelectedDocument() const
{
    const auto* const revision = m_currentNode.As<CRevision>();
    return revision ? revision->GetDocument() : m_currentNode.As<CFileDocument>();
}

CItem* CMessageList::GetReceivingFolder() const
{
    CItem* const item = GetCurrentItem();
    // Looks at the current item and its direct parent, no further up. An item inside a folder thus
    // adds files beside itself.
    for (CItem* const candidate : {item, item ? item->GetParentItem() : nullptr}) {
        if (candidate && candidate->GetType() == ItemType::Folder)
            return candidate;
    }
    return nullptr;
}

bool CMessageList::CanUpdateDocument() const
{
    const CFileDocument* const document = GetSelectedDocument();
    return document && CanPost() && document->IsLockedByMe(*GetVosk());
}

void CMessageList::OnView()
{
    const CFileData* const file = GetSelectedFile();
    if (!file)
        return;
    // A content id of 0 means that the document has no revision to open, so the user is told
    // instead.
    if (file->GetType() == ItemType::FileDocument && file->GetContentId() == 0)
        ShowErrorBoxID(kNoRevisionsText);
    else
        GetVosk()->OpenFileItem(*file, {.mode = FetchFileMode::View, .markMatches = GetFileOpenFlag()});
}

void CMessageList::OnLaunch()
{
    const CFileData* const file = GetSelectedFile();
    if (!file)
        return;
    const auto* const revision = dynamic_cast<const CRevision*>(file);
    // The current revision is opened by way of its document, and so is the document itself.
    // Earlier revisions and plain files are launched directly.
    if (file->GetType() == ItemType::FileDocument || (revision && revision->IsCurrentRevision()))
        OpenFileItem(*this, *GetVosk(), *GetSelectedDocument());
    else
        GetVosk()->OpenFileItem(*file, {.mode = FetchFileMode::Launch});
}

void CMessageList::OnSaveAs()
{
    // A file is saved as such; without one, the text of the current item is saved.
    if (CFileData* const file = GetSelectedFile())
        SaveFileItemAs(*this, *GetVosk(), *file);
    else if (GetCurrentItem())
        SaveItemTextAs(*this);
}

void CMessageList::OnAddFile()
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CItem> folder = GetReceivingFolder();
    // The folder is tested again after the files are added, as it may have gone in the meantime.
    // It is unfolded so that they show.
    if (folder && AddFilesToFolder(*this, *GetVosk(), *folder) && self && folder) {
        ExpandItem(*folder, true, false);
        RelayOutFromRow(FindRow(folder.Get()));
    }
}

void CMessageList::OnUpdateDocument()
{
    const WeakRef<CMessageList> self = this;
    // The rows are reset only after a successful update.
    if (GetSelectedDocument() && UpdateFileFromLocalCopy(*this, *GetVosk(), *GetSelectedDocument()) && self)
        ResetRows();
}

void CMessageList::OnLock()
{
    // Tests the lock once more, since it may have been taken after the command was enabled.
    if (CFileDocument* const document = GetSelectedDocument(); document && !document->IsLocked())
        LockFileItem(*this, *GetVosk(), *document);
}

void CMessageList::OnUnlock()
{
    if (CFileDocument* const document = GetSelectedDocument())
        UnlockFileItem(*this, *GetVosk(), *document);
}
