#include "client/vosk/protocol/client_connection.h"

#include "client/vosk/model/item_deletion.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/add_item_job.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "client/vosk/protocol/receive_items_job.h"
#include "client/vosk/protocol/status_jobs.h"

namespace {

/// A request adds one item at a time, but says so.
constexpr uint8_t kItemsPerAdd = 1;
constexpr uint8_t kReservedByte = 0;

/// Passes the replies of a search to the Search window.
class CSearchJob : public CClientJob {
public:
    CSearchJob(CClientConnection& connection, JobId id) : CClientJob(connection, id, RequestType::Search) {}

    void OnReply(CFlat& reply) override
    {
        const WeakRef<CSearchJob> self = this;
        CVoskSearchWindow* window = GetVosk()->GetSearchWindow();
        if (!window)
            window = GetVosk()->ShowSearchWindow();

        const bool wasLast = !window || window->OnSearchReply(reply);
        if (self && (wasLast || reply.HasFailed()))
            Delete();
    }

    /// The window takes a reply with nothing in it for the end of the search.
    void OnEnd(CFlat* end) override
    {
        CFlat nothing;
        if (CVoskSearchWindow* const window = GetVosk() ? GetVosk()->GetSearchWindow() : nullptr)
            window->OnSearchReply(nothing);
        DeleteAndReport(ReadEndCode(end));
    }
};

void WriteAddHeader(CFlat& flat, const AddRequest& request)
{
    flat.WriteU8(kItemsPerAdd).WriteU32(request.parentId).WriteU16(request.options.GetBits());
}

} // namespace

JobId CClientConnection::StartFetchRequest(CFlat& request, FetchFlags parts, std::span<const ItemId> ids)
{
    const JobId id = StartRequest(RequestType::FetchItems, request);
    request.WriteU8(parts.GetBits()).WriteCompact(static_cast<int16_t>(ids.size()));
    for (const ItemId itemId : ids)
        request.WriteU32(itemId);
    return id;
}

JobId CClientConnection::RequestList(RequestType type, const char* name, CItem& item, uint8_t limit, FetchFlags flags)
{
    const bool isForSiblings = type == RequestType::GetSiblings;
    const NodeLink link = isForSiblings ? item.GetNextSibling() : item.GetFirstChild();
    VT_ASSERT(link == NODE_UNKNOWN || link == NODE_DROPPED);
    if (!link.IsLoaded())
        isForSiblings ? item.SetNextSibling(NODE_REQUESTED) : item.SetFirstChild(NODE_REQUESTED);

    CFlat request;
    const JobId id = StartRequest(type, request);
    TraceProtocol("i-%s %d: ref = %lx", name, id, item.GetId());
    AddJob<CRcvItemsJob>(id, &item, type);
    Send(request.WriteU32(item.GetId()).WriteU8(limit).WriteU8(flags.GetBits()));
    return id;
}

JobId CClientConnection::getChildren(CItem& item, uint8_t limit, FetchFlags flags)
{
    return RequestList(RequestType::GetChildren, "getChildren", item, limit, flags);
}

JobId CClientConnection::getSiblings(CItem& item, uint8_t limit, FetchFlags flags)
{
    return RequestList(RequestType::GetSiblings, "getSiblings", item, limit, flags);
}

JobId CClientConnection::getChildrenRecursive(CItem& item, uint8_t limit, FetchFlags flags)
{
    return RequestList(RequestType::GetChildrenRecursive, "getChildrenRecursive", item, limit, flags);
}

void CClientConnection::StartSearch(const CFlat& query)
{
    CVoskSearchWindow* const window = m_vosk->ShowSearchWindow();
    if (!window)
        return;
    window->ClearResults();

    CFlat request;
    const JobId id = StartRequest(RequestType::Search, request);
    window->SetSearchJob(AddJob<CSearchJob>(id));
    Send(request.AppendFlat(query));
}

WeakRef<CDynUpdateJob> CClientConnection::RequestDynUpdate(CSection& section, CItemView* view)
{
    CFlat request;
    const JobId id = StartRequest(RequestType::Subscribe, request);
    request.WriteU32(section.GetId()).WriteU8(section.HasRequestState(SectionRequestState::Subscribed));
    section.SetRequestState(SectionRequestState::Subscribed);

    const WeakRef<CDynUpdateJob> job = &AddJob<CDynUpdateJob>(id, section, view);
    Send(request);
    return job;
}

void CClientConnection::SetPostingAuthor(AddRequest& request) const
{
    request.item->SetAuthor(request.options.Has(AddOption::Anonymous) ? GetAnonymousUser() : m_ownUser);
}

JobId CClientConnection::AddItem(AddRequest add)
{
    VT_ASSERT(!add.item->IsMessage());
    SetPostingAuthor(add);

    auto* const user = dynamic_cast<CUser*>(add.item.get());
    CFlat request;
    const JobId id = StartRequest(user ? RequestType::AddUser : RequestType::AddItem, request);
    auto continuation = user ? std::make_unique<CPasswordContinuation>(id, *user) : nullptr;

    CFlat& body = continuation ? continuation->GetMessage() : request;
    WriteAddHeader(body, add);
    Flatten(*add.item, body);
    AddJob<CAddItemJob>(id, std::move(add), std::move(continuation));
    Send(request);
    return id;
}

JobId CClientConnection::AddItemEx(AddRequest add)
{
    SetPostingAuthor(add);

    CFlat request;
    const JobId id = StartRequest(RequestType::AddItem, request);
    WriteAddHeader(request, add);
    const MessageForm form =
        FlattenUnder(dynamic_cast<CMessage&>(*add.item), request, add.replyTo, add.recipients, m_ownUser->GetId());
    if (form == MessageForm::WithParticipants)
        add.recipients.clear();
    CJob& job = AddJob<CAddItemJob>(id, std::move(add));
    // As with a request that cannot be sent, its job ends at once and in silence, and the caller tells the user.
    if (form == MessageForm::Refused)
        job.OnEnd(nullptr);
    else
        Send(request);
    return id;
}

JobId CClientConnection::StoreItem(CItem& item, StatusSlot status)
{
    auto* const user = dynamic_cast<CUser*>(&item);
    CFlat request;
    const JobId id = StartRequest(user ? RequestType::StoreUser : RequestType::StoreItem, request);
    auto continuation = user ? std::make_unique<CPasswordContinuation>(id, *user) : nullptr;

    CFlat& body = continuation ? continuation->GetMessage() : request;
    Flatten(item, body.WriteU32(item.GetId()));
    AddJob<CStoreItemJob>(id, status, std::move(continuation));
    Send(request);
    return id;
}

template <class Job, class... Args>
JobId CClientConnection::SendWithJob(RequestType type, const CFlat& body, Args&&... args)
{
    CFlat request;
    const JobId id = StartRequest(type, request);
    AddJob<Job>(id, std::forward<Args>(args)...);
    Send(request.AppendFlat(body));
    return id;
}

JobId CClientConnection::DeleteItem(ItemId id, RemovalKind kind)
{
    return DeleteItem(id, kind, nullptr);
}

JobId CClientConnection::DeleteItem(ItemId id, RemovalKind kind, std::unique_ptr<DeletedItem> deleted)
{
    VT_ASSERT(id != 0);
    const RequestType type = kind == RemovalKind::Drop ? RequestType::DropItem : RequestType::DeleteItem;
    return SendWithJob<CRemoveEntryJob>(type, CFlat().WriteU32(id), id, std::move(deleted));
}

JobId CClientConnection::SendSecurityRequest(const CFlat& body)
{
    return SendWithJob<CStatusJob>(RequestType::SetSecurity, body);
}

JobId CClientConnection::SetTrackLevel(ItemId id, uint8_t markFlags)
{
    VT_ASSERT(id != 0);
    return SendWithJob<CStatusJob>(RequestType::SetTrackLevel,
                                   CFlat().WriteU32(id).WriteU8(markFlags).WriteU8(kReservedByte));
}

JobId CClientConnection::RemoveTrackLevel(ItemId id)
{
    VT_ASSERT(id != 0);
    return SendWithJob<CRemoveMarkJob>(RequestType::RemoveMark, CFlat().WriteU32(id), id);
}

JobId CClientConnection::LockFile(const CItem& document, StatusSlot status)
{
    return SendWithJob<CStatusJob>(RequestType::LockFile, CFlat().WriteU32(document.GetId()), status);
}

JobId CClientConnection::UnlockFile(const CItem& document, StatusSlot status)
{
    return SendWithJob<CStatusJob>(RequestType::UnlockFile, CFlat().WriteU32(document.GetId()), status);
}
