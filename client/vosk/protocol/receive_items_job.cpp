/*
 * Turns a stream of item records into linked nodes of the item tree. Each record is read into an
 * Arrival, linked relative to the current position, and then becomes the position itself, so the
 * order of the records decides where they land. Links that the server has promised to fill carry
 * NODE_REQUESTED and are remembered in m_openLinks; when the job ends, those still unfilled are
 * settled to NODE_DROPPED or to null. Many steps can delete the job, so callers test a WeakRef or
 * a return value before they touch members again.
 */
#include "client/vosk/protocol/receive_items_job.h"

#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr uint16_t kUnexpectedUserText = 1067;
constexpr uint16_t kUnexpectedChildText = 1068;
constexpr uint16_t kNoSuchAncestorText = 1069;
constexpr uint16_t kAncestorHasSiblingText = 1070;
constexpr uint16_t kUnexpectedPostBoxText = 1084;
constexpr uint16_t kInvalidUnderText = 1087;

const CStringTable kStrings{
    {kUnexpectedUserText, "The server responded improperly to a client request.  Session has been closed. "
                          "[diagnostic: unexpected CUser]"},
    {kUnexpectedChildText, "The server has sent the client data which appears to be incorrect.  Contact the system "
                           "administrator if problem persists.  [diagnostic: unexpected child]"},
    {kNoSuchAncestorText, "The server responded improperly to a client request.  Session has been closed. "
                          "[diagnostic: rqGetRecursive failure 1]"},
    {kAncestorHasSiblingText, "The server responded improperly to a client request.  Session has been closed. "
                              "[diagnostic: rqGetRecursive failure 2]"},
    {kNotRetrievedText, "The requested information could not be retrieved."},
    {kUnexpectedPostBoxText, "The server responded improperly to a client request.  Session has been closed. "
                             "[diagnostic: unexpected postbox]"},
    {kInvalidUnderText, "The server responded improperly to a client request.  Contact the server administrator if "
                        "problem persists. [diagnostic: invalid under]"},
};

// Values for the second field of an OpenLink, telling which of the item's two links is meant.
constexpr bool kFirstChild = true;
constexpr bool kNextSibling = false;

/// Whether an item that was placed out of its turn still waits under `parent` to be linked, behind `previous`.
bool AwaitsLinking(const CItem& item, const CItem* parent, const CItem* previous)
{
    // An item with a previous sibling, or one that the parent already names as its first child, is
    // linked and must not be linked a second time.
    if (!parent || item.GetParentItem() != parent || item.GetPrevItem() || parent->GetFirstChildItem() == &item)
        return false;
    // The item may head a run of siblings that was placed early. If `previous` belongs to that
    // run, linking the item behind it would close a ring.
    while (previous && previous != &item)
        previous = previous->GetPrevItem();
    return !previous;
}

/// Whether the item or one of its ancestors has that id. A list links each record below its position or beside it or
/// one of its ancestors, so a record of such an id would stand in the tree a second time, below or beside itself.
bool IsInLineage(const CItem* item, ItemId id)
{
    for (; item; item = item->GetParentItem()) {
        if (item->GetId() == id)
            return true;
    }
    return false;
}

// NODE_DROPPED stands for something that exists but is not loaded, and a null link for nothing
// there at all.
NodeLink DroppedIf(bool exists)
{
    return exists ? NodeLink(NODE_DROPPED) : NodeLink();
}

/// Whether the item ends a list, with nothing in it or below it that would keep its container's jewel.
bool MayEndNewItems(const CItem& item)
{
    // A next sibling that is merely a marker counts too: more items may follow, so nothing can yet
    // be said of the container's new items.
    if (!item.GetNextSibling().IsNull() || item.IsNew())
        return false;

    switch (item.GetType()) {
    case ItemType::Bulletin:
    case ItemType::Folder:
    case ItemType::FileDocument:
    case ItemType::Subject:
        return !item.HasNewItems();
    case ItemType::Message:
    case ItemType::Revision:
        return item.GetFirstChild().IsNull();
    default:
        return false;
    }
}

} // namespace

/// One record on its way into the tree.
struct CRcvItemsJob::Arrival {
    RecordFlags flags;
    CFlat& reply;
    // Taken when the Arrival is built, before the record is read, so that MergeIntoKnown can go
    // back and read the same record again. It must stay declared after `reply`, which it uses.
    size_t recordStart = reply.GetReadBase();
    ItemId parentId = 0;
    uint16_t postBoxCount = 0;
    /// The record as read. The cache takes it unless an object for that item exists already.
    std::unique_ptr<CItem> item = nullptr;
    // The object that the Vosk already has for this id, if there is one. It is then linked in
    // place of `item`.
    CItem* known = nullptr;

    /// `parent` is null at the root level.
    bool FitsUnder(const CItem* parent, const CItem* previous) const
    {
        // A known object is acceptable just while it still waits for this very place. At the root
        // level AwaitsLinking is false, so a known object is refused there.
        if (known && !AwaitsLinking(*known, parent, previous))
            return false;
        return !parent || (known ? known : item.get())->CanBeChildOf(*parent);
    }
};

NodeLink CRcvItemsJob::OpenLink::Get() const
{
    if (!item)
        return {};
    return isFirstChild ? item->GetFirstChild() : item->GetNextSibling();
}

// Does not test `item` as Get does. SettleOpenLinks calls it after Get has returned
// NODE_REQUESTED, which proves that the item is there.
void CRcvItemsJob::OpenLink::Set(NodeLink link) const
{
    if (isFirstChild)
        item->SetFirstChild(link);
    else
        item->SetNextSibling(link);
}

CRcvItemsJob::CRcvItemsJob(CClientConnection& connection, JobId id, CItem* parent, RequestType type)
    : CRecordJob(connection, id, type), m_position(parent), m_parent(parent)
{
    // A sibling request continues behind `parent`, other list requests go below it. FetchItems
    // starts with no open link; RequestInsertionLink can add one.
    if (parent && type != RequestType::FetchItems)
        m_openLinks.push_back({parent, type != RequestType::GetSiblings});
}

CRcvItemsJob::~CRcvItemsJob()
{
    // Links that are still requested here become null. Finish and Relinquish settle them to
    // NODE_DROPPED beforehand, which leaves nothing for this call to change.
    SettleOpenLinks({});
    if (CVosk* vosk = GetVosk())
        vosk->InvalidateBusyWindows();
}

bool CRcvItemsJob::IsRecursive() const
{
    return GetRequestType() == RequestType::GetChildrenRecursive;
}

// A null `end` means that the stream broke off, and counts as a failure just as an error code
// does.
void CRcvItemsJob::OnEnd(CFlat* end)
{
    EndStream(end && ReadEndCode(end) == ServerError::None);
}

void CRcvItemsJob::EndStream(bool succeeded)
{
    // Must come before Delete, after which the job's members may no longer be used.
    if (succeeded)
        SetDone();
    Delete();
}

// Called for a node that has to go. Unless it is the position, the job does not depend on it and
// carries on.
void CRcvItemsJob::Relinquish(CCacheNode& node)
{
    if (&node != m_position.Get())
        return;

    TraceProtocol("t-CRcvItemsJob::relinquish(%lx)\n", GetPosition()->GetId());
    // Settled while the position is still held, and to NODE_DROPPED, as the items that were under
    // way do exist and can be fetched later.
    SettleOpenLinks(NODE_DROPPED);
    m_position.Release();

    // Cancel may already delete the job, in which case OnEnd must not run.
    const WeakRef<CRcvItemsJob> self = this;
    Cancel();
    if (self)
        OnEnd(nullptr);
}

void CRcvItemsJob::OnRecord(RecordFlags flags, CFlat& reply)
{
    TraceProtocol("i-RcvItemsJob %d: flags = %x", GetId(), flags.GetBits());
    if (IsPendingIdList(flags))
        return OnPendingIds(flags, reply);
    // An end word carries no record, so it is interpreted against the position that the earlier
    // records have left.
    if (IsEndWord(flags)) {
        TraceProtocol("i-RcvItemsJob %d: early EOJ", GetId());
        OnEndOfItems(flags);
        return Finish(GetPosition());
    }

    Arrival arrival{flags, reply};
    if (!ReadArrival(arrival))
        return;
    // A record can be read without yielding an item. It changes nothing in the tree, but may still
    // be the last one.
    if (arrival.item)
        OnItem(arrival);
    else if (IsLastRecord(flags))
        Finish(nullptr);
}

void CRcvItemsJob::OnPendingIds(RecordFlags flags, CFlat& reply)
{
    const std::vector<ItemId> ids = ReadItemIds(reply, GetPendingIdCount(flags));
    if (reply.HasFailed())
        return OnEnd(nullptr);
    CItem* const position = GetPosition();
    // Ids that the position cannot hold are traced and left out, and the job goes on. A reply too
    // short for its count ends the job instead.
    if (HoldsFromServer(position && position->CanHoldPendingIds(), "pending ids where none can be"))
        position->AddPendingIds(ids);
}

void CRcvItemsJob::OnEndOfItems(RecordFlags flags)
{
    CItem* const position = GetPosition();
    if (!position)
        return;

    // Tells whether a record has arrived since the start. With GetChildren on item 7, an end word
    // straight away means that 7 has no children; after child 8 it means that 8 has no next
    // sibling.
    const bool hasMoved = !(m_parent == position);
    bool childrenEnd = flags.Has(RecordFlag::NoMoreChildren);
    bool siblingsEnd = flags.Has(RecordFlag::NoMoreSiblings);
    switch (GetRequestType()) {
    case RequestType::FetchItems:
        (position->IsPostBox() && position->HasPendingIds() ? childrenEnd : siblingsEnd) = true;
        break;
    case RequestType::GetChildren:
        (hasMoved ? siblingsEnd : childrenEnd) = true;
        break;
    case RequestType::GetSiblings:
        siblingsEnd = true;
        break;
    default:
        VT_ASSERT(IsRecursive());
        childrenEnd = true;
        // A recursive stream may end below the starting item, so both links of the position are
        // closed once it has moved. Before that, the sibling link is closed only if the flags say
        // so.
        siblingsEnd |= hasMoved;
    }

    // Only markers are cleared. A link to a loaded item stays, whatever the end word says.
    if (childrenEnd && position->GetFirstChild().IsMarker())
        position->SetFirstChild({});
    if (siblingsEnd && position->GetNextSibling().IsMarker()) {
        position->SetNextSibling({});
        // It may have turned out to be an only reply.
        position->UpdateDepth();
    }
}

/// False when it has ended the job.
bool CRcvItemsJob::ReadArrival(Arrival& arrival)
{
    const WeakRef<CRcvItemsJob> self = this;
    arrival.item = UnfoldItem(arrival.reply, arrival.parentId, arrival.flags, GetConnection());
    // Unfolding the record may have ended the job, and nothing of it may be used then.
    if (!self)
        return false;
    // The count follows the record in the stream, so it is read before the failure test below,
    // which then covers a truncated count as well.
    if (arrival.item && arrival.item->GetType() == ItemType::Section && arrival.flags.Has(RecordFlag::WithPostBox))
        arrival.postBoxCount = arrival.reply.ReadU16();
    if (arrival.item &&
        !HoldsFromServer(!IsInLineage(GetPosition(), arrival.item->GetId()), "an item below or beside itself"))
        arrival.reply.SetFailed();
    if (arrival.reply.HasFailed()) {
        OnEnd(nullptr);
        return false;
    }
    // No item and no failure: the caller decides what to do with the empty arrival.
    if (!arrival.item)
        return true;

    const CItem& item = *arrival.item;
    TraceProtocol("i-RcvItemsJob %d: id = %lx, type = %d", GetId(), item.GetId(), item.GetType());
    if (item.GetType() == ItemType::User) {
        FailAndClose(kUnexpectedUserText);
        return false;
    }
    GetConnection().NoteItemId(item.GetId());
    arrival.known = GetVosk()->FindItem(item.GetId());
    return true;
}

void CRcvItemsJob::MergeIntoKnown(Arrival& arrival)
{
    CItem& known = *arrival.known;
    // A complete record fills in an object that was incomplete. The object itself is kept, so
    // links and references to it remain valid.
    if (arrival.item->IsComplete() && !known.IsComplete()) {
        arrival.reply.SeekRead(arrival.recordStart);
        ReadRecordInto(known, arrival.reply, arrival.flags, GetConnection());
    }
    GetVosk()->RemoveItemId(known.GetId());
}

void CRcvItemsJob::OnItem(Arrival& arrival)
{
    const RecordFlags flags = arrival.flags;
    if (flags.Has(RecordFlag::PersonalSection))
        return TakePersonalSection(arrival);

    // Null means that Link has already reported the error and ended the job, so nothing may
    // follow.
    CItem* const item = Link(arrival);
    if (!item)
        return;
    m_position = item;
    // The link that this item has just filled is no longer requested. If 5 waited for its first
    // child and 6 arrived, the entry for 5 goes, and one for the next sibling of 6 may be added
    // below.
    std::erase_if(m_openLinks, [](const OpenLink& link) { return link.Get() != NODE_REQUESTED; });

    // A known item keeps its first-child link, since children may already hang there. Its sibling
    // link is set below in either case.
    if (item == arrival.known)
        MergeIntoKnown(arrival);
    else
        SetLinkFromFlags({item, kFirstChild}, flags.Has(RecordFlag::HasChildren),
                         flags.Has(RecordFlag::ChildrenFollow));
    SetLinkFromFlags({item, kNextSibling}, flags.Has(RecordFlag::HasSiblings), flags.Has(RecordFlag::SiblingsFollow));
    item->UpdateDepth();

    if (flags.Has(RecordFlag::WithPostBox)) {
        if (item->GetType() != ItemType::Section) {
            TraceProtocol("e-Unexpected PB: id = %lx, type = %d, flags = %x\n", item->GetId(), item->GetType(),
                          flags.GetBits());
            return FailAndClose(kUnexpectedPostBoxText);
        }
        AddPostBox(*item, arrival);
    }

    OnItemReceived(*item);
    if (IsLastRecord(flags))
        Finish(item);
}

void CRcvItemsJob::TakePersonalSection(Arrival& arrival)
{
    CClientConnection& connection = GetConnection();
    // A personal section that cannot be used is skipped, but its last-record flag is still
    // honoured below. The position is not moved, so the next record is linked as if this one had
    // not come.
    if (HoldsFromServer(!connection.GetPersonalSection() && arrival.item->GetType() == ItemType::Section,
                        "a second personal section")) {
        CSection& section =
            connection.AdoptPersonalSection(std::unique_ptr<CSection>(static_cast<CSection*>(arrival.item.release())));
        section.SetFirstChild(DroppedIf(arrival.flags.Has(RecordFlag::HasChildren)));
        if (arrival.flags.Has(RecordFlag::WithPostBox))
            AddPostBox(section, arrival);
        OnItemReceived(section);
    }
    if (IsLastRecord(arrival.flags))
        Finish(nullptr);
}

CItem* CRcvItemsJob::Link(Arrival& arrival)
{
    // The parent id selects the place. With position 12 below 10, which is below 4: parent 12
    // makes a first child, 10 or 0 a next sibling of 12, and 4 a next sibling of 10, the last in
    // recursive requests only.
    CItem* const position = GetPosition();
    if (!position)
        return LinkAsRoot(arrival);
    if (arrival.parentId == position->GetId())
        return LinkAsFirstChild(arrival);

    const CItem* const parent = position->GetParentItem();
    if (arrival.parentId == 0 || (parent && parent->GetId() == arrival.parentId))
        return LinkAfter(*position, arrival);
    if (IsRecursive())
        return LinkAfterAncestor(arrival);

    TraceProtocol("e-rqGetChildren failure, ref = %lu, item = %lu\n", position->GetId(), arrival.item->GetId());
    // Clears the markers on both sides of the position, so that the tree does not go on showing a
    // list that cannot be had.
    OnEndOfItems({RecordFlag::NoMoreChildren, RecordFlag::NoMoreSiblings});
    PostNotice(kNotRetrievedText);
    EndStream(false);
    return nullptr;
}

CItem* CRcvItemsJob::LinkAsRoot(Arrival& arrival)
{
    // The parent id is the server's, and nothing hangs on it here.
    if (GetVosk()->GetRootItem() || arrival.item->GetType() != ItemType::Section) {
        FailWithBox(kInvalidUnderText);
        return nullptr;
    }
    return static_cast<CItem*>(GetVosk()->LinkFirstChild(nullptr, std::move(arrival.item)));
}

CItem* CRcvItemsJob::LinkAfter(CItem& sibling, Arrival& arrival)
{
    // Another job may have continued the list since this one was last here.
    CItem* last = &sibling;
    // Goes to the end of the loaded siblings. If the record's item is met on the way, it is
    // already linked, and the caller merges the record into it.
    while (CItem* const next = last->GetNextItem()) {
        if (next->GetId() == arrival.item->GetId())
            return arrival.known = next;
        last = next;
    }

    if (!arrival.FitsUnder(last->GetParentItem(), last)) {
        FailWithBox(kInvalidUnderText);
        return nullptr;
    }
    if (!arrival.known)
        return static_cast<CItem*>(GetVosk()->LinkNextSibling(*last, std::move(arrival.item)));

    // FitsUnder has made sure that the known item already has this parent and no previous sibling,
    // so these two links complete it.
    last->SetNextSibling(arrival.known);
    arrival.known->SetPrevSibling(last);
    return arrival.known;
}

CItem* CRcvItemsJob::LinkAfterAncestor(Arrival& arrival)
{
    CItem* sibling = GetPosition();
    // Climbs until the parent has the wanted id. From 12 below 10 below 4, a record for parent 4
    // stops the climb at 10 and is linked after it.
    while (sibling->GetParentItem() && sibling->GetParentItem()->GetId() != arrival.parentId)
        sibling = sibling->GetParentItem();

    // Reaching the top means that no ancestor has that id. Even a proper ancestor is refused
    // unless its next sibling is still a marker, as otherwise the server has not left that place
    // open.
    if (!sibling->GetParentItem())
        FailAndClose(kNoSuchAncestorText);
    else if (!sibling->GetNextSibling().IsMarker())
        FailAndClose(kAncestorHasSiblingText);
    else
        return LinkAfter(*sibling, arrival);
    return nullptr;
}

CItem* CRcvItemsJob::LinkAsFirstChild(Arrival& arrival)
{
    CItem& parent = *GetPosition();
    if (CItem* const child = parent.GetFirstChildItem()) {
        // AddPostBox may have put a post box here before any record for it came. It is kept and
        // becomes the position, while any other loaded child contradicts the stream.
        if (child->GetType() == ItemType::PostBox)
            return child;
        FailWithBox(kUnexpectedChildText);
        return nullptr;
    }

    if (!arrival.FitsUnder(&parent, nullptr)) {
        FailWithBox(kInvalidUnderText);
        return nullptr;
    }
    if (!arrival.known)
        return static_cast<CItem*>(GetVosk()->LinkFirstChild(&parent, std::move(arrival.item)));

    parent.SetFirstChild(arrival.known);
    return arrival.known;
}

// Existing and following gives NODE_REQUESTED and an entry in m_openLinks, existing alone gives
// NODE_DROPPED, and otherwise the link becomes null. A link to a loaded item is never overwritten.
void CRcvItemsJob::SetLinkFromFlags(OpenLink link, bool exists, bool follows)
{
    if (link.Get().IsLoaded())
        return;
    link.Set(exists && follows ? NodeLink(NODE_REQUESTED) : DroppedIf(exists));
    if (exists && follows)
        m_openLinks.push_back(link);
}

void CRcvItemsJob::AddPostBox(CItem& section, const Arrival& arrival)
{
    if (section.GetFirstChildItem())
        return;

    auto made = std::make_unique<CPostBox>();
    CPostBox& postBox = *made;
    // The post box takes the id next to its section's: section 40 gets post box 41.
    postBox.SetId(section.GetId() + 1);
    postBox.SetDiscussionCount(arrival.postBoxCount);
    if (&section == GetConnection().GetPersonalSection())
        GetConnection().AdoptPersonalPostBox(std::move(made));
    else
        GetVosk()->LinkFirstChild(&section, std::move(made));

    postBox.SetFirstChild(DroppedIf(arrival.flags.Has(RecordFlag::PostBoxHasChildren)));
    postBox.SetNextSibling(DroppedIf(arrival.flags.Has(RecordFlag::PostBoxHasSiblings)));
}

// Marks the place where InsertRecord will put the next item: the first child of a post box, or the
// next sibling of any other position. It needs a position.
void CRcvItemsJob::RequestInsertionLink()
{
    const OpenLink link{GetPosition(), GetPosition()->IsPostBox()};
    SetLinkFromFlags(link, true, true);
}

CItem* CRcvItemsJob::InsertRecord(RecordFlags flags, CFlat& reply)
{
    Arrival arrival{flags, reply};
    if (!ReadArrival(arrival) || !arrival.item)
        return nullptr;

    CItem& position = *GetPosition();
    CItem* const previous = position.IsPostBox() ? nullptr : &position;
    CItem* const parent = previous ? previous->GetParentItem() : &position;
    // A known item that already has a loaded next sibling is refused, because the insertion would
    // overwrite that link and cut off the items behind it.
    if (!arrival.FitsUnder(parent, previous) || (arrival.known && arrival.known->GetNextItem())) {
        FailWithBox(kInvalidUnderText);
        return nullptr;
    }

    CItem& item = arrival.known ? *arrival.known : *arrival.item;
    const OpenLink link{&position, position.IsPostBox()};
    item.SetParent(parent);
    item.SetPrevSibling(previous);
    // The old link must be read before it is replaced below. When 25 goes between 20 and 30, it
    // first takes over 30, then 30 points back to it, and last 20 points to 25.
    item.SetNextSibling(link.Get());
    if (CItem* const next = item.GetNextItem())
        next->SetPrevSibling(&item);
    link.Set(&item);

    m_position = &item;
    if (arrival.known) {
        MergeIntoKnown(arrival);
    } else {
        item.SetFirstChild(DroppedIf(flags.Has(RecordFlag::HasChildren)));
        // Only the ownership moves to the cache, so `item` still refers to the same object
        // afterwards.
        GetVosk()->GetCache()->Insert(std::move(arrival.item));
    }
    // NODE_DROPPED is kept, as unloaded items are known to follow. A loaded sibling stays as well,
    // while a null link becomes requested because further records may be inserted there.
    if (item.GetNextSibling() != NODE_DROPPED)
        SetLinkFromFlags({&item, kNextSibling}, true, true);
    item.UpdateDepth();
    return &item;
}

void CRcvItemsJob::OnItemReceived(CItem& item)
{
    const CItem* const parent = item.GetParentItem();
    auto* const section = parent && parent->IsPostBox() ? dynamic_cast<CSection*>(parent->GetParentItem()) : nullptr;
    if (section && item.HasNewState()) {
        // Counts the item together with its children: a count of 5 becomes 9 when an item with
        // three children arrives. An unknown child count is taken as 0.
        section->SetNewItemCount(section->GetNewItemCount() + item.GetChildCount().value_or(0) + 1);
        section->SetRequestState(SectionRequestState::ItemsReceived);
    }
    GetVosk()->InvalidateBusyWindows();
}

void CRcvItemsJob::RefreshAfterReceive(CItem& item)
{
    CVosk& vosk = *GetVosk();
    CSection* const section = FindSection(item);
    // Held weakly, since the notification below may remove the container before its state is
    // refreshed.
    WeakRef<CItem> container;
    if (item.IsPostBox() ? item.GetFirstChild().IsNull() : MayEndNewItems(item))
        container = item.IsPostBox() ? &item : FindContainer(item);

    if (section && section->HasRequestState(SectionRequestState::ItemsReceived)) {
        // Cleared before the notification, so the section is reported once for the items received
        // so far.
        section->SetRequestState(SectionRequestState::ItemsReceived, false);
        if (vosk.IsNewOnly())
            vosk.NotifyItemChanged(*section, ItemChange::SectionCountsChanged);
    }
    if (container)
        RefreshNewState(vosk, *container);
}

void CRcvItemsJob::Finish(CItem* last)
{
    // What the server promised but did not get round to can be asked for again.
    SettleOpenLinks(NODE_DROPPED);

    // The refresh notifies others and may end the job, so the end is reported only if the job
    // still exists.
    const WeakRef<CRcvItemsJob> self = this;
    if (last)
        RefreshAfterReceive(*last);
    if (!self)
        return;
    TraceProtocol("i-RcvItems %d: EOJ", GetId());
    EndStream(true);
}

void CRcvItemsJob::SettleOpenLinks(NodeLink value)
{
    // The list is emptied before the loop, so a later call finds nothing to settle. Links that
    // have been filled or changed in the meantime are left alone.
    for (const OpenLink& link : std::exchange(m_openLinks, {})) {
        if (link.Get() == NODE_REQUESTED)
            link.Set(value);
    }
}

void CRcvItemsJob::FailWithBox(uint16_t messageId)
{
    // The job ends before the box is shown. After this call only the parameter is used, because
    // the members may be gone.
    EndStream(false);
    ShowErrorBoxID(messageId);
}

void CRcvItemsJob::FailAndClose(uint16_t messageId)
{
    // Closing the connection may delete its jobs, this one included.
    const WeakRef<CRcvItemsJob> self = this;
    GetConnection().CloseOnError(messageId);
    if (self)
        EndStream(false);
}
