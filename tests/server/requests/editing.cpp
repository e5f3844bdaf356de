#include "tests/server/changes.h"
#include "tests/server/peer.h"

namespace {

/// For a request that names one item and is answered by a status.
template <Status (*act)(Request&, StoredItem&)>
void OnItem(Request& request)
{
    const Id id = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    StoredItem* item = request.store.Find(id);
    request.Reply(item && request.GetView().Find(id) ? act(request, *item) : Status::NotFound);
}

bool MayDelete(const CUserView& view, const StoredItem& item)
{
    if (!view.GetStore().CanRemove(item))
        return false;
    if (item.kind == Kind::User || item.kind == Kind::Group)
        return view.IsAdministrator() && item.id != view.GetUser().id;

    const Rights rights = view.GetRights(item);
    if (item.kind == Kind::Section)
        return rights.Has(Right::Manage);
    return rights.Has(Right::Delete) || (item.author == view.GetUser().id && item.children.empty());
}

Status Drop(Request& request, StoredItem& item)
{
    if (!item.IsPrivate() && item.kind != Kind::Fyi)
        return Status::NotAuthorized;
    request.GetAccount().RemoveMarkOn(item.id);
    request.store.Withdraw(item, request.GetUserId());
    return Status::Ok;
}

Status Delete(Request& request, StoredItem& item)
{
    if (item.kind == Kind::Fyi)
        return Drop(request, item);
    if (!MayDelete(request.GetView(), item))
        return Status::NotAuthorized;
    request.GetAccount().RemoveMarkOn(item.id);
    CChanges(request.server, &request.peer).Remove(item);
    return Status::Ok;
}

Status Lock(Request& request, StoredItem& item)
{
    if (item.kind != Kind::Document || !request.GetView().GetRights(item).Has(Right::Post))
        return Status::NotAuthorized;
    const Id owner = item.As<DocumentData>().lockOwner;
    if (owner != kNoId && owner != request.GetUserId())
        return Status::LockedByOther;
    CChanges(request.server, &request.peer).SetLockOwner(item, request.GetUserId());
    return Status::Ok;
}

Status Unlock(Request& request, StoredItem& item)
{
    if (item.kind != Kind::Document)
        return Status::NotAuthorized;
    const Id owner = item.As<DocumentData>().lockOwner;
    if (owner != kNoId && owner != request.GetUserId() && !request.GetView().GetRights(item).Has(Right::Manage))
        return Status::NotAuthorized;
    CChanges(request.server, &request.peer).SetLockOwner(item, kNoId);
    return Status::Ok;
}

Status Store(Request& request, StoredItem& item, StoredItem changed)
{
    const CUserView view = request.GetView();
    const bool manages = view.GetRights(item).Has(Right::Manage);
    if (item.kind == Kind::Section && manages) {
        SectionData& old = item.As<SectionData>();
        changed.As<SectionData>().grants = std::move(old.grants);
        changed.As<SectionData>().inherited = old.inherited;
    } else if (!(item.kind == Kind::Group && view.IsAdministrator()) &&
               !(item.kind == Kind::Folder && (manages || item.author == request.GetUserId()))) {
        return Status::NotAuthorized;
    }

    item.title = std::move(changed.title);
    item.text = std::move(changed.text);
    item.data = std::move(changed.data);
    CChanges(request.server, &request.peer).AnnounceContentChanged(item);
    return Status::Ok;
}

void OnStoreItem(Request& request)
{
    const Id id = request.body.ReadU32();
    Draft draft = ReadRecord(request.body);
    if (request.IsMalformed())
        return;
    StoredItem* item = request.store.Find(id, draft.item.kind);
    request.Reply(item ? Store(request, *item, std::move(draft.item)) : Status::UpdateFailed);
}

/// A mark is not in the store.
void OnDeleteItem(Request& request)
{
    const size_t start = request.body.GetReadBase();
    const Id id = request.body.ReadU32();
    if (!request.IsMalformed() && request.GetAccount().marks.erase(id) != 0)
        return request.Reply(Status::Ok);
    request.body.SeekRead(start);
    OnItem<Delete>(request);
}

const CRequestTable kRequests{
    {Code::DeleteItem, OnDeleteItem}, {Code::DropItem, OnItem<Drop>}, {Code::StoreItem, OnStoreItem},
    {Code::Lock, OnItem<Lock>},       {Code::Unlock, OnItem<Unlock>},
};

} // namespace
