/*
 * Brings the loaded tree of a section up to date with what the server reports, either as one event
 * (OnEvent) or as a list of operations (OnListUpdate). The fields are read first; Begin then turns
 * away a message that was cut short and finds the post box that the later steps use. Counts and
 * new marks are adjusted in place, while missing rows are marked incomplete, refetched or fetched
 * by their pending ids. Telling the views or fetching may wait and delete items meanwhile, so weak
 * references hold them and IsLive is asked again after such steps.
 */
#include "client/vosk/protocol/section_update.h"

#include "client/base/base_app.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/held_item.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/pending_ids.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"

namespace {

// The values are the bytes of the message, so the gaps must stay. A byte that is none of them
// falls through the switch in OnEvent and is reported.
enum class EventKind : uint8_t {
    ItemDeleted = 0,
    ItemAdded = 1,
    DiscussionChanged = 2,
    ItemDropped = 4,
    DocumentLocked = 7,
    DocumentChanged = 8,
    DocumentUnlocked = 9,
    ContentChanged = 10,
};

// Also message bytes. The first two operations carry a child count and server flags, the other two
// do not, and ReadListEntries must match that.
enum class ListOperation : uint8_t {
    DeletedBelow = 0,
    AddedBelow = 1,
    Removed = 4,
    RefetchAll = 5,
};

constexpr ItemChanges kRowsAdded = {ItemChange::Added, ItemChange::CountsChangedBelow};

/// For whoever tests a server: shown only with the `assertbox` setting.
void ReportInconsistency(std::string_view text)
{
    if (IsAssertBoxOn())
        MessageBox(nullptr, text, kProductName, MB_SYSTEMMODAL);
}

bool LiesInPostBox(const CItem& item)
{
    return item.GetParentItem() && item.GetParentItem()->IsPostBox();
}

/// Searches `first`, its later siblings and all that is loaded below them.
CItem* FindLoadedDescendant(CItem& first, ItemId id)
{
    // Each entry is the head of a list of siblings still to be searched. It is null for an item
    // without loaded children, and the inner loop then ends at once.
    std::vector<CItem*> lists{&first};
    while (!lists.empty()) {
        CItem* item = lists.back();
        lists.pop_back();
        for (; item; item = item->GetNextItem()) {
            if (item->GetId() == id)
                return item;
            lists.push_back(item->GetFirstChildItem());
        }
    }
    return nullptr;
}

} // namespace

struct CSectionUpdate::ListEntry {
    ListOperation operation;
    ItemId itemId;
    /// The item's own id when it is a discussion that was added.
    ItemId secondId;
    uint16_t childCount = 0;
    ServerFlags flags = {};
};

CSectionUpdate::CSectionUpdate(CVosk& vosk, CSection& section, std::function<CItem*()> getContextItem)
    : m_vosk(&vosk), m_section(&section), m_getContextItem(std::move(getContextItem))
{
}

/// Called when the message has been read. False when it is not to be applied.
bool CSectionUpdate::Begin(const CFlat& message)
{
    if (message.HasFailed())
        return false;
    // Found anew for each message. Without it IsLive is false, so a section that has no post box
    // takes no updates.
    m_postBox = m_vosk->GetPostBox(m_section.Get()).As<CPostBox>();
    return IsLive();
}

bool CSectionUpdate::BeginEvent(const CFlat& message)
{
    if (!Begin(message))
        return false;
    m_section->SetRequestState(SectionRequestState::NewItemsAnnounced, false);
    return true;
}

/// To be asked after whatever may have waited, which telling the views may.
bool CSectionUpdate::IsLive() const
{
    return m_vosk && !m_vosk->IsClosing() && m_section && m_postBox;
}

void CSectionUpdate::Notify(CItem& item, ItemChanges changes) const
{
    m_vosk->NotifyItemChanged(item, changes);
}

/// Null when the item is not loaded, or is nothing that a section's discussions could hold.
CItem* CSectionUpdate::FindPosting(ItemId id) const
{
    CItem* const item = FindLoadedItem(*m_vosk, id);
    return item && HoldsFromServer(item->GetType() != ItemType::Section, "a section where a posting belongs") ? item
                                                                                                              : nullptr;
}

CFileDocument* CSectionUpdate::FindDocument(ItemId id) const
{
    CItem* const item = FindLoadedItem(*m_vosk, id);
    return item && HoldsFromServer(item->GetType() == ItemType::FileDocument, "a document that is none")
               ? static_cast<CFileDocument*>(item)
               : nullptr;
}

void CSectionUpdate::OnEvent(CFlat& message)
{
    const auto kind = static_cast<EventKind>(message.ReadU8());
    switch (kind) {
    case EventKind::ItemDeleted:
    case EventKind::ItemDropped:
    case EventKind::ItemAdded:
    case EventKind::DiscussionChanged: {
        const ItemPath path{message.ReadU32(), message.ReadU32(), message.ReadU32()};
        // Just an added item comes with its type, so the byte must not be read for the other
        // kinds.
        const auto type = static_cast<ItemType>(kind == EventKind::ItemAdded ? message.ReadU8() : 0);
        if (!BeginEvent(message))
            return;
        if (kind == EventKind::ItemAdded)
            return OnItemAdded(path, type);
        return kind == EventKind::DiscussionChanged ? OnDiscussionChanged(path.topId) : OnItemRemoved(path);
    }
    case EventKind::DocumentLocked:
        return OnDocumentLocked(message);
    case EventKind::DocumentChanged:
        return OnDocumentChanged(message);
    case EventKind::DocumentUnlocked:
    case EventKind::ContentChanged: {
        const ItemId id = message.ReadU32();
        if (!BeginEvent(message))
            return;
        return kind == EventKind::ContentChanged ? OnContentChanged(id) : SetLockOwner(id, nullptr);
    }
    }
    HoldsFromServer(false, "an update event of an unknown kind");
}

void CSectionUpdate::OnItemRemoved(const ItemPath& path)
{
    const WeakRef<CItem> item = FindPosting(path.itemId);
    // Loaded but turned down by FindPosting, so it is a section, and nothing here may remove it.
    if (!item && FindLoadedItem(*m_vosk, path.itemId))
        return;

    // An item that is not loaded still has to come off the counts above it, as long as its parent
    // or at least its discussion is loaded.
    CItem* holder = FindPosting(path.parentId);
    if (!holder)
        holder = FindPosting(path.topId);
    WeakRef<CItem> counted = holder ? m_vosk->AddToChildCounts(*holder, -1, false) : nullptr;
    // The item is about to go, so the state is refreshed from the one above it. A list update for
    // discussion 40 passes 40 as all three ids: the holder is then the discussion itself, and if
    // that is also what was counted, the post box takes its place.
    if (item && counted == item.Get())
        counted = item->GetParentItem();

    // Asked again before each step, since the one before may have deleted the item.
    if (item)
        Notify(*item, ItemChange::Removing);
    // What the server no longer has cannot be kept for a window, whose work goes on without it. What still stands in
    // the way then is the program's own, and reported as such.
    if (item)
        CHeldItem::LetGoOfRemoved(*item);
    if (item)
        m_vosk->RemoveItem(*item);
    if (IsLive() && counted &&
        HoldsFromServer(counted->IsDiscussionTop() || counted->IsPostBox(), "a removal counted in no discussion"))
        RefreshNewState(*m_vosk, *counted);
}

void CSectionUpdate::OnItemAdded(const ItemPath& path, ItemType type)
{
    if (path.itemId == path.topId)
        return OnDiscussionAdded(path.itemId, type);

    const WeakRef<CItem> top = FindPosting(path.topId);
    if (top)
        m_vosk->AddToChildCounts(*top, 1, true);
    else
        m_section->SetHasNewItems();
    if (IsLive())
        Notify(*m_section, ItemChange::Repaint);
    if (!IsLive())
        return;

    // There are three ways to let the new item appear: fetch a discussion that is known by its id
    // alone, refetch a folder itself, or mark the parent's children as incomplete. If the parent
    // is not loaded either, there is no list to mark and the raised count is all that changes.
    if (!top) {
        AddNewItemById(path.topId);
    } else if (top->GetType() == ItemType::Folder) {
        RefetchItemInView(*top);
    } else if (CItem* const parent = FindLoadedDescendant(*top, path.parentId)) {
        MarkChildrenIncomplete(*parent);
        Notify(*top, kRowsAdded);
    }
}

void CSectionUpdate::OnDiscussionAdded(ItemId id, ItemType type)
{
    m_postBox->SetDiscussionCount(m_postBox->GetDiscussionCount() + 1);
    m_section->SetHasNewItems();
    Notify(*m_section, ItemChange::Repaint);
    if (type != ItemType::Bulletin && type != ItemType::Folder && type != ItemType::Subject)
        ReportInconsistency(Format("Internal error in dyn, item = %lx, type = %d", id, type));
    if (!IsLive())
        return;

    // With no discussion to stand in front of, the new one belongs at the end, and it is enough to
    // mark the list incomplete.
    if (CItem* const displaced = FindDisplacedDiscussion(id, type))
        RefetchItemInView(*displaced);
    else
        MarkDiscussionsIncomplete();
}

/// The first loaded discussion that comes after the new one, unless that belongs at the end. An old discussion can be
/// new to the Personal section, when the user is made a participant.
CItem* CSectionUpdate::FindDisplacedDiscussion(ItemId id, ItemType type) const
{
    const bool sortsByType = type == ItemType::Bulletin || type == ItemType::Folder;
    // A subject in any section but the Personal one goes to the end, so there is no search.
    if (!sortsByType && !(m_postBox == m_vosk->GetConnection().GetPersonalPostBox()))
        return nullptr;

    for (CItem* item = m_postBox->GetFirstChildItem(); item; item = item->GetNextItem()) {
        // Pending ids count as well, the last being taken as the highest. For a new id 50, a
        // discussion 40 with pending ids 45 and 60 is the one returned, since 60 reaches 50
        // although 40 does not. The check that there are any must come before back().
        const bool reachesId = item->GetId() >= id || (item->HasPendingIds() && item->GetPendingIds().back() >= id);
        // By type, this is the first discussion whose type has a higher value, so the result
        // depends on the order of ItemType's values.
        if (sortsByType ? item->GetType() > type : reachesId)
            return item;
    }
    return nullptr;
}

void CSectionUpdate::OnDiscussionChanged(ItemId topId)
{
    if (CItem* const top = FindPosting(topId))
        DiscardChildrenAfter(*top, ItemChange::Added);
}

void CSectionUpdate::OnDocumentLocked(CFlat& message)
{
    const ItemId documentId = message.ReadU32();
    const ItemId userId = message.ReadU32();
    CUserCache& users = m_vosk->GetConnection().GetUserCache();
    UserRef owner = users.Lookup(userId);
    if (!owner) {
        const auto flags = RecordFlags::FromBits(message.ReadU16());
        const auto type = static_cast<ItemType>(message.ReadU8());
        if (message.HasFailed() || !HoldsFromServer(type == ItemType::User, "a lock owner that is no user"))
            return;
        owner = std::make_shared<CUser>();
        Unflatten(*owner, message, flags, &users);
        // A record that was cut short is not cached, and BeginEvent then refuses the message. A
        // whole one is kept even if the section is gone.
        if (!message.HasFailed())
            users.Add(owner);
    }
    if (BeginEvent(message))
        SetLockOwner(documentId, owner);
}

void CSectionUpdate::OnDocumentChanged(CFlat& message)
{
    const auto flags = RecordFlags::FromBits(message.ReadU16()) | RecordFlag::KeepServerFlags;
    const size_t recordStart = message.GetReadBase();
    const auto type = static_cast<ItemType>(message.ReadU8());
    if (message.HasFailed() || !HoldsFromServer(type == ItemType::FileDocument, "a changed document that is none"))
        return;
    // The first reading goes into a throwaway document, to learn the id and to see that the record
    // is whole before the loaded document is touched. It gets no user cache, as nothing of it but
    // the id is used.
    CFileDocument changed;
    Unflatten(changed, message, flags, nullptr);
    if (!BeginEvent(message))
        return;

    const WeakRef<CFileDocument> document = FindDocument(changed.GetId());
    // Back in front of the type byte, not behind it, where the first reading began.
    message.SeekRead(recordStart);
    if (document && ReadRecordInto(*document, message, flags, m_vosk->GetConnection()))
        Notify(*document, ItemChange::RepaintErased);
}

void CSectionUpdate::SetLockOwner(ItemId documentId, UserRef owner)
{
    if (CFileDocument* const document = FindDocument(documentId)) {
        document->SetLockOwner(std::move(owner));
        Notify(*document, ItemChange::RepaintErased);
    }
}

void CSectionUpdate::OnContentChanged(ItemId id)
{
    // Not FindPosting, because a section is accepted here too.
    if (CItem* const item = FindLoadedItem(*m_vosk, id)) {
        item->ClearLoaded();
        Notify(*item, ItemChange::ContentChanged);
    }
}

void CSectionUpdate::OnListUpdate(CFlat& message, int count)
{
    const uint16_t childCount = message.ReadU16();
    const auto flags = ServerFlags::FromBits(message.ReadU8());
    // Read to the end before the first is applied, so a message that is cut short changes nothing.
    const std::vector<ListEntry> entries = ReadListEntries(message, count);
    if (!Begin(message))
        return;

    m_section->ApplyServerFlags(childCount, flags);
    for (const ListEntry& entry : entries) {
        if (IsLive())
            ApplyListEntry(entry);
    }
}

std::vector<CSectionUpdate::ListEntry> CSectionUpdate::ReadListEntries(CFlat& message, int count)
{
    std::vector<ListEntry> entries;
    for (int i = 0; i < count && !message.HasFailed(); ++i) {
        ListEntry entry{static_cast<ListOperation>(message.ReadU8()), message.ReadU32(), message.ReadU32()};
        if (entry.operation == ListOperation::DeletedBelow || entry.operation == ListOperation::AddedBelow) {
            entry.childCount = message.ReadU16();
            entry.flags = ServerFlags::FromBits(message.ReadU8());
        }
        entries.push_back(entry);
        // Nothing behind this entry is read, whatever the count says.
        if (entry.operation == ListOperation::RefetchAll)
            break;
    }
    return entries;
}

void CSectionUpdate::ApplyListEntry(const ListEntry& entry)
{
    switch (entry.operation) {
    case ListOperation::DeletedBelow:
        if (CItem* const item = FindPosting(entry.itemId))
            OnItemsDeletedBelow(*item, entry);
        return;
    case ListOperation::AddedBelow:
        if (CItem* const item = FindPosting(entry.itemId))
            return OnItemsAddedBelow(*item, entry);
        // The item is not loaded. With both ids equal it is a new discussion, so the list is
        // marked; otherwise its id is looked for among the pending ones.
        return entry.itemId == entry.secondId ? MarkDiscussionsIncomplete() : AddNewItemById(entry.itemId);
    case ListOperation::Removed:
        return OnItemRemoved({entry.itemId, entry.itemId, entry.itemId});
    case ListOperation::RefetchAll:
        return RefetchContextChildren();
    }
    HoldsFromServer(false, "a list update of an unknown kind");
}

void CSectionUpdate::OnItemsDeletedBelow(CItem& item, const ListEntry& entry)
{
    item.ApplyServerFlags(entry.childCount, entry.flags);
    if (LiesInPostBox(item))
        DiscardChildrenAfter(item, ItemChange::Added);
    else
        ReportInconsistency(Format("Diagnostic CDynUpdateJob::updateList TT_DEL, item = %lx", item.GetId()));
}

void CSectionUpdate::OnItemsAddedBelow(CItem& item, const ListEntry& entry)
{
    item.ApplyServerFlags(entry.childCount, entry.flags);
    // A link that says there are no children is no longer true once something was added below, so
    // it is reset before the children are read again.
    if (item.GetFirstChild().IsNull())
        item.SetFirstChildState(NODE_UNKNOWN);
    DiscardChildrenAfter(item, kRowsAdded);
}

void CSectionUpdate::MarkDiscussionsIncomplete()
{
    MarkChildrenIncomplete(*m_postBox);
    Notify(*m_postBox, ItemChange::PostBoxListChanged);
}

void CSectionUpdate::RefetchItemInView(CItem& item)
{
    if (!HoldsFromServer(LiesInPostBox(item), "a discussion outside the post box"))
        return;

    const WeakRef<CItem> alive = &item;
    // For the first discussion the views are told through the post box, with a begin and an end
    // around the drop. For a later one, the item's own notice before the drop is enough.
    const WeakRef<CItem> emptiedPostBox = item.GetPrevItem() ? nullptr : item.GetParentItem();
    if (emptiedPostBox)
        Notify(*emptiedPostBox, ItemChange::RefetchBegins);
    else
        Notify(item, ItemChange::ChildrenChanged);
    if (alive)
        m_vosk->GetConnection().DropItem(item);
    if (IsLive() && emptiedPostBox)
        Notify(*emptiedPostBox, ItemChange::RefetchEnds);
}

void CSectionUpdate::RefetchContextChildren()
{
    if (CItem* const context = m_getContextItem())
        m_vosk->ReadChildrenAgain(*context, ItemChange::RefetchBegins, ItemChange::RefetchEnds);
}

void CSectionUpdate::DiscardChildrenAfter(CItem& item, ItemChanges changes)
{
    m_vosk->ReadChildrenAgain(item, changes);
}

/// Something new lies in a discussion that a new-only list left out.
void CSectionUpdate::AddNewItemById(ItemId id)
{
    // The post box itself can hold pending ids, so the walk starts there and goes on to its
    // discussions. It ends at the first match, and an id found nowhere changes nothing.
    CItem* holder = m_postBox.Get();
    for (; holder; holder = holder->IsPostBox() ? holder->GetFirstChildItem() : holder->GetNextItem()) {
        if (const int index = FindPendingId(*holder, id); index >= 0)
            return InsertNewChildOrRefetch(*holder, index);
    }
}

void CSectionUpdate::InsertNewChildOrRefetch(CItem& holder, int index)
{
    const WeakRef<CItem> alive = &holder;
    if (!FetchPendingItems(holder, index, WaitMode::Wait, *m_vosk) || !alive)
        return;

    // In a post box the fetched discussion becomes the first child, and the views are told about
    // that one; elsewhere they are told about the holder.
    if (!holder.IsPostBox())
        Notify(holder, kRowsAdded);
    else if (HoldsFromServer(holder.GetFirstChildItem() != nullptr, "a fetched discussion that did not come"))
        Notify(*holder.GetFirstChildItem(), kRowsAdded | ItemChange::ArrivedInFront);
}
