#include "client/vosk/protocol/password_continuation.h"

#include "client/vosk/model/user.h"
#include "client/vosk/protocol/client_connection.h"
#include "toolkit/security/password.h"

CPasswordContinuation::CPasswordContinuation(JobId id, CUser& user) : m_password(user.GetPassword())
{
    user.WipePassword();
    m_message.WriteCompact(id);
}

CPasswordContinuation::~CPasswordContinuation()
{
    WipeString(m_password);
}

void CPasswordContinuation::Answer(CFlat& reply, CClientJob& job)
{
    const Challenge challenge = ReadChallenge(reply);
    if (reply.HasFailed())
        return job.OnEnd(nullptr);

    WritePasswordChangeFromKey(m_message, job.GetConnection().GetSessionKey(), m_password, challenge);
    job.GetConnection().Send(m_message);
}
