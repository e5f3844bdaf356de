#pragma once

#include "client/vosk/protocol/server_error.h"
#include "common/job.h"

class CClientConnection;
class CVosk;

/// The base of the client's jobs, made by CClientConnection::AddJob.
class CClientJob : public CSyncJob {
public:
    CClientJob(CClientConnection& connection, JobId id, RequestType type = {});

    CClientConnection& GetConnection() const;
    /// Null before the login has been accepted, and in the destructor of a job that goes with its connection.
    CVosk* GetVosk() const;

protected:
    /// Deletes the job and then reports the code, unless that is None. Reporting may open a box.
    void DeleteAndReport(ServerError code);
};

/// The code in an end message; None when the job was ended locally or the message has none.
ServerError ReadEndCode(CFlat* end);

ServerError ReadServerError(CFlat& reply);

/// Whatever the code, the status is no longer pending afterwards.
void SetStatus(const StatusSlot& status, ServerError code);
