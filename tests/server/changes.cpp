/*
 * Applies a change to the test server's store and turns it into messages for the other logged-in
 * clients that can see the item. ForEachReader picks the clients and builds a view for each,
 * StartEvent and StartEventAt lay out the event, and SendEvent delivers it as a reply to a
 * subscription or as a notification. Its result steers FlagSections and FlagMarks, which tell a
 * client about additions beyond the lists it follows. The readers are found by looking the item up
 * in the store, so an addition is announced after it is stored and a removal before it is carried
 * out.
 */
#include "tests/server/changes.h"

#include "platform/core/clock.h"
#include "tests/server/peer.h"
#include "tests/server/server.h"

namespace {

// StartEvent sends the value as one byte, so these numbers are part of the protocol and must not
// be renumbered. The 5 that is missing here is kRefetchList.
enum class Event : uint8_t {
    Removed = 0,
    Added = 1,
    Locked = 7,
    DocumentChanged = 8,
    Unlocked = 9,
    ContentChanged = 10,
};

/// Where a list update has the number of its entries.
constexpr uint8_t kOneEvent = 0;
constexpr uint8_t kRefetchList = 5;

CFlat StartEvent(Event event)
{
    return CFlat().WriteU8(kOneEvent).WriteU8(static_cast<uint8_t>(event));
}

// An Added event thus starts with the bytes 0 and 1, followed by the three ids. The view must have
// a top-level item for `item`, which ForEachReader has checked.
CFlat StartEventAt(Event event, const CUserView& view, const StoredItem& item)
{
    return StartEvent(event)
        .WriteU32(view.GetTopLevelItem(item)->id)
        .WriteU32(view.GetParent(item)->id)
        .WriteU32(item.id);
}

/// False when the client does not follow the item's section.
bool SendEvent(CPeer& peer, const CUserView& view, const StoredItem& item, const CFlat& event)
{
    const Id section = view.GetSection(item)->id;
    CPeer::Subscriptions& subscriptions = peer.GetSubscriptions();
    bool followed = false;
    // A client may follow one section under several jobs, and each of them needs its own reply, so
    // the loop does not stop at the first match.
    for (const auto& [job, followedSection] : subscriptions.sections) {
        if (followedSection == section) {
            peer.Reply(Code::Subscribe, job, event);
            followed = true;
        }
    }
    if (followed)
        return true;
    // The personal section counts as followed even without a subscription, so FlagSections sends
    // no NewInSection for it.
    if (section == view.GetAccount().personalSection) {
        peer.Notify(Code::PersonalUpdate, event);
        return true;
    }
    subscriptions.stale.insert(section);
    return false;
}

void FlagSections(CPeer& peer, const CUserView& view, const StoredItem& item, bool followed)
{
    const StoredItem* section = view.GetSection(item);
    if (!followed)
        peer.Notify(Code::NewInSection, CFlat().WriteU32(section->id));
    // Runs for followed sections too. For a section C inside B inside A, B is reported first and
    // then A.
    while ((section = view.GetParent(*section)))
        peer.Notify(Code::NewInSubsection, CFlat().WriteU32(section->id));
}

/// A client that does not follow the section also learns which of its lists has grown.
void FlagMarks(CPeer& peer, const CUserView& view, const StoredItem& item, bool followed)
{
    const StoredItem* parent = view.GetParent(item);
    const StoredItem* section = view.GetSection(item);
    // The walk ends with the section itself, so a mark on a section further up gets no notice.
    for (const StoredItem* above = parent; above; above = above == section ? nullptr : view.GetParent(*above)) {
        if (const StoredItem* mark = view.GetAccount().FindMarkOn(above->id)) {
            CFlat notice = CFlat().WriteU32(mark->id).WriteU8(static_cast<uint8_t>(Kind::Mark));
            peer.Notify(Code::TagUpdate, notice.WriteU32(followed ? kNoId : parent->id));
        }
    }
}

} // namespace

// Opens with 1, where StartEvent writes kOneEvent, and then carries the section's count and news
// before the entry itself.
CFlat MakeRefetchUpdate(const CUserView& view, const StoredItem& section)
{
    CFlat update = CFlat().WriteU8(1);
    WriteCountAndNews(update, view, section);
    return update.WriteU8(kRefetchList).WriteU32(section.id).WriteU32(section.id);
}

template <class Tell>
void CChanges::ForEachReader(const StoredItem& item, Tell tell)
{
    for (CPeer* peer : m_server.GetPeers()) {
        // A peer without a user id has not logged in, so there is no account to build a view for.
        if (peer == m_origin || peer->GetUserId() == kNoId)
            continue;
        const CUserView view(m_server.GetStore(), peer->GetUserId());
        if (view.Find(item.id) && view.GetTopLevelItem(item))
            tell(*peer, view);
    }
}

StoredItem& CChanges::Add(Draft draft, Id user, bool anonymous)
{
    CStore& store = m_server.GetStore();
    draft.item.author = anonymous ? kAnonymousId : user;
    draft.item.posted = GetClockTime();
    StoredItem& item = store.Add(std::move(draft));

    Account& account = *store.FindAccount(user);
    // Takes `user` and not the item's author, so that an anonymous post also counts as read by
    // whoever posted it.
    account.SetRead(item.id);
    if (item.kind == Kind::Document)
        account.SetRead(store.FindLastRevision(item)->id);

    AnnounceAdded(item);
    // A revision also alters its document, so a follower gets an Added event and then a
    // DocumentChanged one.
    if (item.kind == Kind::Revision)
        AnnounceDocumentChanged(store.Get(item.parent));
    return item;
}

void CChanges::Remove(const StoredItem& item)
{
    AnnounceRemoving(item);
    m_server.GetStore().Remove(item.id);
}

void CChanges::SetLockOwner(StoredItem& document, Id user)
{
    document.As<DocumentData>().lockOwner = user;
    ForEachReader(document, [&](CPeer& peer, const CUserView& view) {
        // An unlock carries only the document's id, while a lock adds the owner's id and summary
        // record.
        CFlat event = StartEvent(user == kNoId ? Event::Unlocked : Event::Locked).WriteU32(document.id);
        if (user != kNoId)
            WriteRecord(event.WriteU32(user), view, view.GetStore().Get(user), RecordBit::Summary);
        SendEvent(peer, view, document, event);
    });
}

void CChanges::AnnounceAdded(const StoredItem& item)
{
    ForEachReader(item, [&](CPeer& peer, const CUserView& view) {
        const CFlat event = StartEventAt(Event::Added, view, item).WriteU8(static_cast<uint8_t>(item.kind));
        const bool followed = SendEvent(peer, view, item, event);
        FlagSections(peer, view, item, followed);
        FlagMarks(peer, view, item, followed);
    });
}

void CChanges::AnnounceMovedIn(const StoredItem& item)
{
    ForEachReader(item, [&](CPeer& peer, const CUserView& view) {
        FlagSections(peer, view, item, SendEvent(peer, view, item, MakeRefetchUpdate(view, *view.GetSection(item))));
    });
}

void CChanges::AnnounceRemoving(const StoredItem& item)
{
    ForEachReader(item, [&](CPeer& peer, const CUserView& view) {
        SendEvent(peer, view, item, StartEventAt(Event::Removed, view, item));
    });
}

void CChanges::AnnounceDocumentChanged(const StoredItem& document)
{
    ForEachReader(document, [&](CPeer& peer, const CUserView& view) {
        CFlat event = StartEvent(Event::DocumentChanged);
        WriteRecord(event, view, document, kWholeRecord);
        SendEvent(peer, view, document, event);
    });
}

void CChanges::AnnounceContentChanged(const StoredItem& item)
{
    ForEachReader(item, [&](CPeer& peer, const CUserView& view) {
        SendEvent(peer, view, item, StartEvent(Event::ContentChanged).WriteU32(item.id));
    });
}
