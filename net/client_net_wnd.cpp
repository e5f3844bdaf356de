#include "net/client_net_wnd.h"

#include "net/net_trace.h"
#include "platform/core/clock.h"
#include "platform/system/profile.h"
#include "platform/window/message_loop.h"

CallResult CClientNetWnd::call(CRemoteSession& session, const void* target, XCALLTYPE callType)
{
    if (!VT_ASSERT(!session.m_call))
        return CallResult::NoAnswer;
    session.m_netWnd = this;
    if (IsFull())
        return CallResult::NoFreeSlot;

    const WeakRef<CClientNetWnd> self = this;
    const WeakRef<CRemoteSession> caller = &session;
    auto newCall = std::make_unique<CNetCall>(GetRegistrationIndex(), callType, target);
    if (!newCall->IsConnected() || !self || !caller || !IsRegistered()) {
        TraceNet("call target not responding");
        return CallResult::NoAnswer;
    }

    AddSession(session, std::move(newCall));
    session.m_validating = true;
    session.m_refusedForSlots = false;
    WaitForVersion(caller);
    if (!caller)
        return CallResult::NoAnswer;
    session.m_validating = false;

    // A window that has gone has taken the call with it. A full server greets a caller before it turns it away.
    if (!session.m_call)
        return session.m_refusedForSlots ? CallResult::ServerFull : CallResult::NoAnswer;

    const std::optional<uint16_t> version = session.m_call->GetVersion();
    if (version == kNetProtocolVersion) {
        TraceNet("call:Added sessIdx=%d,connID=0x%X", GetSessionCount() - 1, session.GetConnectionId());
        return CallResult::Connected;
    }
    Log(version ? "call:wrong server protocol version!" : "call:no server protocol version rsp!");
    DetachCall(session).reset();
    return version ? CallResult::WrongVersion : CallResult::NoAnswer;
}

void CClientNetWnd::WaitForVersion(const WeakRef<CRemoteSession>& session)
{
    const int64_t limit = CProfile().GetInt("Vantrell", "Timeout", kDefaultTimeoutSeconds) * int64_t{1000};
    const int64_t start = GetTickCount();
    for (;;) {
        DispatchWaitingMessages();
        if (!session || !session->m_call || session->m_call->GetVersion() == kNetProtocolVersion)
            return;
        if (GetTickCount() - start > limit)
            return;
        Yield();
    }
}

void CClientNetWnd::watchdogKeepAlive()
{
    TraceNet("watchdogKeepAlive");
    for (const WeakRef<CRemoteSession>& session : CopySessionsToArray()) {
        if (session && session->m_call)
            session->m_call->Send(ControlWord::KeepAlive);
    }
}
