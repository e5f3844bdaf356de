#include "client/vosk/protocol/login_job.h"

#include "client/base/date_text.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/security/password.h"

namespace {

constexpr uint16_t kNoResultText = 1082;

const CStringTable kStrings{
    {kNoResultText, "The server responded improperly to a client request.  Session has been closed. "
                    "[diagnostic: no result, ref = 0]"},
};

constexpr uint32_t kReservedField = 0;

} // namespace

CLoginJob::CLoginJob(CClientConnection& connection, JobId id, CLoginTarget& target, CUser& user)
    : CRcvItemsJob(connection, id, nullptr, RequestType::GetChildren), m_target(target), m_password(user.GetPassword())
{
    user.WipePassword();

    const CSession* const session = connection.GetSession();
    m_answer.WriteCompact(id).WriteString(kConnectionVersion).WriteU32(kReservedField);
    m_answer.WriteU8(session && session->TakesSingleMessages());
    Flatten(user, m_answer);
}

CLoginJob::~CLoginJob()
{
    WipeString(m_password);
    if (CVosk* vosk = GetVosk())
        vosk->EndRootList();
}

void CLoginJob::OnReply(CFlat& reply)
{
    if (m_state == State::AwaitingChallenge)
        OnChallenge(reply);
    else if (m_state == State::AwaitingResult)
        OnResult(reply);
    else
        CRcvItemsJob::OnReply(reply);
}

void CLoginJob::OnChallenge(CFlat& reply)
{
    const Challenge challenge = ReadChallenge(reply);
    if (reply.HasFailed())
        return FailOnBadReply();

    m_state = State::AwaitingResult;
    GetConnection().SetSessionKey(MakeStoredPasswordHash(m_password));
    CFlat answer = std::exchange(m_answer, {});
    WriteResponse(answer, m_password, challenge);
    WipeString(m_password);
    GetConnection().Send(answer);
}

void CLoginJob::OnResult(CFlat& reply)
{
    const ServerError result = ReadServerError(reply);
    const std::string notice = result == ServerError::Notice ? reply.ReadString() : std::string();
    if (reply.HasFailed())
        return FailOnBadReply();
    if (result == ServerError::None)
        return OnAccepted(reply);

    if (!notice.empty())
        PostNotice(0, notice);
    Fail(result);
}

void CLoginJob::OnAccepted(CFlat& reply)
{
    CClientConnection::LoginValues values;
    values.sectionCount = reply.ReadU16();
    values.serverValue = reply.ReadU32();
    const int64_t serverTime = reply.ReadTime();
    values.serverId = reply.ReadU32();
    const uint32_t serverOrdinal = reply.ReadU32();
    values.readListIdentity = reply.ReadU32();
    // That key is the read list's "none", and could name no file of marks.
    if (reply.HasFailed() || !HoldsFromServer(values.serverId != CReadList::kNoFileId, "a read-list key of none"))
        return FailOnBadReply();

    // The server has let the user in, but this program cannot hold another session.
    if (!HasRoomForOpenVosk())
        return RefuseForWantOfRoom();

    GetConnection().SetLoginValues(values);
    if (serverTime > kNoItemTime)
        ApplyTimeZone(serverTime);
    CVosk::Create(m_target.OnLoginAccepted());

    // The sections are held back meanwhile, so that the read list is there to say which of them are new.
    m_state = State::ReadingReadList;
    const WeakRef<CLoginJob> self = this;
    const ServerError result = GetConnection().ExchangeReadList(serverOrdinal);
    if (!self)
        return;
    if (result != ServerError::None)
        return Fail(result);

    m_state = State::ReceivingSections;
    // Whoever logs in times the login, so a silent server is no question for the user here.
    m_watchdog.emplace(
        *GetVosk(), [this] { Fail(ServerError::Closed); }, CReplyWatchdog::Silence::Ignored);
}

void CLoginJob::OnEnd(CFlat* end)
{
    if (!end)
        return FailOnBadReply();
    if (m_state == State::ReceivingSections)
        return EndStream(true);

    const ServerError code = ReadEndCode(end);
    if (code == ServerError::None)
        FailOnBadReply();
    else
        Fail(code);
}

void CLoginJob::EndStream(bool succeeded)
{
    if (!succeeded || !IsSessionUp())
        return Fail(ServerError::Closed);

    CVosk& vosk = *GetVosk();
    if (!vosk.GetRootItem() || !GetConnection().GetOwnUser()) {
        PostNotice(kNoResultText);
        GetConnection().SetDead();
        return Fail(ServerError::Closed);
    }

    CLoginTarget& target = m_target;
    CRcvItemsJob::EndStream(true);
    target.OnLoginComplete(vosk);
}

bool CLoginJob::IsSessionUp() const
{
    return GetConnection().IsOpen() && GetConnection().GetSession() && !(GetVosk() && GetVosk()->IsClosing());
}

void CLoginJob::Fail(ServerError code)
{
    CLoginTarget& target = m_target;
    Delete();
    target.OnLoginResult(code);
}

void CLoginJob::RefuseForWantOfRoom()
{
    CLoginTarget& target = m_target;
    Delete();
    target.OnTooManyVosks();
}

void CLoginJob::FailOnBadReply()
{
    // The end of a session has a message of its own.
    if (IsSessionUp())
        PostNotice(kNotRetrievedText);
    Fail(ServerError::Closed);
}

WeakRef<CLoginJob> SendLoginRequest(CLoginTarget& target, CUser& user, CClientConnection& connection)
{
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::Login, request);
    const WeakRef<CLoginJob> job = &connection.AddJob<CLoginJob>(id, target, user);
    connection.Send(request);
    return job;
}
