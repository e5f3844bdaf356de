/*
 * Gives jobs their connection and Vosk by type, and turns the one-byte codes in replies and end
 * messages into errors and statuses.
 */
#include "client/vosk/protocol/client_job.h"

#include "client/vosk/protocol/client_connection.h"

CClientJob::CClientJob(CClientConnection& connection, JobId id, RequestType type) : CSyncJob(connection, id, type) {}

CClientConnection& CClientJob::GetConnection() const
{
    return static_cast<CClientConnection&>(CJob::GetConnection());
}

CVosk* CClientJob::GetVosk() const
{
    return GetConnection().GetVosk();
}

void CClientJob::DeleteAndReport(ServerError code)
{
    // The code is a parameter, so it outlives the job.
    Delete();
    if (code != ServerError::None)
        ReportServerError(code);
}

ServerError ReadServerError(CFlat& reply)
{
    return static_cast<ServerError>(reply.ReadU8());
}

ServerError ReadEndCode(CFlat* end)
{
    return end ? ReadServerError(*end) : ServerError::None;
}

void SetStatus(const StatusSlot& status, ServerError code)
{
    const auto value = static_cast<uint8_t>(code);
    // A code equal to kPending would look like no answer yet, so it is stored as Failed.
    status.Set(value == StatusSlot::kPending ? static_cast<uint8_t>(ServerError::Failed) : value);
}
