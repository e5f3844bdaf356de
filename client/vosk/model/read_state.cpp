/*
 * Takes the new marks off items that are read or dismissed, tells the server, and carries the
 * change up the tree. MarkItemRead handles one item and MarkTreeRead a whole subtree. Both can
 * lead to UpdateAfterRead, which removes a container's jewel and has RefreshNewState look at the
 * container above; that may call UpdateAfterRead again, so the climb ends at the first container
 * that still holds something new. From a post box the climb goes on through
 * PropagateNoNewSubsections instead.
 */
#include "client/vosk/model/read_state.h"

#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"

namespace {

/// A post box has no row, so its section bears the jewel.
CItem* GetJewelBearer(CItem& item)
{
    return item.IsPostBox() ? item.GetParentItem() : &item;
}

void RefreshContainerOf(CVosk& vosk, const CItem& item)
{
    if (CItem* container = FindContainer(item))
        RefreshNewState(vosk, *container);
}

/// Where the server is asked to mark the whole tree, it needs to hear nothing about this item.
void MarkDescendantRead(CVosk& vosk, CItem& item, bool tellServer)
{
    if (!item.HasNewItems() && !item.IsNew())
        return;

    CClientConnection& connection = vosk.GetConnection();
    if (item.HasNewItems() && tellServer)
        connection.SendReadState(item);
    // With `tellServer` false the mark goes straight into the local read list and nothing is
    // queued for the server.
    if (item.IsNew() && tellServer)
        connection.QueueReadMark(item);
    else if (item.IsNew())
        connection.GetReadList().MarkRead(item.GetId());

    item.ClearHasNewItems();
    item.ClearNew();
    item.SetStateChanged();
    vosk.NotifyItemChanged(item, ItemChange::Repaint);
}

// An item that is not loaded might be new, so a gap gives false. Gaps are known only once the walk
// has run to its end.
bool IsAllRead(CItemIterator&& items)
{
    while (const CItem* item = items.Next()) {
        if (item->IsNew() || item->HasNewItems())
            return false;
    }
    return !items.MetMissingItems();
}

bool HasSubsectionWithNew(CVosk& vosk, CItem& section)
{
    CModelChildIterator children(&section, vosk);
    children.Next(); // The post box.
    while (const CItem* child = children.Next()) {
        // A server may list groups beside the subsections.
        if (child->GetType() == ItemType::Section && (child->HasNewItems() || child->HasNewInSubsections()))
            return true;
    }
    return false;
}

} // namespace

void MarkItemRead(CVosk& vosk, CItem& item)
{
    // The refresh below can wait for siblings to arrive, and the Vosk may be gone afterwards; the
    // last step tests this.
    const WeakRef<CVosk> voskRef = &vosk;
    item.ClearNew();
    vosk.GetConnection().QueueReadMark(item);

    if (!item.HasNewItems()) {
        item.SetStateChanged();
        // An unknown count is an empty optional, which does not equal 0, so only an item known to
        // have no children passes.
        if (item.GetChildCount() == 0) {
            vosk.GetConnection().SendReadState(item);
            vosk.GetTrackList().OnItemRead(item);
        }
        RefreshContainerOf(vosk, item);
    }

    if (voskRef && vosk.GetTrackList().GetLowestLevel() == TrackUrgency::NewFyi)
        vosk.GetTrackList().RecomputeLowestLevel();
}

void MarkTreeRead(CVosk& vosk, CItem& item)
{
    CItem* bearer = GetJewelBearer(item);
    if (!VT_ASSERT(bearer) || !bearer->HasNewItems())
        return;

    // A view that is told of a change may fetch, and so evict what the walk has yet to visit.
    CDescendantIterator walk(item);
    std::vector<CNodeRef> descendants;
    while (CItem* descendant = walk.Next())
        descendants.emplace_back(descendant);
    const bool isComplete = !walk.MetMissingItems();

    for (const CNodeRef& descendant : descendants)
        MarkDescendantRead(vosk, *AsItem(descendant), isComplete);
    descendants.clear();

    // Either the items were reported one by one above, or this single request covers them together
    // with those not loaded.
    if (!isComplete)
        vosk.GetConnection().MarkAllRead(*bearer);
    UpdateAfterRead(vosk, item, isComplete);
}

void UpdateAfterRead(CVosk& vosk, CItem& item, bool tellServer)
{
    // The last step repaints only if this reference still stands after the climb, which can wait
    // and notify views.
    const CNodeRef held = GetJewelBearer(item);
    CItem* bearer = AsItem(held);
    if (!bearer)
        return;

    if (tellServer)
        vosk.GetConnection().SendReadState(*bearer);
    bearer->ClearHasNewItems();

    if (item.IsPostBox()) {
        vosk.GetTrackList().OnItemRead(*bearer);
        vosk.NotifyItemChanged(*bearer, ItemChange::Repaint);
        PropagateNoNewSubsections(vosk, *bearer);
        return;
    }
    // An item that is itself new still counts for its container, so the climb stops here.
    if (!item.IsNew()) {
        item.SetStateChanged();
        vosk.GetTrackList().OnItemRead(item);
        RefreshContainerOf(vosk, item);
    }
    if (held)
        vosk.NotifyItemChanged(item, ItemChange::Repaint);
}

void RefreshNewState(CVosk& vosk, CItem& container)
{
    const CItem* bearer = GetJewelBearer(container);
    if (!bearer || !bearer->HasNewItems())
        return;

    // Replies bear no jewels for what lies below them, so a subject has to look at them all.
    const bool isAllRead = container.GetType() == ItemType::Subject ? IsAllRead(CDescendantIterator(container))
                                                                    : IsAllRead(CChildIterator(container));
    if (isAllRead)
        UpdateAfterRead(vosk, container, true);
}

void PropagateNoNewSubsections(CVosk& vosk, CItem& section)
{
    if (section.HasNewInSubsections())
        return;

    for (CNodeRef above = section.GetParent(); above; above = above->GetParent()) {
        // Looking through the siblings can wait, so `above` and the closing Vosk are tested after
        // it, not before.
        if (HasSubsectionWithNew(vosk, *AsItem(above)) || !above || vosk.IsClosing())
            return;
        AsItem(above)->ClearHasNewInSubsections();
        vosk.NotifyItemChanged(*AsItem(above), ItemChange::Repaint);
        vosk.GetConnection().NotifyNoNewBelow(*AsItem(above));
    }
}
