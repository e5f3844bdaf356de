#pragma once

#include "client/vosk/protocol/client_job.h"
#include "net/flat.h"

class CUser;

/// The second half of a request that carries a user's password. It is prepared with the request, and completed and
/// sent when the server's challenge has come. Owned by the request's job.
class CPasswordContinuation {
public:
    /// Takes the password out of the user's record.
    CPasswordContinuation(JobId id, CUser& user);
    ~CPasswordContinuation();
    CPasswordContinuation(const CPasswordContinuation&) = delete;
    CPasswordContinuation& operator=(const CPasswordContinuation&) = delete;

    /// For the fields that go between the job id and the password.
    CFlat& GetMessage() { return m_message; }

    /// Sends the message, or ends the job if the challenge in the reply is cut short. The job may be gone afterwards.
    void Answer(CFlat& reply, CClientJob& job);

private:
    CFlat m_message;
    std::string m_password;
};
