/*
 * Ties the commands on items, people and the view to their handlers and works out when each is
 * enabled. The handlers start from the current item, its target, its discussion or the selected
 * chip, and look these up when the command runs. Deleting and dropping meet in RemoveItem, which
 * announces the removal before the Vosk deletes; changes to what is unfolded end in a new layout
 * from the row concerned. Handlers that open a dialog first test their weak references before they
 * go on.
 */
#include "client/base/command_ids.h"
#include "client/base/date_text.h"
#include "client/dialogs/item_info_dlg.h"
#include "client/dialogs/permissions_dlg.h"
#include "client/dialogs/recipients_dlg.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/view/item_drag.h"
#include "client/view/item_text.h"
#include "client/view/message_list.h"
#include "client/view/outline_dialogs.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/first_time_tip.h"

#include <algorithm>

// The commands that act on the current item, and those that change what is shown.

using namespace Command;

namespace {

constexpr int kDeleteMessageQuestion = 34;
constexpr int kDeleteCaption = 35;
constexpr int kDeleteFolderQuestion = 37;
constexpr int kMarkSectionTip = 61298;

const CStringTable kStrings{
    {kDeleteMessageQuestion, "Are you sure you want to delete this message?"},
    {kDeleteCaption, "Delete Message"},
    {kDeleteFolderQuestion, "Are you sure you want to delete this folder?"},
    {kMarkSectionTip, "In addition to marking discussions, you can also mark a section.  To do so, go to the Explore "
                      "window, and then select Mark from the Section menu.  Alternatively, click the right mouse "
                      "button on the section tile and select Mark from the pop-up menu."},
};

/// The tip is for a user who has marked more discussions than this, but hardly any section.
constexpr int kTipAfterItemMarks = 4;
constexpr int kTipBelowSectionMarks = 2;

constexpr uint32_t kKilobyte = 1024;

} // namespace

void CMessageList::AddItemCommands()
{
    // Captures the list and not the item, so each update sees whatever is current then.
    const auto needsPosting = [this](CCmdUI& ui) { ui.Enable(GetCurrentItem() && GetCurrentItem()->IsMessage()); };

    AddCommand(kDelete, &CMessageList::OnDelete, &CMessageList::OnUpdateDelete);
    AddCommand(kDrop, &CMessageList::OnDropDiscussion,
               [this](CCmdUI& ui) { ui.Enable(GetCurrentItem() && !GetSelectedChip() && IsPersonalLevel()); });
    AddCommand(kInfo, &CMessageList::OnInfo, [this](CCmdUI& ui) { ui.Enable(GetShownItem() != nullptr); });
    AddCommand(
        kSendAsMail, [this] { SendItemAsMail(*this); }, needsPosting);
    AddCommand(ID_EDIT_COPY, &CMessageList::OnCopy, needsPosting);

    // The five commands share one handler, and the check mark shows for any level other than None.
    for (const UINT command : {kMark, kMarkHigh, kMarkLow, kMarkNone, kMarkButton}) {
        AddCommand(command, &CMessageList::OnMark, [this](CCmdUI& ui) {
            const COutlineItem* const item = GetMarkableItem();
            ui.Enable(item != nullptr);
            ui.SetCheck(item && item->GetTrackLevel() != TrackLevel::None);
        });
    }
    AddPeopleCommands();
    AddUpdate(ID_INDICATOR_DATE, &CMessageList::OnUpdateTimePane);
    AddUpdate(ID_INDICATOR_SIZE, &CMessageList::OnUpdateSizePane);
}

void CMessageList::AddPeopleCommands()
{
    // Wraps an action on the shown item. The item and the Vosk are looked up again at the time of
    // running, because they may have changed since the command was enabled.
    const auto addItemCommand = [this](UINT command, std::function<void(CVosk&, CItem&)> run) {
        AddCommand(
            command,
            [this, run] {
                if (GetShownItem() && GetVosk())
                    run(*GetVosk(), *GetShownItem());
            },
            [this](CCmdUI& ui) { ui.Enable(GetShownItem() != nullptr); });
    };

    addItemCommand(kFyi, [this](CVosk& vosk, CItem& item) { CRecipientsDlg(IDD_FYI, this, vosk, item).DoModal(); });
    addItemCommand(kRoute, [this](CVosk& vosk, CItem& item) { CRouteItemDlg(this, vosk, item).DoModal(); });
    // Participants are added to the whole discussion, so a reply is exchanged for its top-level
    // item.
    addItemCommand(kAddParticipantsCommand, [this](CVosk& vosk, CItem& item) {
        if (CItem* const top = GetTopLevelItem(item))
            CRecipientsDlg(IDD_ADD_PARTICIPANTS, this, vosk, *top).DoModal();
    });
    // A row that carries a user of its own shows that user; otherwise the author of the target is
    // shown. The row is therefore taken from the current item and not from `item`.
    addItemCommand(kAuthorInfoCommand, [this](CVosk& vosk, CItem& item) {
        const auto* const row = dynamic_cast<const COutlineItem*>(GetCurrentItem());
        CUserInfoDlg::ShowAuthor(*this, vosk, row && row->GetRowUser() ? row->GetRowUser() : item.GetAuthor());
    });
    AddCommand(
        kPermissions,
        [this] {
            if (GetContextSection() && GetVosk())
                CPermissionsDlg(this, *GetContextSection(), *GetVosk()).DoModal();
        },
        [this](CCmdUI& ui) { ui.Enable(GetContextSection() != nullptr); });
}

void CMessageList::AddViewCommands()
{
    const auto needsItem = [this](CCmdUI& ui) { ui.Enable(GetCurrentItem() != nullptr); };
    // Enough for moving down or to the next new item, which may start without a current item.
    // Moving up needs one.
    const auto needsRows = [this](CCmdUI& ui) { ui.Enable(!m_rows.IsEmpty()); };

    AddCommand(
        kShowSummaries, [this] { ShowSubtree(false); }, needsItem);
    AddCommand(kShowAll, &CMessageList::OnShowAll, needsItem);
    AddCommand(kCollapseThread, &CMessageList::OnCollapseThread, needsItem);
    AddCommand(kExpandAllUnder, &CMessageList::ExpandCurrentSubtree);
    AddCommand(kPreviousMessage, &CMessageList::MoveUp, needsItem);
    AddCommand(kNextMessage, &CMessageList::MoveDown, needsRows);
    AddCommand(kNextNewMessage, &CMessageList::ShowNextNewItem, needsRows);
    // The switch is held by the Vosk and not by this list, which merely flips it.
    AddCommand(kNewOnly, [this] {
        if (UsesNewOnlyFilter() && GetVosk())
            GetVosk()->SetNewOnly(!GetVosk()->IsNewOnly());
    });
    AddCommand(kNewSearch, [] { VT_ASSERT(!"only the search bar starts a search"); });
    // Empty handlers take both commands without doing anything.
    for (const UINT command : {kReservedF11, kReservedF12})
        AddCommand(command, [] {});
}

// The target may be another item than the current one, so commands that act on the row itself,
// such as deleting, use GetCurrentItem instead.
CItem* CMessageList::GetShownItem() const
{
    return GetCurrentItem() ? &GetCurrentItem()->GetTarget() : nullptr;
}

void CMessageList::OnCopy()
{
    if (GetCurrentItem() && GetCurrentItem()->IsMessage())
        CopyItemToClipboard(*GetCurrentItem(), *this);
}

void CMessageList::OnInfo()
{
    const CItem* const item = GetShownItem();
    // The dialog gets its own copy of the user and so does not depend on the item staying alive. A
    // user without a Vosk at hand falls through to the general item dialog.
    if (const auto* const user = dynamic_cast<const CUser*>(item); user && GetVosk())
        CUserInfoDlg::Show(*this, *GetVosk(), std::make_shared<CUser>(*user));
    else if (item)
        CItemInfoDlg(this, *item).DoModal();
}

bool CMessageList::CanDeleteCurrent() const
{
    const CItem* const item = GetCurrentItem();
    if (!item || !GetVosk())
        return false;
    // A revision can go if no other revision comes before it and it is not the current one. Of
    // revisions 1, 2 and 3 with 3 current, this leaves 1. Siblings of other types are passed over.
    if (const auto* const revision = dynamic_cast<const CRevision*>(item)) {
        const CItem* before = item->GetPrevItem();
        while (before && before->GetType() != ItemType::Revision)
            before = before->GetPrevItem();
        if (before || revision->IsCurrentRevision())
            return false;
    }
    // The right to delete covers the items of others; without it, a user's own item qualifies as
    // long as it has no children.
    return GetContextRights().Has(SectionRight::Delete) || IsOwnChildlessItem(*GetVosk(), *item);
}

void CMessageList::OnUpdateDelete(CCmdUI& ui)
{
    ui.Enable(GetCurrentItem() && !GetSelectedChip() && CanDeleteCurrent());
}

void CMessageList::OnDelete()
{
    // The message box runs a message loop, in which the view or the item can go. Both are tested
    // after the answer, and No and Cancel change nothing.
    const WeakRef<CMessageList> self = this;
    const WeakRef<CItem> item = GetCurrentItem();
    if (!item)
        return;
    const int question = item->GetType() == ItemType::Folder ? kDeleteFolderQuestion : kDeleteMessageQuestion;
    const int answer =
        MessageBox(this, LoadString(question), LoadString(kDeleteCaption), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES && self && item)
        RemoveItem(*item, RemovalKind::Delete);
}

void CMessageList::OnDeleteKey()
{
    const WeakRef<CMessageList> self = this;
    const CItem* const item = GetCurrentItem();
    if (!item || GetSelectedChip())
        return;

    // On a discussion in a personal list the key could mean dropping or deleting, so the user is
    // asked. A reply goes straight to deletion.
    if (IsPersonalLevel() && item->GetParent() == GetContextPostBox()) {
        const std::optional<RemovalKind> kind = AskDropOrDelete(*this, CanDeleteCurrent());
        if (!kind || !self)
            return;
        if (kind == RemovalKind::Drop)
            return OnDropDiscussion();
    }
    // Asked anew, as the current item may have changed during the question. Sending the command
    // takes the same way as the menu, including the confirmation in OnDelete.
    if (CanDeleteCurrent())
        SendMessage(WM_COMMAND, kDelete);
}

void CMessageList::OnDropDiscussion()
{
    // With a reply current, it is still the whole discussion that is dropped.
    if (CItem* const discussion =
            GetCurrentItem() && IsPersonalLevel() ? FindDiscussionTop(*GetCurrentItem()) : nullptr)
        RemoveItem(*discussion, RemovalKind::Drop);
}

void CMessageList::RemoveItem(CItem& item, RemovalKind kind)
{
    const WeakRef<CVosk> vosk = GetVosk();
    const WeakRef<CItem> survivor = &item;
    // Must be found before the deletion, while the item still has its siblings. The previous one
    // is preferred, and the next one serves for the first in a list.
    const WeakRef<CItem> neighbour = item.GetPrevItem() ? item.GetPrevItem() : item.GetNextItem();
    if (!vosk || vosk->IsClosing())
        return;
    // Announced while the item is still in its list, since OnItemRemoving looks for its neighbours
    // there. Whoever hears of it may end the item, which is why `survivor` is tested next.
    vosk->NotifyItemChanged(item, ItemChange::Removing);
    // The neighbour may be an only reply now, which stands in its parent's column.
    if (survivor && vosk->DeleteItem(item, kind) && neighbour)
        neighbour->UpdateDepth();
}

/// A mark of the Track window, or the discussion that holds the current item.
COutlineItem* CMessageList::GetMarkableItem() const
{
    CItem* const item = GetCurrentItem();
    if (!item)
        return nullptr;
    // A mark whose level is already None offers nothing to switch off, so it does not count as
    // markable.
    if (auto* const mark = dynamic_cast<CMark*>(item))
        return mark->GetTrackLevel() != TrackLevel::None ? mark : nullptr;
    if (item->GetType() == ItemType::Bulletin || item->GetType() == ItemType::Fyi)
        return nullptr;
    return static_cast<COutlineItem*>(FindDiscussionTop(*item));
}

void CMessageList::OnMark()
{
    const WeakRef<CVosk> vosk = GetVosk();
    COutlineItem* const item = GetMarkableItem();
    if (!item)
        return;

    // Toggles: None becomes Normal, any other level becomes None. For a CMark this gives None,
    // since GetMarkableItem returns one only while it has a level.
    const TrackLevel level = item->GetTrackLevel() == TrackLevel::None ? TrackLevel::Normal : TrackLevel::None;
    if (auto* const mark = dynamic_cast<CMark*>(item))
        vosk->SetTrackLevel(*mark, level);
    else
        vosk->TrackItem(*item, level);

    // Shown after setting a mark, not after clearing one. Five item marks and one section mark
    // bring it up; four item marks or two section marks do not.
    if (vosk && level != TrackLevel::None && vosk->GetTrackList().GetItemMarkCount() > kTipAfterItemMarks &&
        vosk->GetTrackList().GetSectionMarkCount() < kTipBelowSectionMarks)
        ShowFirstTimeTip(kMarkSectionTip);
}

void CMessageList::OnShowAll()
{
    // With a file selected, the command opens that file in place of unfolding the replies.
    if (GetSelectedFile())
        SendMessage(WM_COMMAND, kView);
    else
        ShowSubtree(true);
}

void CMessageList::ShowSubtree(bool inFull)
{
    CItem* const item = GetCurrentItem();
    if (!item)
        return;

    // Follows the first children down to an item that has children of its own. If there is none,
    // the text alone is unfolded or folded.
    CItem* container = item;
    while (container && !HasChildren(container))
        container = container->GetFirstChildItem();
    if (container)
        m_tracker.SetExpanded(*container, true, true);
    m_fullText.SetExpanded(*item, inFull, true);

    // Showing everything needs the whole subtree, so it is requested here. Going back to summaries
    // fetches nothing and gives up the selected chip.
    if (inFull)
        GetVosk()->RequestItemAndChildren(*item, kFetchEverything);
    else
        m_selectedChip = nullptr;
    // Rows above the current one keep their layout.
    RelayOutFromRow(m_currentRow);
}

void CMessageList::OnCollapseThread()
{
    CItem* const top = GetCurrentItem() ? GetTopLevelItem(*GetCurrentItem()) : nullptr;
    if (!GetCurrentItem() || !VT_ASSERT(top))
        return;

    Collapse(top);
    m_fullText.SetExpanded(*top, false, m_fullText.TestBits(*top));
    // The old current node is given up before the top-level item takes its place, because its row
    // is about to be folded away.
    ClearCurrentNode();
    m_currentNode = top;
    OnSelChanged();
    // If the top-level item has a row, the layout starts there. If not, it is made the top of the
    // list so that the collapsed thread comes into sight.
    if (const int row = FindRow(top); row != kNoRow) {
        m_currentRow = row;
        RelayOutFromRow(row);
    } else {
        OnExpandChanged();
        SetTopNode(top);
    }
}

void CMessageList::OnUpdateTimePane(CCmdUI& ui) const
{
    // A selected chip takes precedence over the item that holds it.
    const CItem* const item = GetSelectedChip() ? GetSelectedChip() : GetShownItem();
    const bool hasTime = item && item->GetPostedTime() > kNoItemTime;
    ui.Enable(item != nullptr);
    ui.SetText(hasTime ? FormatRelativeTime(item->GetPostedTime(), RelativeTimeFlag::WithTime) : std::string());
}

void CMessageList::OnUpdateSizePane(CCmdUI& ui) const
{
    const CFileData* const file = GetSelectedFile();
    ui.Enable(file != nullptr);
    // Rounds down to whole kilobytes, but shows at least 1: 500 bytes give 1k and 2500 bytes give
    // 2k.
    ui.SetText(file ? Format("%luk", std::max<uint32_t>(file->GetFileSize() / kKilobyte, 1)) : std::string());
}
