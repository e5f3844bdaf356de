/*
 * Asks for a folder's name and description, sends the folder to the server and brings the
 * outline's list up to date. OnOK checks the input, sends the request without waiting for the
 * answer and passes its status slot on to ShowNewFolder. That takes the items from the folder's
 * place on out of the cache and fetches the list again, so the request has to leave first. When an
 * item cannot be dropped because something holds it, the answer is awaited and the folder is
 * fetched and linked on its own.
 */
#include "client/dialogs/new_folder_dlg.h"

#include "client/base/busy_cursor.h"
#include "client/base/message_text.h"
#include "client/dialogs/posting_messages.h"
#include "client/dialogs/posting_view.h"
#include "client/vosk/model/fetch_item_job.h"
#include "client/vosk/model/folder.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_outline.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/outline/outline_view.h"

namespace {

constexpr int kInFolderCaption = 147;

const CStringTable kStrings{{kInFolderCaption, "New Folder in Folder \"%s\""}};

constexpr UINT IDD_NEW_FOLDER = 1027;
constexpr UINT IDC_FOLDER_DESCRIPTION = 104;
constexpr UINT IDC_FOLDER_NAME = 108;

// clang-format off
const CDialogTemplate kNewFolderDialog{IDD_NEW_FOLDER, "New Folder", {250, 104}, {
    LText("&Folder Name:", 7, 7, 179),   EditText(IDC_FOLDER_NAME, 7, 17, 179),
    LText("&Description:", 7, 37, 179),  MultiLineEdit(IDC_FOLDER_DESCRIPTION, 7, 47, 179, 50),
    OkButton(193, 7), CancelButton(193, 24), HelpButton(193, 41),
}};
// clang-format on

bool FollowsFolders(const CItem& item)
{
    // Rests on the order of the ItemType values: a type above Folder ends the run of folders at
    // the head of a list.
    return item.GetType() > ItemType::Folder;
}

/// The first loaded discussion that lies behind the place of a new folder.
CItem* FindFirstAfterFolders(const CItem& postBox)
{
    // Walks what is loaded and fetches nothing. Null when the list is empty or holds nothing
    // behind its folders, which sends ShowNewFolder down its second branch.
    CItem* item = postBox.GetFirstChildItem();
    while (item && !FollowsFolders(*item))
        item = item->GetNextItem();
    return item;
}

/// Fetches the head of the list as far as its last folder, be that new to the user or not.
void LoadFolders(CVosk& vosk, CItem& postBox)
{
    const CBusyCursor busy;
    // With the setting off, the walk also meets folders that are not new to the user. The old
    // value is put back below, so the loop must not be left by a return.
    const bool wasNewOnly = vosk.ExchangeNewOnly(false);
    CVoskOutline outline(vosk, false);
    CNodeRef item = vosk.GetFirstChild(&postBox);
    while (item && !FollowsFolders(*AsItem(item)) && !vosk.IsClosing())
        item = outline.GetNextSibling(item);
    vosk.ExchangeNewOnly(wasNewOnly);
}

/// Takes the item and the rest of its list out of the cache. False when a draft holds on to one of them.
bool DropFrom(CVosk& vosk, CItem& first)
{
    // ReleaseNode may already destroy the item. The weak reference shows this, and `first` may be
    // touched only while it is still set.
    const WeakRef<CItem> survivor = &first;
    vosk.ReleaseNode(first);
    if (survivor && !first.IsLocked())
        vosk.GetConnection().DropItem(first);
    return !survivor;
}

/// For a list that cannot be fetched again.
void InsertWhenAdded(CVosk& vosk, const WeakRef<CItem>& parent, const StatusSlot& status)
{
    // A timeout or a status other than 0 ends the matter here, with nothing inserted.
    if (!vosk.WaitUntil([&] { return !status.IsPending(); }, GetTimeoutMs()) || status.Get() != 0)
        return;
    auto folder = std::make_unique<CFolder>();
    // The id is known only once the server has answered, so this has to stay behind the wait.
    folder->SetId(GetLastAddedItemId());
    folder->SetFirstChild({});
    if (!vosk.FetchItem(*folder, kFetchEverything))
        return;
    if (CItem* const inserted = vosk.InsertItem(std::move(folder), parent.Get()))
        inserted->UpdateDepth();
}

} // namespace

CNewFolderDlg::CNewFolderDlg(CPostingView& opener, CVosk& vosk, CItem& parent)
    : CVoskDialog(IDD_NEW_FOLDER, &opener.GetPostingOutline(), vosk), m_opener(opener), m_parentItem(&parent)
{
}

bool CNewFolderDlg::OnInitDialog()
{
    // Under a folder called Plans the caption becomes: New Folder in Folder "Plans". If the parent
    // is not a folder, the cast gives null and the template's "New Folder" stays.
    if (const auto* const folder = dynamic_cast<const CFolder*>(m_parentItem.Get()))
        SetWindowText(FormatString(kInFolderCaption, folder->GetName()));
    return CVoskDialog::OnInitDialog();
}

void CNewFolderDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_FOLDER_NAME, m_name);
    DDX_Text(exchange, IDC_FOLDER_DESCRIPTION, m_description);
}

void CNewFolderDlg::OnOK()
{
    // What was typed stays, to be cancelled or copied out.
    if (m_parentItem.WasRemovedByServer())
        return ShowErrorBoxID(IDS_ITEM_NOT_FOUND, IDS_PRODUCT_NAME, this);
    if (!GetVosk() || !m_parentItem || !UpdateData())
        return;
    if (m_name.empty()) {
        ShowErrorBoxID(IDS_SUBJECT_MISSING, IDS_PRODUCT_NAME, this);
        // The dialog can end while the error box is open, and then has no control left to take the
        // focus.
        if (!HasEnded())
            GetControl(IDC_FOLDER_NAME).SetFocus();
        return;
    }

    auto folder = std::make_unique<CFolder>();
    folder->SetName(m_name);
    TrimMessageText(m_description);
    folder->SetDescription(m_description);

    // Keeps a second press during the waits below from adding the folder twice.
    EnableDlgControl(*this, IDOK, false);
    CVosk& vosk = *GetVosk();
    const CModalWait wait(vosk);
    const StatusSlot status;
    vosk.AddItem(m_parentItem.Get(), std::move(folder), {}, {}, WaitMode::NoWait, AddMode::Ordinary, status);
    if (auto* const postBox = dynamic_cast<CPostBox*>(m_parentItem.Get()))
        postBox->SetDiscussionCount(postBox->GetDiscussionCount() + 1);
    ShowNewFolder(vosk, status);
    EndDialog(IDOK);
}

/// The server sorts the folder in, so the list is fetched again from its place on.
void CNewFolderDlg::ShowNewFolder(CVosk& vosk, const StatusSlot& status)
{
    const WeakRef<CItem> parent = m_parentItem.Get();
    // Under a post box that has F1, F2, S1 and S2 loaded, S1 is stale: S1 and S2 are dropped, and
    // LoadFolders passes F1 and F2 and fetches on to the first item that is no folder. Under a
    // nested folder, the whole top-level item that contains it is stale.
    const WeakRef<CItem> stale = parent->IsPostBox() ? FindFirstAfterFolders(*parent) : GetTopLevelItem(*parent);
    // Taken before the drop, after which `stale` may be null. Without a stale item the parent is
    // itself the post box, since a folder has a top-level item.
    const CNodeRef held = stale ? stale->GetParentItem() : parent.Get();
    // The dialog's own hold has to go before DropFrom, which leaves a locked item in the cache.
    m_parentItem.Release();
    CItem& postBox = *AsItem(held);
    if (!VT_ASSERT(postBox.IsPostBox()))
        return;

    // Remembered before the list changes, because it decides at the end whether the opener still
    // has to be shown the section.
    const bool hadModel = m_opener.HasModel();
    if (stale) {
        vosk.NotifyItemChanged(postBox, ItemChange::RefetchBegins);
        // Listeners have run since the last test and may have removed the item, so it is tested
        // again.
        if (stale && !DropFrom(vosk, *stale))
            InsertWhenAdded(vosk, parent, status);
        LoadFolders(vosk, postBox);
        vosk.NotifyItemChanged(postBox, ItemChange::RefetchEnds);
    } else {
        // Nothing has to be dropped here, but the end of the cached list no longer counts as the
        // end of the server's.
        MarkChildrenIncomplete(postBox);
        LoadFolders(vosk, postBox);
        if (hadModel)
            vosk.NotifyItemChanged(postBox, ItemChange::PostBoxListChanged);
    }
    if (!hadModel && !vosk.IsClosing())
        m_opener.ShowSectionOf(postBox);
}
