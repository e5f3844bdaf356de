/*
 * Keeps the rows, the current node, the root of the outline and the scroll bar in step with the
 * items. OnItemChanged takes a set of changes and picks the handler; the handlers forget rows from
 * some index on, may name a new node for the top in m_pendingTopNode, and invalidate what must be
 * painted again. Many of the calls can end the view, the model or the item, so weak references are
 * taken first and tested before members are touched again.
 */
#include "client/view/item_drag.h"
#include "client/view/message_list.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/vosk.h"
#include "platform/controls/scroll_bar.h"
#include "platform/core/diagnostics.h"

// How the rows follow the Vosk. Each row locks its item, so the rows must go before their items can.

namespace {

/// Whether the top-level item above `item` is `first` or one of its later siblings.
bool LiesAtOrAfter(CItem* item, const CItem& first)
{
    const CItem* top = item ? GetTopLevelItem(*item) : nullptr;
    // The walk back works among siblings, so a `first` from another list or level gives false.
    // With siblings A, B, C and `first` B, an item under C steps from C to B and gives true; one
    // under A runs off the front and gives false.
    if (!top || top->GetParent() != first.GetParent())
        return false;
    while (top && top != &first)
        top = top->GetPrevItem();
    return top != nullptr;
}

bool IsTopLevelOf(const CItem& discussion, CItem* item)
{
    return item && GetTopLevelItem(*item) == &discussion;
}

} // namespace

// The first matching branch wins, so the order of the tests matters. The three flags of the group
// with Added can come together, and each of them is served.
void CMessageList::OnItemChanged(CItem* item, ItemChanges changes)
{
    // A null item stands for a change of the new-only filter, not for a change of one item.
    if (!item)
        return OnNewOnlyChanged();
    // Comes before all other flags, since an item that is going must be let go of and not laid out
    // again.
    if (changes.Has(ItemChange::LeavingCache))
        return OnItemLeaving(*item);

    if (changes.HasAny({ItemChange::Added, ItemChange::CountsChangedBelow, ItemChange::ArrivedInFront})) {
        const WeakRef<CMessageList> self = this;
        const WeakRef<CItem> survivor = item;
        // The remembered index counts what lies before an item, so it is stale once items are
        // added or counts change. It has to go before the scroll range is worked out.
        m_lastIndexed.reset();
        UpdateScrollRange();
        if (changes.Has(ItemChange::Added))
            OnItemAdded(*item);
        if (self && survivor && changes.Has(ItemChange::CountsChangedBelow))
            OnCountsChangedBelow(*item);
        // Starts from the root and not from the item, so the view alone has to have survived.
        if (self && changes.Has(ItemChange::ArrivedInFront))
            ExtendRootToFront();
    } else if (changes.Has(ItemChange::PostBoxListChanged)) {
        OnPostBoxListChanged(*item);
    } else if (changes.Has(ItemChange::ContentChanged)) {
        InvalidateItemRow(*item);
        OnParticipantsChanged(*item);
    } else if (changes.Has(ItemChange::RefetchBegins)) {
        OnRefetchBegins(*item);
    } else if (changes.Has(ItemChange::RefetchEnds)) {
        OnRefetchEnds(*item);
    } else if (changes.Has(ItemChange::ChildrenChanged)) {
        OnChildrenChanged(*item);
    } else if (changes.Has(ItemChange::Removing)) {
        OnItemRemoving(*item);
    } else if (item == GetContextSection()) {
        // GetNodeCount takes the total from this section, so a plain change to it can alter the
        // range.
        UpdateScrollRange();
    } else {
        InvalidateItemRow(*item, changes.Has(ItemChange::RepaintErased));
    }
}

/// The cache is at work, so nothing may be fetched here.
void CMessageList::OnItemLeaving(CItem& item)
{
    ReleaseDraggedItem(item);
    CancelPageDownFrom(item);
    if (m_currentNode == &item)
        ClearCurrentNode();
    if (m_pendingTopNode == &item)
        m_pendingTopNode.Release();
    // Drops the rows below the item's as well: with the item in row 3, rows 0 to 2 stay.
    DropRowsFrom(FindRow(&item));

    // The outline needs a new start if the item was its root. A section hands over to the next
    // one; without that the list is unbound.
    if (!GetModel() || m_outline->GetRoot() != &item)
        return;
    if (item.GetType() == ItemType::Section && item.GetNextItem())
        m_outline->SetRoot(item.GetNextItem());
    else
        Unbind();
}

void CMessageList::OnItemAdded(CItem& item)
{
    // The parent is tested for null first, or an item without one would match a list without a
    // post box.
    const bool isListed = item.GetParent() && item.GetParent() == GetContextPostBox();
    if (!GetModel()) {
        if (isListed && (!IsFilterActive() || item.HasNewState()))
            OnPostBoxListChanged(*item.GetParentItem());
    } else if (IsTopLevelOf(item, GetFirstRowItem())) {
        // The item may belong ahead of the first row in the same discussion, so the list starts
        // afresh with the new item at the top.
        ClearCurrentNode();
        DropRowsFrom(0);
        m_pendingTopNode = &item;
        Invalidate();
    } else if (const int row = FindRowOfAddedItem(item); row != kNoRow) {
        ClearCurrentNode();
        RelayOutFromRow(row);
    } else if (isListed) {
        ShowInsertedDiscussion(item);
    }
}

/// Its own row; or, where the filter has hidden it until now, that of the discussion which it is to follow.
int CMessageList::FindRowOfAddedItem(const CItem& item) const
{
    int row = FindRow(&item);
    if (IsFilterActive() && item.HasNewState()) {
        // Steps back over siblings that have no row. With A in row 4, B hidden and C added, the
        // search passes B and returns 4.
        for (const CItem* before = item.GetPrevItem(); before && row == kNoRow; before = before->GetPrevItem())
            row = FindRow(before);
    }
    return row;
}

/// Folders and bulletins are sorted in ahead of the subjects.
void CMessageList::ShowInsertedDiscussion(CItem& discussion)
{
    // With a later sibling the discussion may land among or above the rows; at the end of the list
    // it can show up only below them.
    if (discussion.GetNextItem())
        OnDiscussionsChanged(*discussion.GetParentItem());
    else
        InvalidateBelowRows();
}

void CMessageList::ExtendRootToFront()
{
    const WeakRef<CMessageList> self = this;
    // Moves the root back one sibling at a time until none comes before it. Asking for a sibling
    // may end the view or the model, hence the second test.
    while (self && GetModel() && m_outline->GetRoot()) {
        const CNodeRef previous = m_outline->GetPrevSibling(m_outline->GetRoot());
        if (!previous || !self || !GetModel())
            return;
        m_outline->SetRoot(previous);
    }
}

/// The list has gained a discussion somewhere. Whoever was looking at its start goes on doing so.
void CMessageList::OnDiscussionsChanged(CItem& postBox)
{
    if (!GetModel())
        return OnPostBoxListChanged(postBox);

    const WeakRef<CMessageList> self = this;
    // Has to be read before ExtendRootToFront moves the root.
    const bool showsStart = m_outline->GetRoot() == GetFirstRowItem();
    ExtendRootToFront();
    if (!self)
        return;
    if (showsStart)
        m_pendingTopNode.Release();
    // Away from the start, row 0 stays as the anchor and the rows after it are built again.
    DropRowsFrom(showsStart ? 0 : 1);
    Invalidate();
}

void CMessageList::OnCountsChangedBelow(const CItem& item)
{
    if (const CSection* const section = GetContextSection(); section && IsAtOrBelow(item, *section))
        UpdateScrollPosFromFirstRow();
}

void CMessageList::OnPostBoxListChanged(CItem& postBox)
{
    if (&postBox != GetContextPostBox())
        return;
    const WeakRef<CMessageList> self = this;
    if (!GetModel())
        SetRootItem(postBox);
    if (self)
        InvalidateBelowRows();
}

void CMessageList::OnRefetchBegins(CItem& postBox)
{
    if (&postBox != GetContextPostBox())
        return;
    ++m_refetchDepth;
    // Remembered so that OnRefetchEnds can ignore an end that belongs to another post box or had
    // no beginning.
    m_refetchedPostBox = &postBox;
    ClearOutline();
}

void CMessageList::OnRefetchEnds(CItem& postBox)
{
    if (m_refetchDepth == 0 || m_refetchedPostBox != &postBox)
        return;
    --m_refetchDepth;
    VT_ASSERT(m_refetchDepth == 0);
    const WeakRef<CMessageList> self = this;
    SetRootItem(postBox);
    if (self)
        Invalidate();
}

void CMessageList::OnChildrenChanged(CItem& item)
{
    if (&item == GetContextPostBox())
        return OnDiscussionsChanged(item);

    // Has an effect for a change in the list of discussions: a reply as `item` has another parent
    // than the top-level item, so LiesAtOrAfter gives false.
    if (LiesAtOrAfter(GetCurrentItem(), item))
        ClearCurrentNode();
    const int row = FindRow(&item);
    // Rows above the item stay. For row 5, rows 0 to 4 are kept and painting begins at row 4.
    if (row > 0) {
        DropRowsFrom(row);
        InvalidateFromRow(m_rows[row - 1]);
    } else if (row == 0 || LiesAtOrAfter(GetFirstRowItem(), item)) {
        ClearCurrentNode();
        DropRowsFrom(0);
        m_pendingTopNode.Release();
        GetScrollBar().SetScrollPos(0);
        Invalidate();
    }
}

void CMessageList::OnItemRemoving(CItem& item)
{
    if (!GetModel())
        return;
    const WeakRef<CMessageList> self = this;
    const CNodeRef held = &item;
    if (GetCurrentItem() && IsAtOrBelow(*GetCurrentItem(), item))
        ClearCurrentNode();

    // The first row is the item or lies below it, so another node must take the top. The outline
    // hears of the removal afterwards, because MoveTopAwayFrom still asks it for the item's
    // neighbours.
    if (GetFirstRowItem() && IsAtOrBelow(*GetFirstRowItem(), item)) {
        MoveTopAwayFrom(item);
    } else if (const int row = FindRow(&item); row != kNoRow) {
        DropRowsFrom(row);
        // The lines that led to it start further up, and its only sibling may move to another column.
        Invalidate();
    }

    if (self && held && GetModel())
        m_outline->OnNodeRemoved(held);
    if (self && GetModel() && !m_outline->GetRoot())
        Unbind();
}

void CMessageList::MoveTopAwayFrom(CItem& item)
{
    const WeakRef<CMessageList> self = this;
    const CNodeRef held = &item;
    // The node before the item is preferred; its next sibling serves when nothing comes before.
    // With neither, the list has nothing left to show and is unbound.
    CNodeRef top = GetPrevVisibleNode(held);
    const bool movesUp = !top.IsNull();
    if (!top && self && held && GetModel())
        top = m_outline->GetNextSibling(held);
    if (!self || !GetModel())
        return;
    if (!top)
        return Unbind();

    DropRowsFrom(0);
    m_pendingTopNode = top;
    Invalidate();
    if (movesUp)
        UpdateScrollPosFromFirstRow();
}

int CMessageList::CountRowsKeptByFilter() const
{
    const auto passes = [](CItem* item) {
        const CItem* const top = item ? GetTopLevelItem(*item) : nullptr;
        return top && top->HasNewState();
    };
    int count = 0;
    // Stops at the first row that fails, since the rows kept must run unbroken from the top. For
    // discussions that are new, new, read, new the count is 2.
    while (count < m_rows.GetSize() && passes(GetRowItem(count)))
        ++count;
    return count;
}

/// Brings back the discussions that the filter left out at the start of the list. False when they cannot be had.
bool CMessageList::ListAllDiscussions()
{
    const WeakRef<CMessageList> self = this;
    const CNodeRef postBox = GetContextPostBox();
    if (!postBox)
        return true;
    // The wait can let the view go or switch to another post box; `self` is tested before the
    // member call for that reason.
    if (!AsItem(postBox)->FetchPendingChildren(*GetVosk(), WaitMode::Wait) || !self || postBox != GetContextPostBox())
        return false;

    CItem* const first = postBox ? AsItem(postBox)->GetFirstChildItem() : nullptr;
    if (first && GetModel())
        m_outline->SetRoot(first);
    else if (first)
        SetDisplayedSection(GetContextSection());
    // The wait may have painted the rows from the old root on.
    DropRowsFrom(0);
    return true;
}

void CMessageList::OnNewOnlyChanged()
{
    if (!UsesNewOnlyFilter() || !GetVosk())
        return;
    const WeakRef<CMessageList> self = this;
    // Switching the filter on can leave the leading rows in place. Switching it off keeps none, as
    // hidden discussions may belong between them.
    const int kept = IsFilterActive() ? CountRowsKeptByFilter() : 0;
    if (m_currentRow < 0 || m_currentRow >= kept)
        ClearCurrentNode();
    // Other discussions follow now, which those still shown are not to stand in for while they are fetched.
    if (m_rows.IsValidIndex(kept))
        InvalidateRect({0, m_rows[kept].GetTop(), GetContentRect().right, GetClientHeight()});
    // Comes after the rectangle above, which reads the top of the first row to go.
    DropRowsFrom(kept);
    m_pendingTopNode.Release();

    if (!IsFilterActive() && !ListAllDiscussions())
        return;
    if (CItem* const postBox = GetContextPostBox(); postBox && !GetModel())
        SetRootItem(*postBox);
    if (!self)
        return;
    InvalidateBelowRows();
    UpdateScrollRange();
    if (m_rows.IsEmpty())
        GetScrollBar().SetScrollPos(0);
    else
        UpdateScrollPosFromFirstRow();
}
