#include "client/vosk/protocol/status_jobs.h"

#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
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
    if (m_status.IsPending())
        SetStatus(m_status, ServerError::Failed);
}

void CStatusJob::OnReply(CFlat& reply)
{
    const ServerError code = ReadServerError(reply);
    if (reply.HasFailed())
        return Delete();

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
    if (const auto continuation = std::exchange(m_continuation, nullptr))
        continuation->Answer(reply, *this);
    else
        CStatusJob::OnReply(reply);
}

CRemoveJob::CRemoveJob(CClientConnection& connection, JobId id, ItemId itemId, uint16_t refusalMessageId)
    : CClientJob(connection, id), m_itemId(itemId), m_refusalMessageId(refusalMessageId)
{
}

void CRemoveJob::OnReply(CFlat& reply)
{
    const bool removed = ReadServerError(reply) == ServerError::None && !reply.HasFailed();
    CVosk& vosk = *GetVosk();
    const ItemId itemId = m_itemId;
    const uint16_t refusalMessageId = m_refusalMessageId;
    if (removed)
        SetDone();
    Delete();

    if (removed)
        vosk.GetTrackList().SetMarkLevel(itemId, TrackLevel::None);
    else
        ShowErrorBoxID(refusalMessageId);
}

void CRemoveJob::OnEnd(CFlat* end)
{
    DeleteAndReport(ReadEndCode(end));
}

CRemoveEntryJob::CRemoveEntryJob(CClientConnection& connection, JobId id, ItemId itemId)
    : CRemoveJob(connection, id, itemId, kNotDeletedText)
{
}

CRemoveMarkJob::CRemoveMarkJob(CClientConnection& connection, JobId id, ItemId itemId)
    : CRemoveJob(connection, id, itemId, kMarkNotRemovedText)
{
}
