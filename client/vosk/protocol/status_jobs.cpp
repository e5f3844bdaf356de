/*
 * Settles how requests to store or remove something end. A status job puts the server's code into
 * a slot, while a remove job clears the mark level on success and hands the saved item back on
 * refusal. If a removal ends without a verdict, a check job fetches the item to find out. Delete
 * may free a job, so the methods copy or move out whatever they still need before they call it.
 */
#include "client/vosk/protocol/status_jobs.h"

#include "client/vosk/model/item_deletion.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/record_flags.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

#include <utility>

namespace {

constexpr uint16_t kNotDeletedText = 1034;
constexpr uint16_t kMarkNotRemovedText = 1048;

const CStringTable kStrings{
    {kNotDeletedText, "The server could not delete/drop the specified item.  Contact the server administrator for more "
                      "information."},
    {kMarkNotRemovedText, "Warning: mark could not be removed."},
};

} // namespace

CStatusJob::CStatusJob(CClientConnection& connection, JobId id, StatusSlot status)
    : CClientJob(connection, id), m_status(status)
{
}

CStatusJob::~CStatusJob()
{
    // A job that goes without an answer must not leave its slot pending. The early return in
    // OnReply relies on this to report Failed.
    if (m_status.IsPending())
        SetStatus(m_status, ServerError::Failed);
}

void CStatusJob::OnReply(CFlat& reply)
{
    const ServerError code = ReadServerError(reply);
    if (reply.HasFailed())
        return Delete();

    // Filled before the job is deleted, so the destructor finds the slot settled and leaves the
    // code alone.
    SetStatus(m_status, code);
    SetDone();
    DeleteAndReport(code);
}

void CStatusJob::OnEnd(CFlat* end)
{
    DeleteAndReport(ReadEndCode(end));
}

CStoreItemJob::CStoreItemJob(CClientConnection& connection, JobId id, StatusSlot status,
                             std::unique_ptr<CPasswordContinuation> continuation)
    : CStatusJob(connection, id, status), m_continuation(std::move(continuation))
{
}

void CStoreItemJob::OnReply(CFlat& reply)
{
    // The exchange empties the member, so the continuation answers one reply at most: the first
    // goes to it, and the next is read as the status.
    if (const auto continuation = std::exchange(m_continuation, nullptr))
        continuation->Answer(reply, *this);
    else
        CStatusJob::OnReply(reply);
}

CRemoveJob::CRemoveJob(CClientConnection& connection, JobId id, ItemId itemId, uint16_t refusalMessageId,
                       std::unique_ptr<DeletedItem> deleted)
    : CClientJob(connection, id), m_itemId(itemId), m_refusalMessageId(refusalMessageId), m_deleted(std::move(deleted))
{
}

CRemoveJob::~CRemoveJob() = default;

void CRemoveJob::OnReply(CFlat& reply)
{
    // The code has to be read before HasFailed can tell whether the reply was cut short. A short
    // reply counts as refused. EndRefused gets None, so it shows this request's own text and not a
    // server code.
    const bool removed = ReadServerError(reply) == ServerError::None && !reply.HasFailed();
    if (!removed)
        return EndRefused(ServerError::None);

    CVosk& vosk = *GetVosk();
    const ItemId itemId = m_itemId;
    // The saved item stays in m_deleted and goes with the job, so a confirmed removal hands
    // nothing back.
    SetDone();
    Delete();
    vosk.GetTrackList().SetMarkLevel(itemId, TrackLevel::None);
}

void CRemoveJob::OnEnd(CFlat* end)
{
    // Ended here while the session stays up, the request has not been sent.
    const CVosk* const vosk = GetVosk();
    if (!end && (!GetConnection().IsOpen() || !vosk || vosk->IsClosing()))
        return Delete();
    const ServerError code = ReadEndCode(end);
    // The server ended the job without an error but also without a reply, so the removal is
    // neither confirmed nor refused.
    if (end && code == ServerError::None)
        return EndUnanswered();
    EndRefused(code);
}

void CRemoveJob::EndUnanswered()
{
    CClientConnection& connection = GetConnection();
    std::unique_ptr<DeletedItem> deleted = std::move(m_deleted);
    Delete();
    // Only an item that was in a list has a place to go back to.
    if (!deleted || !deleted->item)
        return;

    // Nobody knows whether the server has deleted it, so it is asked for the item, and the answer decides.
    const ItemId ids[] = {deleted->id};
    CFlat request;
    const JobId id = connection.StartFetchRequest(request, FetchFlag::Summary, ids);
    // The move empties deleted, so its id had to go into the request before this. The job is added
    // before the request is sent, so that it is there when the answer comes.
    connection.AddJob<CDeletionCheckJob>(id, std::move(deleted));
    connection.Send(request);
}

void CRemoveJob::EndRefused(ServerError code)
{
    const WeakRef<CVosk> vosk = GetVosk();
    const uint16_t refusalMessageId = m_refusalMessageId;
    const std::unique_ptr<DeletedItem> deleted = std::move(m_deleted);
    Delete();

    // The item is handed back before the error is shown, since messages may be pumped while a box
    // is open.
    if (deleted && vosk)
        vosk->KeepDeletedItem(std::move(*deleted));
    if (code != ServerError::None)
        ReportServerError(code);
    else
        ShowErrorBoxID(refusalMessageId);
}

CRemoveEntryJob::CRemoveEntryJob(CClientConnection& connection, JobId id, ItemId itemId,
                                 std::unique_ptr<DeletedItem> deleted)
    : CRemoveJob(connection, id, itemId, kNotDeletedText, std::move(deleted))
{
}

CRemoveMarkJob::CRemoveMarkJob(CClientConnection& connection, JobId id, ItemId itemId)
    : CRemoveJob(connection, id, itemId, kMarkNotRemovedText)
{
}

CDeletionCheckJob::CDeletionCheckJob(CClientConnection& connection, JobId id, std::unique_ptr<DeletedItem> deleted)
    : CClientJob(connection, id, RequestType::FetchItems), m_deleted(std::move(deleted))
{
}

CDeletionCheckJob::~CDeletionCheckJob() = default;

void CDeletionCheckJob::OnReply(CFlat& reply)
{
    const auto flags = RecordFlags::FromBits(reply.ReadU16());
    // A record means that the item still exists. After an id list, an end word or an unreadable
    // reply, the saved item is dropped.
    const bool isRecord = !reply.HasFailed() && !IsPendingIdList(flags) && !IsEndWord(flags);
    const WeakRef<CVosk> vosk = GetVosk();
    // Moving the item out leaves m_deleted empty, so later records of the same stream cannot hand
    // it back again.
    const std::unique_ptr<DeletedItem> deleted = std::move(m_deleted);
    // The rest of the stream, if the record says that more follow, only tells what is already known.
    if (!isRecord || IsLastRecord(flags))
        Delete();
    if (deleted && isRecord && vosk)
        vosk->KeepDeletedItem(std::move(*deleted));
}
