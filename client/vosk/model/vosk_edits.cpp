#include "client/vosk/model/file_items.h"
#include "client/vosk/model/item_deletion.h"
#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/pending_ids.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>

namespace {

constexpr uint16_t kDeleteSectionCaption = 33;
constexpr uint16_t kItemIsLocked = 1035;
constexpr uint16_t kOnlyRootSection = 1036;

const CStringTable kStrings{
    {kDeleteSectionCaption, "Delete Section"},
    {kItemIsLocked, "Vantrell internal error: an item to be deleted is locked."},
    {kOnlyRootSection, "You cannot delete the only root-level section in a vosk."},
};

bool SortsBefore(const CItem& a, const CItem& b)
{
    return std::pair(a.GetType(), a.GetId()) < std::pair(b.GetType(), b.GetId());
}

/// Asks for every loaded item below `top` before any is discarded, so that a refusal leaves them all.
bool ReleaseDescendants(CVosk& vosk, const CItem& top)
{
    std::vector<WeakRef<CItem>> descendants;
    CDescendantIterator walk(top);
    while (CItem* item = walk.Next())
        descendants.emplace_back(item);

    const auto isLocked = [](const WeakRef<CItem>& item) { return item && item->IsLocked(); };
    return std::ranges::none_of(descendants, [&](const WeakRef<CItem>& item) {
        if (isLocked(item))
            vosk.ReleaseNode(*item);
        return isLocked(item);
    });
}

/// Marks the end of a list as the place of a new item, unless that end is not loaded.
NodeLink ReserveEndOfList(CItem& first)
{
    CItem* last = &first;
    while (last->GetNextItem())
        last = last->GetNextItem();
    if (last->GetNextSibling().IsMarker())
        return NODE_UNKNOWN;

    last->SetNextSibling(NODE_REQUESTED);
    last->UpdateDepth();
    return last;
}

std::unique_ptr<CMark> MakeMark(const COutlineItem& item, TrackLevel level, const CSection* section)
{
    auto mark = std::make_unique<CMark>(item);
    mark->SetLoaded();
    mark->SetLevel(level);
    mark->SetReferenceText(item.GetHeadlineText());
    if (VT_ASSERT(section)) {
        mark->SetContainerId(section->GetId());
        mark->SetLocationText(section->GetHeadlineText());
    }
    return mark;
}

/// Marks and FYIs have no place in the tree.
void PostTrackEntry(CClientConnection& connection, std::unique_ptr<CMarkBase> entry)
{
    AddRequest request;
    request.item = std::move(entry);
    connection.AddItem(std::move(request));
}

using SendDeletion = std::function<void(std::unique_ptr<DeletedItem>)>;

std::optional<DeletedItem::PostBox> DescribePostBox(const CItem& section)
{
    const auto* const postBox = dynamic_cast<const CPostBox*>(section.GetFirstChildItem());
    if (section.GetType() != ItemType::Section || !postBox)
        return std::nullopt;
    return DeletedItem::PostBox{postBox->GetDiscussionCount(), !postBox->GetFirstChild().IsNull(),
                                !postBox->GetNextSibling().IsNull()};
}

/// Takes the item out of the tree and out of the counts above it, and then `send` tells the server, whose answer may
/// keep the item after all.
bool RemoveAndSend(CVosk& vosk, CItem& item, const SendDeletion& send)
{
    if (!vosk.CanDeleteSection(item))
        return false;

    auto deleted = std::make_unique<DeletedItem>();
    deleted->id = item.GetId();
    // An item known only by its id has no place in a list to go back to.
    deleted->parent = item.IsDetached() ? nullptr : item.GetParentItem();
    deleted->wasAtRootLevel = !item.IsDetached() && !item.GetParent();
    deleted->wasChildless = item.GetFirstChild().IsNull();
    deleted->handedIds = item.GetPendingIds();
    deleted->postBox = DescribePostBox(item);
    const bool wasDiscussionTop = item.IsDiscussionTop();
    // A section does not count its subsections.
    const CNodeRef parent = item.GetType() == ItemType::Section ? nullptr : item.GetParent();
    if (!item.IsDetached() && !(deleted->item = vosk.TakeItem(item)))
        return false;

    WeakRef<CItem> container;
    if (parent) {
        CItem* const counted = vosk.AddToChildCounts(*AsItem(parent), -1, true, &deleted->counted);
        container = wasDiscussionTop ? AsItem(parent) : counted;
    }
    // The server hears of the deletion before it hears what the deletion has left read.
    send(std::move(deleted));
    if (container && !vosk.IsClosing())
        RefreshNewState(vosk, *container);
    return true;
}

} // namespace

bool CVosk::AddItem(CItem* parent, std::unique_ptr<CItem> item, AddOptions options, RecipientList recipients,
                    WaitMode wait, AddMode mode, StatusSlot status)
{
    if (!VT_ASSERT(item))
        return false;
    item->SetLoaded();
    const ItemType type = item->GetType();
    const bool isMessage = item->IsMessage();

    AddRequest request;
    request.position = ReserveAddPosition(parent, *item, wait);
    request.item = std::move(item);
    request.options = options;
    request.recipients = std::move(recipients);
    request.mode = mode;
    request.status = status;
    if (parent) {
        request.parentId = parent->GetId();
        request.replyTo = FindDiscussionTop(*parent);
        if (const CSection* section = FindSection(*parent); section && options.HasAny(AddOption::TrackLevelMask))
            request.trackSectionId = section->GetId();
    }
    const bool isCounted = parent && type != ItemType::Section && type != ItemType::PostBox && !parent->IsDetached();

    JobId job = 0;
    {
        // The views that hear of the new counts must not evict the place.
        const CNodeRef heldParent = parent;
        const CNodeRef heldPosition = request.position.GetNode();
        if (isCounted)
            request.counted = CountAddedItem(*parent);
        job = isMessage ? m_connection->AddItemEx(std::move(request)) : m_connection->AddItem(std::move(request));
    }
    if (wait == WaitMode::NoWait)
        return true;
    WaitForJobResult(job, status);
    return status.Get() == 0;
}

NodeLink CVosk::ReserveAddPosition(CItem* parent, const CItem& item, WaitMode wait)
{
    const ItemType type = item.GetType();
    if (type == ItemType::User || type == ItemType::Group)
        return nullptr;
    if (!parent)
        return VT_ASSERT(GetRootItem()) ? ReserveEndOfList(*GetRootItem()) : NodeLink(NODE_UNKNOWN);

    // Folders do not go to the end of a list, but are sorted in when the reply has come, or else fetched.
    if (type == ItemType::Folder && m_connection->IsAutomation())
        return parent;
    if (parent->GetFirstChild().IsMarker())
        return NODE_UNKNOWN;
    if (type == ItemType::Folder) {
        if (wait == WaitMode::Wait)
            return parent;
        if (parent->GetFirstChild().IsNull())
            parent->SetFirstChild(NODE_UNKNOWN);
        return NODE_UNKNOWN;
    }

    if (CItem* first = parent->GetFirstChildItem())
        return ReserveEndOfList(*first);
    parent->SetFirstChild(NODE_REQUESTED);
    return parent;
}

CountedItems CVosk::CountAddedItem(CItem& parent)
{
    const CNodeRef section = FindSection(parent);
    CountedItems counted;
    AddToChildCounts(parent, 1, false, &counted);
    if (section)
        NotifyItemChanged(*AsItem(section), ItemChange::Repaint);
    return counted;
}

void CVosk::TakeBackAddedItem(const CountedItems& counted)
{
    const auto first = std::ranges::find_if(counted, [](const CountedItem& counted) { return counted.item.Get(); });
    const CNodeRef section = first == counted.end() ? nullptr : FindSection(*first->item);
    AddToCounts(counted, -1);
    if (section && !m_closing)
        NotifyItemChanged(*AsItem(section), ItemChange::Repaint);
}

void CVosk::AddToCounts(const CountedItems& counted, int delta)
{
    for (const auto& [item, serverCounts] : counted) {
        // Where the server has told its count since, that count holds.
        const bool isOurs = item && item->GetServerCounts() == serverCounts;
        const std::optional<uint16_t> count = isOurs ? item->GetChildCount() : std::nullopt;
        if (!count || m_closing)
            continue;
        item->SetChildCount(static_cast<uint16_t>(std::clamp(*count + delta, 0, UINT16_MAX)));
        NotifyItemChanged(*item, {ItemChange::Repaint, ItemChange::RepaintErased});
    }
}

CItem* CVosk::AddToChildCounts(CItem& item, int delta, bool markNew, CountedItems* changed)
{
    CNodeRef first;
    for (CNodeRef node = &item; node; node = node->GetParent()) {
        CItem& counted = *AsItem(node);
        const std::optional<uint16_t> count = counted.GetChildCount();
        if (!count)
            continue;

        counted.SetChildCount(static_cast<uint16_t>(std::clamp(*count + delta, 0, UINT16_MAX)));
        if (changed)
            changed->push_back({&counted, counted.GetServerCounts()});
        if (markNew && delta > 0)
            counted.SetHasNewItems();
        NotifyItemChanged(counted, {ItemChange::Repaint, ItemChange::RepaintErased});
        if (!node || counted.GetType() == ItemType::Section)
            break;
        if (!first)
            first = node;
    }
    return AsItem(first);
}

CItem* CVosk::InsertItem(std::unique_ptr<CItem> item, CItem* parent)
{
    const CNodeRef heldParent = parent;
    if (!item || !parent || !PreparePlace(*item, *parent))
        return nullptr;
    LinkInOrder(*item, *parent);
    return static_cast<CItem*>(GetCache()->Insert(std::move(item)));
}

/// Does all the waiting that LinkInOrder would otherwise do with the tree half changed: loads the parent's children as
/// far as the item's place, and removes a copy of the item that came with them.
bool CVosk::PreparePlace(const CItem& item, CItem& parent)
{
    CNodeRef child = GetFirstChild(&parent);
    while (child && SortsBefore(*AsItem(child), item))
        child = GetNextSibling(child);
    if (m_closing)
        return false;

    CItem* follower = AsItem(child);
    child.Release();
    return !follower || follower == &item || follower->GetId() != item.GetId() || RemoveItem(*follower);
}

void CVosk::LinkInOrder(CItem& item, CItem& parent)
{
    CItem* previous = nullptr;
    NodeLink next = parent.GetFirstChild();
    while (next.IsLoaded() && SortsBefore(*static_cast<CItem*>(next.GetNode()), item)) {
        previous = static_cast<CItem*>(next.GetNode());
        next = previous->GetNextSibling();
    }

    item.SetParent(&parent);
    item.SetPrevSibling(previous);
    item.SetNextSibling(next);
    if (next.IsLoaded())
        next.GetNode()->SetPrevSibling(&item);
    if (previous)
        previous->SetNextSibling(&item);
    else
        parent.SetFirstChild(&item);
}

void CVosk::UnlinkItem(CItem& item)
{
    HandOverPendingIds(item);

    // Whatever was requested was to be linked behind this item, and will not come.
    const NodeLink next = item.GetNextSibling() == NODE_REQUESTED ? NODE_DROPPED : item.GetNextSibling();
    COutlineNode* previous = item.GetPrevSibling();
    COutlineNode* parent = item.GetParent();
    if (next.IsLoaded())
        next.GetNode()->SetPrevSibling(previous);
    if (previous)
        previous->SetNextSibling(next);
    else if (parent && parent->GetFirstChild() == &item)
        parent->SetFirstChild(next);
    else if (GetRootItem() == &item)
        SetRoot(next.GetNode());

    item.SetParent(nullptr);
    item.SetPrevSibling(nullptr);
    item.SetNextSibling(nullptr);
}

/// The root cannot be left as a marker. False when the item or the session did not outlast the fetch.
bool CVosk::LoadSuccessorOfRoot(CItem& item)
{
    if (GetRootItem() != &item)
        return true;
    const WeakRef<CItem> survivor = &item;
    GetNextSibling(&item);
    return survivor && !m_closing;
}

bool CVosk::RemoveItem(CItem& item)
{
    return TakeItem(item) != nullptr;
}

std::unique_ptr<CItem> CVosk::TakeItem(CItem& item)
{
    const WeakRef<CItem> survivor = &item;
    if (!LoadSuccessorOfRoot(item))
        return nullptr;
    ReleaseNode(item);
    const bool areDescendantsFree = survivor && ReleaseDescendants(*this, item);
    if (!survivor)
        return nullptr;

    const auto isHeld = [&] { return item.GetLockCount() > (GetRootItem() == &item ? 1 : 0); };
    if (!areDescendantsFree || isHeld() || !GetCache()->DiscardChildren(item) || isHeld()) {
        ShowErrorBoxID(kItemIsLocked);
        return nullptr;
    }
    UnlinkItem(item);
    return std::unique_ptr<CItem>(static_cast<CItem*>(GetCache()->Take(item).release()));
}

void CVosk::KeepDeletedItem(DeletedItem deleted)
{
    if (m_closing)
        return;
    AddToCounts(deleted.counted, 1);

    // A copy that a fetch has brought meanwhile stands in the item's place already. An item whose list has gone is
    // read with that list when it is shown.
    CItem* const parent = deleted.parent.Get();
    const bool hasList = deleted.wasAtRootLevel ? GetRootItem() != nullptr : parent && IsInTree(*parent);
    if (m_closing || !deleted.item || !hasList || FindCachedItem(deleted.id))
        return;
    const bool isSection = deleted.item->GetType() == ItemType::Section;
    LinkBack(deleted);
    // The rows from its place on are laid out again, which fetches them where they are not loaded. A job that gave up
    // its place in the list may have ended and taken the parent with it.
    if (CItem* const stillThere = deleted.parent.Get(); stillThere && !m_closing)
        NotifyItemChanged(*stillThere, ItemChange::ChildrenChanged);
    if (isSection && m_tileWindow && !m_closing)
        m_tileWindow->RefreshSections();
}

/// Whatever holds the items of the list (a view, a fetch that is under way, a window) keeps them where they are: the
/// item goes in between the loaded items that sort around it, as the server orders them. Where its place lies past what
/// is loaded, the list is read on from there when it is shown, and brings the item with it.
void CVosk::LinkBack(DeletedItem& deleted)
{
    CItem& item = *deleted.item;
    CItem* const parent = deleted.parent.Get();
    CItem* previous = nullptr;
    NodeLink next = parent ? parent->GetFirstChild() : NodeLink(GetRootItem());
    while (next.IsLoaded() && SortsBefore(*static_cast<CItem*>(next.GetNode()), item)) {
        previous = static_cast<CItem*>(next.GetNode());
        next = previous->GetNextSibling();
    }

    // The ids that a new-only list left out there stand for the items that follow it.
    CItem* const holder = previous ? previous : parent && parent->IsPostBox() ? parent : nullptr;
    if (next.IsMarker() || (holder && FindPendingId(*holder, item.GetId()) >= 0)) {
        // A posting that has reserved the place would be linked there without the item.
        if (next == NODE_REQUESTED && (previous || parent))
            ReadAgainAfter(previous ? *previous : *parent, !previous);
        return;
    }

    item.SetParent(parent);
    item.SetPrevSibling(previous);
    item.SetNextSibling(next);
    if (deleted.wasChildless && item.GetFirstChild() == NODE_DROPPED)
        item.SetFirstChild(nullptr);
    if (next.IsLoaded())
        next.GetNode()->SetPrevSibling(&item);
    if (previous)
        previous->SetNextSibling(&item);
    else if (parent)
        parent->SetFirstChild(&item);
    else
        SetRoot(&item);
    if (holder)
        TakeBackPendingIds(*holder, item, deleted.handedIds);
    GetCache()->Insert(std::move(deleted.item));
    GivePostBox(item, deleted);

    // Its neighbours may have stood in their parent's column while it was away.
    item.UpdateDepth();
    if (CItem* const follower = item.GetNextItem())
        follower->UpdateDepth();
    if (previous)
        previous->UpdateDepth();
}

/// The Personal section and its post box belong to the connection, and stay out of the cache.
bool CVosk::IsInTree(const CItem& item) const
{
    return !item.IsDetached() || &item == m_connection->GetPersonalSection() ||
           &item == m_connection->GetPersonalPostBox();
}

/// Pending ids are held by exactly one item, and those that followed the item follow it again.
void CVosk::TakeBackPendingIds(CItem& holder, CItem& item, const PendingIds& handed)
{
    if (handed.empty() || !item.CanHoldPendingIds() || !holder.CanHoldPendingIds())
        return;
    PendingIds kept;
    PendingIds taken;
    for (const ItemId id : holder.GetPendingIds())
        (std::ranges::find(handed, id) == handed.end() ? kept : taken).push_back(id);
    if (taken.empty())
        return;
    holder.SetPendingIds(std::move(kept));
    item.SetPendingIds(std::move(taken));
}

void CVosk::GivePostBox(CItem& section, const DeletedItem& deleted)
{
    if (!deleted.postBox || section.GetFirstChild().IsLoaded())
        return;
    const DeletedItem::PostBox& described = *deleted.postBox;
    auto made = std::make_unique<CPostBox>();
    CPostBox& postBox = *made;
    postBox.SetId(section.GetId() + 1);
    postBox.SetDiscussionCount(described.discussionCount);
    postBox.SetParent(&section);
    postBox.SetPrevSibling(nullptr);
    postBox.SetFirstChild(described.hasDiscussions ? NodeLink(NODE_DROPPED) : NodeLink(nullptr));
    postBox.SetNextSibling(described.hasSubsections ? NodeLink(NODE_DROPPED) : NodeLink(nullptr));
    section.SetFirstChild(&postBox);
    GetCache()->Insert(std::move(made));
}

/// The posting or fetch that was to link something behind `node`, or as its first child, gives that place up, and the
/// list from there is fetched again when it is shown.
void CVosk::ReadAgainAfter(CItem& node, bool children)
{
    const WeakRef<CItem> alive = &node;
    m_connection->RelinquishNode(node);
    if (!alive || m_closing)
        return;
    if (children && node.GetFirstChild().IsNull())
        node.SetFirstChild(NODE_DROPPED);
    else if (!children && node.GetNextSibling().IsNull())
        node.SetNextSibling(NODE_DROPPED);
}

void CVosk::ReadChildrenAgain(CItem& item, ItemChanges changes, ItemChanges afterwards)
{
    const WeakRef<CItem> alive = &item;
    NotifyItemChanged(item, changes);
    if (!alive || m_closing)
        return;
    if (!GetCache()->DiscardChildren(item) && alive && !m_closing) {
        GetCache()->RetryWhenLetGo(item, [vosk = WeakRef<CVosk>(this), alive, changes, afterwards] {
            if (vosk && alive && !vosk->IsClosing())
                vosk->ReadChildrenAgain(*alive, changes, afterwards);
        });
    }
    if (alive && !m_closing && !afterwards.IsEmpty())
        NotifyItemChanged(item, afterwards);
}

void CVosk::MoveItem(CItem& item, CItem& newParent)
{
    const CNodeRef heldItem = &item;
    const CNodeRef heldParent = &newParent;
    if (!VT_ASSERT(!IsAtOrBelow(newParent, item)) || !LoadSuccessorOfRoot(item) || !PreparePlace(item, newParent))
        return;

    NotifyItemChanged(item, ItemChange::Removing);
    if (!heldItem || !heldParent)
        return;
    if (item.GetNextSibling() == NODE_REQUESTED)
        m_connection->RelinquishNode(item);
    UnlinkItem(item);
    LinkInOrder(item, newParent);

    if (auto* moved = dynamic_cast<COutlineItem*>(&item))
        moved->RecomputeDepths();
    // A neighbour may have been an only child until now.
    item.UpdateDepth();
    if (CItem* next = item.GetNextItem())
        next->UpdateDepth();

    NotifyItemChanged(newParent, ItemChange::ChildrenChanged);
    if (heldParent && m_tileWindow)
        m_tileWindow->RefreshSections();
}

bool CVosk::CanDeleteSection(const CItem& section)
{
    if (GetRootItem() != &section || !section.GetNextSibling().IsNull())
        return true;
    ShowErrorBoxID(kOnlyRootSection, kDeleteSectionCaption);
    return false;
}

bool CVosk::DeleteItem(CItem& item, RemovalKind kind)
{
    VT_ASSERT(item.GetType() != ItemType::User);
    return LoadSuccessorOfRoot(item) && RemoveAndSend(*this, item, [&](std::unique_ptr<DeletedItem> deleted) {
               const ItemId id = deleted->id;
               m_connection->DeleteItem(id, kind, std::move(deleted));
           });
}

bool DeleteItemAndWait(CVosk& vosk, CItem& item)
{
    const CModalWait wait(vosk);
    bool deleted = false;
    const auto send = [&](std::unique_ptr<DeletedItem> taken) {
        const ItemId id = taken->id;
        CClientConnection& connection = vosk.GetConnection();
        CJob* const job = connection.FindJob(connection.DeleteItem(id, RemovalKind::Delete, std::move(taken)));
        deleted = job && job->Wait();
    };

    if (item.GetType() == ItemType::User) {
        auto user = std::make_unique<DeletedItem>();
        user->id = item.GetId();
        send(std::move(user));
        return deleted;
    }
    const WeakRef<CItem> survivor = &item;
    if (vosk.GetRootItem() == &item)
        vosk.GetNextSibling(&item);
    if (survivor && !vosk.IsClosing())
        RemoveAndSend(vosk, item, send);
    return deleted;
}

void CVosk::SendTrackLevel(ItemId itemId, TrackLevel level)
{
    // The Track list follows a removal only once the server has confirmed it.
    if (level == TrackLevel::None) {
        m_connection->RemoveTrackLevel(itemId);
        return;
    }
    m_connection->SetTrackLevel(itemId, TrackLevelToMarkFlags(level).GetBits());
    m_trackList->SetMarkLevel(itemId, level);
}

void CVosk::ShowTrackLevel(COutlineItem& item, TrackLevel level)
{
    item.SetTrackLevel(level);
    NotifyItemChanged(item, ItemChange::RepaintErased);
}

void CVosk::SetTrackLevel(CMarkBase& mark, TrackLevel level)
{
    VT_ASSERT(mark.GetTrackLevel() != TrackLevel::None);
    const ItemId itemId = mark.GetReferredId();
    SendTrackLevel(itemId, level);
    if (auto* item = dynamic_cast<COutlineItem*>(FindCachedItem(itemId)))
        ShowTrackLevel(*item, level);
}

void CVosk::TrackItem(COutlineItem& item, TrackLevel level)
{
    if (item.GetTrackLevel() != TrackLevel::None)
        SendTrackLevel(item.GetId(), level);
    else if (level != TrackLevel::None)
        PostTrackEntry(*m_connection, MakeMark(item, level, FindSection(item)));
    ShowTrackLevel(item, level);
}

void CVosk::TrackItem(COutlineItem& item, TrackLevel level, ItemId sectionId)
{
    auto mark = MakeMark(item, level, dynamic_cast<const CSection*>(FindCachedItem(sectionId)));
    // The server does not send this mark, but numbers it by a fixed rule.
    mark->SetId(item.GetId() + (item.IsPrivate() ? 2 : 1));
    m_trackList->AddMark(std::move(mark));
}

void CVosk::SendFyi(CItem& item, const RecipientList& recipients, std::string comment)
{
    auto fyi = std::make_unique<CFyi>(item, recipients);
    fyi->SetComment(std::move(comment));
    PostTrackEntry(*m_connection, std::move(fyi));

    CItem* top = GetTopLevelItem(item);
    if (!top || !top->IsPrivate())
        return;
    top->ClearLoaded();
    if (FetchItem(*top))
        NotifyItemChanged(*top, ItemChange::ContentChanged);
}

bool CVosk::LockFile(CFileDocument& document)
{
    const CNodeRef held = &document;
    const StatusSlot status;
    WaitForJobResult(m_connection->LockFile(document, status), status);
    if (status.Get() != 0 || !held)
        return false;
    document.SetLockOwner(m_connection->GetOwnUser());
    return true;
}

bool CVosk::UnlockFile(CFileDocument& document)
{
    const CNodeRef held = &document;
    const StatusSlot status;
    WaitForJobResult(m_connection->UnlockFile(document, status), status);
    if (status.Get() != 0 || !held)
        return false;
    document.SetLockOwner(nullptr);
    NotifyItemChanged(document, ItemChange::RepaintErased);
    return true;
}
