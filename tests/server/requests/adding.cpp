#include "platform/core/clock.h"
#include "tests/server/changes.h"
#include "tests/server/peer.h"
#include "tests/server/server.h"

namespace {

constexpr uint16_t kPostAnonymously = 0x0001;

bool IsPersonalPostBox(const Request& request, Id id)
{
    return id == PostBoxOf(request.GetAccount().personalSection);
}

bool MayPost(const CUserView& view, const StoredItem* parent, const StoredItem& item, bool anonymous)
{
    if (!CStore::CanHold(parent, item.kind))
        return false;
    if (!parent)
        return view.IsAdministrator();

    const Rights rights = view.GetRights(*parent);
    const Policies policies = view.GetSection(*parent)->As<SectionData>().policies;
    const auto allows = [&](Policy policy) { return policies.Has(policy) || rights.Has(Right::BypassPolicies); };
    if (item.kind == Kind::Section)
        return rights.Has(Right::Manage) || (rights.Has(Right::Post) && allows(Policy::Subsections));
    if (item.kind == Kind::Revision) {
        const Id lockOwner = parent->As<DocumentData>().lockOwner;
        if (lockOwner != kNoId && lockOwner != view.GetUser().id)
            return false;
    }
    return rights.Has(Right::Post) && (!anonymous || allows(Policy::Anonymous)) &&
           (item.kind != Kind::Bulletin || allows(Policy::Bulletins));
}

/// The client gives the mark its id by the same rule.
void MarkDiscussionOf(Request& request, const StoredItem& item, uint8_t trackBits)
{
    if (const StoredItem* discussion = request.GetView().GetDiscussion(item)) {
        const Id markId = discussion->id + (discussion->IsPrivate() ? 2 : 1);
        request.GetAccount().SetMark(discussion->id, trackBits, markId, item.posted);
    }
}

const StoredItem* AddPosting(Request& request, Draft draft, uint16_t options)
{
    const CUserView view = request.GetView();
    const StoredItem* parent = view.Find(draft.item.parent);
    const bool anonymous = (options & kPostAnonymously) && draft.item.IsMessage();
    if ((!parent && draft.item.parent != kNoId) || !MayPost(view, parent, draft.item, anonymous))
        return nullptr;

    if (draft.item.kind == Kind::Section)
        draft.item.As<SectionData>().grants[request.GetUserId()] = kAllRights;
    const StoredItem& item =
        CChanges(request.server, &request.peer).Add(std::move(draft), request.GetUserId(), anonymous);
    if (item.IsMessage() && (options & kTrackLevelBits))
        MarkDiscussionOf(request, item, options & kTrackLevelBits);
    return &item;
}

const StoredItem* AddMark(Request& request, const MarkData& mark)
{
    if (!request.GetView().Find(mark.target))
        return nullptr;
    return &request.GetAccount().SetMark(mark.target, mark.flags, request.store.NewIds(), GetClockTime());
}

const StoredItem* AddGroup(Request& request, Draft draft)
{
    if (!request.GetView().IsAdministrator())
        return nullptr;
    draft.item.parent = kNoId;
    return &CChanges(request.server, &request.peer).Add(std::move(draft), request.GetUserId());
}

/// An FYI about a private discussion makes its recipients participants.
const StoredItem* AddFyi(Request& request, Draft draft)
{
    const CUserView view = request.GetView();
    FyiData& fyi = draft.item.As<FyiData>();
    const StoredItem* target = view.Find(fyi.target);
    const std::vector<Id> recipients = request.store.ExpandGroups(fyi.recipients);
    if (!target || recipients.empty())
        return nullptr;

    if (const StoredItem* top = view.GetTopLevelItem(*target); top && top->IsPrivate()) {
        for (const Id recipient : recipients)
            request.store.Deliver(request.store.Get(top->id), recipient);
    }
    fyi.recipients = recipients;
    draft.item.parent = kNoId;
    const StoredItem& item = CChanges(request.server, &request.peer).Add(std::move(draft), request.GetUserId());
    for (CPeer* peer : request.server.GetPeers()) {
        if (peer->GetUserId() != kNoId && CUserView(request.store, peer->GetUserId()).Find(item.id))
            peer->Notify(Code::InBoxUpdate, CFlat().WriteU32(item.id).WriteU8(static_cast<uint8_t>(Kind::Fyi)));
    }
    return &item;
}

const StoredItem* Add(Request& request, Draft draft, uint16_t options)
{
    switch (draft.item.kind) {
    case Kind::Mark:
        return AddMark(request, draft.item.As<MarkData>());
    case Kind::Group:
        return AddGroup(request, std::move(draft));
    case Kind::Fyi:
        return AddFyi(request, std::move(draft));
    default:
        return AddPosting(request, std::move(draft), options);
    }
}

void RefuseAdd(Request& request, Status = {}, const std::string& = {})
{
    request.Reply(CFlat().WriteU32(kNoId).WriteTime(GetClockTime()));
}

void Confirm(Request& request, const StoredItem& item)
{
    CFlat reply = CFlat().WriteU32(item.id).WriteTime(item.posted);
    if (item.IsMessage()) {
        for (const Id attachment : item.As<MessageData>().attachments)
            reply.WriteU32(attachment).WriteTime(item.posted);
    } else if (item.kind == Kind::Document) {
        reply.WriteU32(request.store.FindLastRevision(item)->id);
    }
    request.Reply(reply);
}

void OnAddItem(Request& request)
{
    CFlat& body = request.body;
    if (body.ReadU8() != 1)
        body.SetFailed();
    const Id parent = body.ReadU32();
    const uint16_t options = body.ReadU16();
    Draft draft = ReadRecord(body);
    draft.item.parent = parent;
    if (draft.item.kind == Kind::Subject && IsPersonalPostBox(request, parent)) {
        std::vector<Id> participants = ReadIdList(body);
        participants.push_back(request.GetUserId());
        draft.item.As<MessageData>().participants = request.store.ExpandGroups(participants);
    }
    if (request.IsMalformed())
        return;

    if (const StoredItem* item = Add(request, std::move(draft), options))
        Confirm(request, *item);
    else
        RefuseAdd(request);
}

const CRequestTable kRequests{{Code::AddItem, OnAddItem, RefuseAdd}};

} // namespace
