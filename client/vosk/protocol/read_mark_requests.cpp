#include "client/vosk/protocol/client_connection.h"

#include "client/base/busy_cursor.h"
#include "client/base/file_cache.h"
#include "client/base/notice_dlg.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_job.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "common/client_envelope.h"
#include "platform/core/clock.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/window/message_loop.h"

namespace {

constexpr UINT IDD_READ_LIST_WAIT = 1067;

// clang-format off
const CDialogTemplate kWaitDialog{IDD_READ_LIST_WAIT, "Please Wait...", {186, 30}, {
    CText("Asking the server what you have read.", 7, 11, 172),
}, WS_POPUP | WS_CAPTION};
// clang-format on

constexpr int64_t kWaitBoxDelayMs = 1000;
constexpr int64_t kReadListTimeoutMs = 60000;

/// Takes the server's copy of the read list.
class CReadListJob : public CClientJob {
public:
    CReadListJob(CClientConnection& connection, JobId id) : CClientJob(connection, id, RequestType::GetReadList) {}

    void OnReply(CFlat& reply) override
    {
        const ServerError code = ReadServerError(reply);
        if (code == ServerError::None && !reply.HasFailed())
            GetConnection().GetReadList().ReadGrid(reply);
        DeleteAndReport(code);
    }
};

/// Hears which items the server has marked as read for the user.
class CMarkAllReadJob : public CClientJob {
public:
    CMarkAllReadJob(CClientConnection& connection, JobId id) : CClientJob(connection, id, RequestType::MarkAllRead) {}

    bool IsBackground() const override { return true; }

    void OnReply(CFlat& reply) override
    {
        const uint16_t header = reply.ReadU16();
        TraceProtocol("t-CMarkAllReadJob: flags = %x\n", header);
        const bool isLast = (header & kLastReplyBit) != 0;
        const std::vector<ItemId> ids = ReadItemIds(reply, header & ~kLastReplyBit);
        if (reply.HasFailed())
            return Delete();
        HoldsFromServer(isLast ? ids.size() <= kIdsPerReply : ids.size() == kIdsPerReply, "a mark-all-read count");

        const WeakRef<CMarkAllReadJob> self = this;
        for (const ItemId id : ids) {
            if (self)
                MarkRead(id);
        }
        if (self && isLast) {
            Delete();
            TraceProtocol("t-CMarkAllReadJob end\n");
        }
    }

private:
    static constexpr unsigned kLastReplyBit = 0x8000;
    static constexpr size_t kIdsPerReply = 1000;

    void MarkRead(ItemId id)
    {
        CReadList& readList = GetConnection().GetReadList();
        if (!readList.IsUnread(id))
            return;
        readList.MarkRead(id);
        if (CItem* const item = FindLoadedItem(*GetVosk(), id)) {
            item->ClearNew();
            GetConnection().NotifyChanged(*item);
        }
    }
};

/// The opening of a request that has no job, as the server does not answer it.
CFlat StartNotice(RequestType type)
{
    CFlat message;
    message.WriteCompact(static_cast<int16_t>(type));
    return message;
}

CFlat& WriteIdAndTracking(CFlat& request, const CItem& item)
{
    return request.WriteU32(item.GetId()).WriteU8(item.GetTrackLevel() != TrackLevel::None);
}

/// Request 66, which has no job: the server only takes the list.
void SendReadList(CClientConnection& connection, uint32_t ordinal)
{
    CFlat message = StartNotice(RequestType::SendReadList);
    connection.GetReadList().WriteGrid(message.WriteU32(ordinal));
    // The marks of many days with high sequence numbers need more than a message holds. They stay here, and the
    // server keeps its older copy.
    if (message.GetLength() > kMaxMessageLength) {
        TraceProtocol("t-Not sending read list to server: %zu bytes are more than a message holds\n",
                      message.GetLength());
        return;
    }
    TraceProtocol("t-Sending read list to server\n");
    if (!connection.Send(message))
        TraceProtocol("t-Read list could not be sent to server\n");
}

} // namespace

void CClientConnection::QueueReadMark(const CItem& item)
{
    m_readList.MarkRead(item.GetId());
    GetSendEnvelope().AddPendingId(item.GetId());
}

JobId CClientConnection::MarkAllRead(const CItem& item)
{
    CFlat request;
    const JobId id = StartRequest(RequestType::MarkAllRead, request);
    AddJob<CMarkAllReadJob>(id);
    Send(WriteIdAndTracking(request, item));
    return id;
}

void CClientConnection::SendReadState(const CItem& item)
{
    CFlat message = StartNotice(RequestType::ReadState);
    Send(WriteIdAndTracking(message, item));
}

void CClientConnection::NotifyNoNewBelow(const CItem& item)
{
    Send(StartNotice(RequestType::NoNewBelow).WriteU32(item.GetId()));
}

void CClientConnection::FlushReadMarks()
{
    if (!CFileCache::Get())
        return;
    GetSendEnvelope().FlushPendingIds();
    if (m_readList.IsValid() && !HasJobOfType(RequestType::MarkAllRead))
        m_readList.Save(m_login.readListIdentity);
}

ServerError CClientConnection::ExchangeReadList(uint32_t serverOrdinal)
{
    // Keeps the Vosk, and so this connection, through the box that reports an unreadable file as well.
    const CModalWait wait(*m_vosk);
    m_readList.SetFileId(m_login.serverId);
    m_readList.Load(m_login.readListIdentity);

    const uint32_t ordinal = m_readList.GetOrdinal();
    if (!m_readList.IsValid() || ordinal < serverOrdinal) {
        if (m_readList.IsValid()) {
            TraceProtocol("t-Requesting read list; server ordinal = %lx, client ordinal = %lx\n", serverOrdinal,
                          ordinal);
        } else {
            TraceProtocol("t-Requesting read list; no local copy available\n");
        }
        m_readList.Clear();
        m_readList.SetOrdinal(serverOrdinal);
        if (const ServerError result = FetchReadList(); result != ServerError::None)
            return result;
    } else if (ordinal > serverOrdinal) {
        SendReadList(*this, ordinal);
    }

    // The server raises its ordinal at each login too. So after a list that it did not get, ours stays above the one
    // that it gives next time, and the list is offered again then rather than taken to be the server's.
    m_readList.SetOrdinal(m_readList.GetOrdinal() + 1);
    return ServerError::None;
}

ServerError CClientConnection::FetchReadList()
{
    CFlat request;
    const JobId id = StartRequest(RequestType::GetReadList, request);
    AddJob<CReadListJob>(id);
    Send(request);

    const int64_t startTick = GetTickCount();
    CNoticeDlg waitBox;
    std::optional<CBusyCursor> busy;
    while (HasJob(id) && !m_vosk->IsClosing()) {
        const int64_t elapsed = GetTickCount() - startTick;
        if (elapsed > kReadListTimeoutMs) {
            DeleteJob(id);
            return ServerError::NoResponse;
        }
        if (elapsed > kWaitBoxDelayMs && !busy) {
            waitBox.Create(IDD_READ_LIST_WAIT, GetHostWindow());
            waitBox.ShowWindow(SW_SHOW);
            busy.emplace();
        }
        if (!DispatchOneMessage())
            Yield();
    }
    return IsOpen() && !m_vosk->IsClosing() ? ServerError::None : ServerError::Closed;
}
