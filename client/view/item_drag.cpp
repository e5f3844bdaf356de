/*
 * Runs drags of items and decides where items and text may be dropped. DragItem records the drag
 * in g_drag and puts only its number into the data; GetDropEffect finds the item again through
 * that number and applies the rules on type, rights and position. A drop goes through DropOnItem
 * to MoveDroppedItem, which asks the user and requests the move, or to the outline's PostText for
 * plain text. Dialogs pump messages, so references are tested again after them.
 */
#include "client/view/item_drag.h"

#include "client/view/message_list.h"
#include "client/view/move_copy_job.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/text_entry_dlg.h"

namespace {

constexpr int kMoveQuestion = 46;
constexpr int kTitleCaption = 47;
constexpr int kTitlePrompt = 48;

const CStringTable kStrings{
    {kMoveQuestion, "Are you sure you want to move this item?"},
    {kTitleCaption, "Discussion Name"},
    {kTitlePrompt, "New Subject:"},
};

/// The private format. The layer shows it to no other process, so the drag's number is enough to tell it by.
struct DragSerial {
    unsigned value;
};

/// The drag that is running, with what the rule last said for it.
struct ItemDrag {
    unsigned serial = 0;
    WeakRef<CVosk> vosk{};
    CNodeRef item{};
    WeakRef<CItem> lastTarget{};
    UINT lastKeyState = 0;
    DROPEFFECT lastEffect = DROPEFFECT_NONE;
};

// At most one drag is recorded. Serial 0 means none, since DragItem counts from 1.
ItemDrag g_drag;

bool IsPersonalSection(const CVosk& vosk, const CItem& item)
{
    return &item == vosk.GetConnection().GetPersonalSection();
}

// Goes by type only; rights and position are left to GetItemDropEffect. `isOwn` also means
// childless, so a message with replies cannot become a reply itself.
bool Accepts(ItemType target, ItemType item, bool isOwn)
{
    using enum ItemType;
    const bool isPosting = item == Subject || item == Message;
    switch (target) {
    case Section:
        return isPosting || item == Bulletin || item == Section || item == Folder;
    case Folder:
        return isPosting || item == FileDocument || item == Folder;
    case FileDocument:
        return isPosting;
    case Subject:
    case Message:
        return isOwn && item == Message;
    default:
        return false;
    }
}

/// Where users see the item: a post box has no row and no tile.
const CItem* GetShownPlace(const CItem& item)
{
    // For a message in a section's post box this gives the section, so GetItemDropEffect sees a
    // drop on that section as no move at all.
    const CItem* const parent = item.GetParentItem();
    return parent && parent->IsPostBox() ? parent->GetParentItem() : parent;
}

/// The list from which text that is dropped on the window is posted.
CMessageList* FindOutline(CWnd& window, const CVosk& vosk)
{
    if (auto* const outline = dynamic_cast<CMessageList*>(&window))
        return outline;
    return vosk.GetTileWindow() ? dynamic_cast<CMessageList*>(vosk.GetTileWindow()->GetLinkedView()) : nullptr;
}

/// Nothing when the user cancels.
std::optional<std::string> AskDiscussionTitle(CWnd& parent, CItem& reply)
{
    CTextEntryDlg dialog(&parent);
    dialog.SetCaption(LoadString(kTitleCaption));
    dialog.SetPrompt(LoadString(kTitlePrompt));
    if (const CSubject* const subject = FindSubject(reply))
        dialog.SetText(subject->GetSubject());
    return dialog.DoModal() == IDOK ? std::optional(dialog.GetText()) : std::nullopt;
}

} // namespace

void DragItem(CWnd& source, CVosk& vosk, CItem& item, const CRect& startRect, std::optional<std::string> text)
{
    static unsigned lastSerial = 0;
    const unsigned serial = ++lastSerial;
    // Set before the drag loop starts, because drop targets call GetDropEffect from within it.
    g_drag = {serial, &vosk, &item};
    DoDragDrop(source, {std::move(text), DragSerial{serial}}, DROPEFFECT_MOVE, startRect);
    // If drag 6 began before drag 5 returned, g_drag belongs to 6 by now and must not be cleared.
    if (g_drag.serial == serial)
        g_drag = {};
}

CItem* GetDraggedItem(const COleDataObject& data)
{
    // A pointer any_cast gives null for empty data or another type. An old serial fails the
    // comparison, and a released item gives null too.
    const auto* const serial = std::any_cast<DragSerial>(&data.local);
    return serial && serial->value == g_drag.serial ? AsItem(g_drag.item) : nullptr;
}

void ReleaseDraggedItem(const CItem& item)
{
    // The serial stays, so the data is still known as this program's, but GetDraggedItem finds
    // nothing and the effect becomes none.
    if (g_drag.item == &item)
        g_drag.item.Release();
}

bool IsOwnChildlessItem(const CVosk& vosk, const CItem& item)
{
    const UserRef& self = vosk.GetConnection().GetOwnUser();
    return self && item.GetAuthor() && item.GetAuthor()->GetId() == self->GetId() && item.GetFirstChild().IsNull();
}

DROPEFFECT GetItemDropEffect(CVosk& vosk, CItem& item, CItem& target)
{
    const bool isOwn = IsOwnChildlessItem(vosk, item);
    const CSection* const source = FindSection(item);
    if (!source || IsPersonalSection(vosk, item) || !(isOwn || source->GetRights().Has(SectionRight::Delete)))
        return DROPEFFECT_NONE;
    if (!Accepts(target.GetType(), item.GetType(), isOwn) || IsPersonalSection(vosk, target))
        return DROPEFFECT_NONE;
    // Moving an item into its own subtree would make a cycle, and a drop on its present place
    // would change nothing.
    if (IsAtOrBelow(target, item) || GetShownPlace(item) == &target)
        return DROPEFFECT_NONE;

    const CSection* const destination = FindSection(target);
    // Own childless items need only the right to post; others need the right to manage. A target
    // outside any section is not checked for rights.
    const bool isAllowed = !destination || destination->GetRights().Has(SectionRight::Manage) ||
                           (isOwn && destination->GetRights().Has(SectionRight::Post));
    return isAllowed ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

DROPEFFECT GetTextDropEffect(CVosk& vosk, CItem& target)
{
    const bool takesPostings =
        target.IsDiscussionTop() || target.GetType() == ItemType::Section || target.GetType() == ItemType::Message;
    const CSection* const section = FindSection(target);
    const bool isAllowed = !section || section->GetRights().Has(SectionRight::Post);
    return takesPostings && isAllowed && !IsPersonalSection(vosk, target) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT GetDropEffect(CVosk& vosk, const COleDataObject& data, CItem& target, UINT keyState)
{
    // Data with a local part is treated as an item drag even when it carries text as well.
    if (!data.local.has_value())
        return data.text ? GetTextDropEffect(vosk, target) : DROPEFFECT_NONE;

    CItem* const item = GetDraggedItem(data);
    if (!item || g_drag.vosk != &vosk)
        return DROPEFFECT_NONE;
    // The rule is worked out again only when the target or the keys change; otherwise the last
    // answer stands.
    if (g_drag.lastTarget != &target || g_drag.lastKeyState != keyState) {
        g_drag.lastTarget = &target;
        g_drag.lastKeyState = keyState;
        g_drag.lastEffect = GetItemDropEffect(vosk, *item, target);
    }
    return g_drag.lastEffect;
}

bool DropOnItem(CWnd& parent, CVosk& vosk, const COleDataObject& data, CItem& target)
{
    if (!data.local.has_value()) {
        CMessageList* const outline = FindOutline(parent, vosk);
        return data.text && outline && outline->PostText(target, *data.text);
    }
    CItem* const item = GetDraggedItem(data);
    if (!item || g_drag.vosk != &vosk)
        return false;
    // The result is true even when the user declines the move: it tells only that the drop was
    // taken up.
    MoveDroppedItem(parent, vosk, *item, target);
    return true;
}

void MoveDroppedItem(CWnd& parent, CVosk& vosk, CItem& item, CItem& target)
{
    // Neither is locked while the user is asked, as someone else may delete it meanwhile.
    const WeakRef<CVosk> voskRef = &vosk;
    const WeakRef<CItem> survivor = &item;
    WeakRef<CItem> newParent = &target;
    const auto canGoOn = [&] { return voskRef && !vosk.IsClosing() && survivor && newParent; };

    // Nothing means cancelled; a confirmed plain move gets an empty title.
    std::optional<std::string> title;
    if (BecomesDiscussion(item, target))
        title = AskDiscussionTitle(parent, item);
    else if (MessageBox(&parent, LoadString(kMoveQuestion), LoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION) ==
             IDYES)
        title.emplace();
    if (!title || !canGoOn())
        return;

    // In a section, anything but another section goes below the post box, so the request must name
    // that as the parent. The test is then repeated, as newParent may have become null.
    if (target.GetType() == ItemType::Section && item.GetType() != ItemType::Section)
        newParent = AsItem(vosk.GetPostBox(&target));
    if (canGoOn())
        RequestMove(vosk, item, *newParent, *title);
}
