/*
 * Answers incoming calls: a caller is sent the version first, then either gets a session from the
 * factory or, when the window is full, is told that no slots are left and is hung up on. Sessions
 * and refused calls sit in two maps keyed by the object's own address, so that a bare pointer is
 * enough to take one out and end its life.
 */
#include "net/server_net_wnd.h"

#include "net/flat_batch.h"
#include "net/net_trace.h"
#include "platform/core/clock.h"

namespace {

constexpr int64_t kMillisecondsPerMinute = 60'000;

/// An empty batch with the version behind it.
CFlat MakeVersionPacket()
{
    return CFlat().WriteU8(kBatchMark).WriteU16(0).WriteU16(kNetProtocolVersion);
}

} // namespace

/// Hangs up on a caller once the no-slots word has gone out. Owned by the window until then.
class CServerNetWnd::CRefusal : public CRequestBracket {
public:
    CRefusal(CServerNetWnd& window, std::unique_ptr<CNetCall> call) : m_window(window), m_call(std::move(call)) {}

    CNetCall& GetCall() const { return *m_call; }

    void OnSent() override
    {
        MessageBeep();
        TraceNet("reqBrkt:connID=0X%X terminating!", m_call->GetHandle());
        // Takes the refusal out of the map that owns it, so it and its call are destroyed when
        // this function returns. Nothing may touch either after that.
        const auto self = m_window.m_refusals.extract(this);
    }

private:
    CServerNetWnd& m_window;
    std::unique_ptr<CNetCall> m_call;
};

CServerNetWnd::CServerNetWnd(SessionFactory makeSession)
    : CNetWnd(APPTYPE::Server), m_makeSession(std::move(makeSession))
{
}

CServerNetWnd::~CServerNetWnd()
{
    // While the sessions can still be told.
    Deregister();

    // The registration has taken these links with it.
    for (const auto& [key, refusal] : m_refusals)
        refusal->GetCall().SetDropped();
}

void CServerNetWnd::watchdogPurge(int minutes)
{
    TraceNet("watchdogPurge");
    const int64_t now = GetTickCount();
    // Walks a copy made of weak references, since a hang-up can delete the session and change the
    // window's own list.
    for (const WeakRef<CRemoteSession>& session : CopySessionsToArray()) {
        // With 5 minutes the limit is 300,000 ms, and a silence of exactly that length still
        // passes.
        if (session && now - session->m_lastReceiveTick > minutes * kMillisecondsPerMinute)
            session->Hangup();
    }
}

void CServerNetWnd::OnCallRcvd(HCONNECTION connection)
{
    auto call = std::make_unique<CNetCall>(GetRegistrationIndex(), connection);
    call->Send(MakeVersionPacket().GetBuffer());
    if (IsFull())
        return Refuse(std::move(call));

    std::unique_ptr<CRemoteSession> made = m_makeSession();
    if (!VT_ASSERT(made))
        return;
    CRemoteSession& session = *made;
    m_ownedSessions.emplace(&session, std::move(made));
    AddSession(session, std::move(call));
    TraceNet("OnCallRcvd:Add session, connID=0x%X", connection);
}

void CServerNetWnd::Refuse(std::unique_ptr<CNetCall> call)
{
    Log("OnCallRcvd:No more slots available!");
    auto made = std::make_unique<CRefusal>(*this, std::move(call));
    CRefusal* refusal = made.get();
    m_refusals.emplace(refusal, std::move(made));

    // TCP/IP has written by the time it returns, and reports nothing.
    if (!refusal->GetCall().Send(ControlWord::NoSlots, refusal) || GetProtocol() == PROTOCOLTYPE::TcpIp)
        refusal->OnSent();
}

void CServerNetWnd::OnHangupRcvd(HCONNECTION connection, HANGUPTYPE type)
{
    for (const auto& [key, refusal] : m_refusals) {
        if (refusal->GetCall().GetHandle() == connection)
            refusal->GetCall().SetDropped();
    }
    CNetWnd::OnHangupRcvd(connection, type);
}

void CServerNetWnd::EndSession(CRemoteSession& session, HangupReason reason)
{
    // Keeps the session alive until the base class has finished with it, and deletes it on return.
    // A session that is not in the map gives an empty handle, which does nothing.
    const auto owned = m_ownedSessions.extract(&session);
    CNetWnd::EndSession(session, reason);
}
