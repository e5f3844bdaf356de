/*
 * Moves an item under another parent and tells clients about it. OnMove resolves the ids through
 * the user's view, then Move checks the rules, announces the removal, changes the item and
 * announces its arrival. Move replies itself on success, so OnMove sends just the failures.
 */
#include "tests/server/changes.h"
#include "tests/server/peer.h"

#include <utility>

namespace {

// Also true for the item itself. Move relies on it to keep an item from landing in its own
// subtree, which would close the chain of parents into a loop.
bool IsAtOrBelow(const CStore& store, const StoredItem& item, const StoredItem& top)
{
    const StoredItem* above = &item;
    while (above && above != &top)
        above = store.Find(above->parent);
    return above != nullptr;
}

bool MayMove(const CUserView& view, const StoredItem& item, const StoredItem& parent)
{
    // Authors may move their own item while it has no children, and then Post suffices at the
    // target; otherwise it takes Delete here and Manage there.
    const bool isOwn = item.author == view.GetUser().id && item.children.empty();
    const Rights there = view.GetRights(parent);
    return !item.IsPrivate() && (isOwn || view.GetRights(item).Has(Right::Delete)) &&
           (there.Has(Right::Manage) || (isOwn && there.Has(Right::Post)));
}

Status Move(Request& request, StoredItem& item, const StoredItem& parent, std::string title)
{
    // A reply that leaves its discussion becomes one.
    const Kind kind = item.kind == Kind::Reply && !parent.IsMessage() ? Kind::Subject : item.kind;
    if (!CStore::CanHold(&parent, kind) || IsAtOrBelow(request.store, parent, item) ||
        !MayMove(request.GetView(), item, parent))
        return Status::NotAuthorized;

    // Has to come before the kind and parent change, while the item still stands in its old place.
    CChanges(request.server, &request.peer).AnnounceRemoving(item);
    const bool isNewDiscussion = std::exchange(item.kind, kind) != kind;
    if (isNewDiscussion)
        item.title = std::move(title);
    request.store.Move(item, parent.id);

    // The client that asked makes an ordinary move itself, but only forgets a reply: it must then hear of the subject.
    request.Reply(Status::Ok);
    CChanges(request.server, isNewDiscussion ? nullptr : &request.peer).AnnounceMovedIn(item);
    return Status::Ok;
}

void OnMove(Request& request)
{
    const Id id = request.body.ReadU32();
    const Id oldParent = request.body.ReadU32();
    const Id newParent = request.body.ReadU32();
    std::string title = request.body.ReadString();
    if (request.IsMalformed())
        return;

    const CUserView view = request.GetView();
    StoredItem* const item = view.Find(id) ? request.store.Find(id) : nullptr;
    const StoredItem* const parent = view.Find(newParent);
    const bool isKnown = item && parent && item->parent == oldParent;
    if (const Status status = isKnown ? Move(request, *item, *parent, std::move(title)) : Status::NotFound;
        status != Status::Ok)
        request.Reply(status);
}

const CRequestTable kRequests{{Code::MoveOrCopy, OnMove}};

} // namespace
