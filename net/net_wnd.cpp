/*
 * Registers a hidden window with the transport manager and turns the notices that arrive there
 * into calls on sessions. A packet goes through OnPktRcvd to OnPacket, which takes out the version
 * and the control words and passes the rest to the session. Both hangup and OnHangupRcvd end in
 * RemoveSession, while AbortAll bypasses it. Transport calls and session handlers may destroy the
 * window or a session, so weak references are checked after them.
 */
#include "net/net_wnd.h"

#include "libs/tptmgr/notices.h"
#include "libs/tptmgr/tptmgr.h"
#include "net/flat.h"
#include "net/list_of_net_wnds.h"
#include "net/net_trace.h"
#include "platform/core/clock.h"

#include <utility>

namespace {

constexpr size_t kMaxClientSessions = 8;
constexpr size_t kMaxServerSessions = 350;
constexpr size_t kMaxNetBiosServerSessions = 200;

constexpr size_t kVersionOffset = 3;
constexpr size_t kVersionPacketLength = 5;

void LogTransportText(TptLogKind kind, const char* text)
{
    switch (kind) {
    case TptLogKind::Log:
        return Log("%s", text);
    case TptLogKind::Detail:
        return TraceNet("%s", text);
    case TptLogKind::Status:
        return Stat("%s", text);
    }
}

HangupReason ToReason(HANGUPTYPE type)
{
    switch (type) {
    case HANGUPTYPE::hangupWatchdog:
        return HangupReason::LinkLost;
    case HANGUPTYPE::hangupSndNoRsp:
        return HangupReason::SendUnanswered;
    case HANGUPTYPE::hangupRemote:
        return HangupReason::Remote;
    case HANGUPTYPE::hangupNoServerSlots:
        return HangupReason::NoServerSlots;
    // Yields None, so EndSession does not tell the session.
    case HANGUPTYPE::hangupLocal:
        break;
    }
    return HangupReason::None;
}

} // namespace

bool CSessionWnd::CreateSessionWindow(PROTOCOLTYPE protocol)
{
    m_protocol = protocol;
    return CreateEx(WS_EX_TRANSPARENT, kPlainWindowClass, "VT_Net_Window", WS_POPUP, {});
}

CNetWnd::CNetWnd(APPTYPE appType) : m_appType(appType), m_list(CListOfNetWnds::Join(*this)) {}

// Leaving the list first keeps the watchdog from calling a window that is being torn down. Virtual
// calls made from here reach this class's EndSession, not a derived override.
CNetWnd::~CNetWnd()
{
    m_list->Leave(*this);
    Deregister();
}

bool CNetWnd::Register(const std::string& stationName, const std::string& serviceName, uint16_t wordParam,
                       PROTOCOLTYPE protocol)
{
    if (m_state != State::NotRegistered || !CreateSessionWindow(protocol))
        return false;

    // A transport may pump while it starts.
    const WeakRef<CNetWnd> self = this;
    // Neither NotRegistered nor Registered, so while the transport pumps, a second Register is
    // refused and Deregister does nothing.
    m_state = State::Registering;
    int rgstIdx = kNoRegistration;
    const bool registered = TptRegister(m_appType, kTptVersion, protocol, m_hWnd, wordParam, stationName.c_str(),
                                        serviceName.c_str(), LogTransportText, &rgstIdx) > 0;
    // The destructor did not deregister, as the state was still Registering, so the index in the
    // local variable is given back here.
    if (!self) {
        TptDeregister(rgstIdx, LogTransportText);
        return false;
    }

    m_rgstIdx = rgstIdx;
    Log("%s Zarvo registration idx=%d %s", IsServer() ? "Server" : "Client", rgstIdx, registered ? "OK" : "failed!");
    if (registered) {
        m_state = State::Registered;
    } else {
        MessageBeep();
        Release();
    }
    return registered;
}

void CNetWnd::Deregister()
{
    if (!IsRegistered())
        return;
    Log("removeAllSessions:");
    const WeakRef<CNetWnd> self = this;
    // Each hangup takes the front session off the list, which ends the loop; a session's handler
    // may destroy this window on the way.
    while (self && !m_sessions.empty())
        hangup(*m_sessions.front(), HANGUPTYPE::hangupLocal);
    // A handler may have called Deregister itself, and then the release is already done.
    if (self && IsRegistered())
        Release();
}

void CNetWnd::Release()
{
    // The window goes first, and with it the notices still queued, whose records are the transport's.
    m_state = State::NotRegistered;
    DestroyWindow();
    TptDeregister(std::exchange(m_rgstIdx, kNoRegistration), LogTransportText);
}

void CNetWnd::AbortAll()
{
    if (!IsRegistered())
        return;
    // Aborted blocks both Register and Deregister from here on.
    m_state = State::Aborted;
    DestroyWindow();
    while (!m_sessions.empty()) {
        const std::unique_ptr<CNetCall> call = DetachCall(*m_sessions.front());
        // Keeps the call's destructor from hanging up, since TptAbort deals with the connection
        // instead.
        call->SetDropped();
        TptAbort(m_rgstIdx, call->GetHandle(), false);
    }
    TptAbort(std::exchange(m_rgstIdx, kNoRegistration), 0, true);
}

std::vector<WeakRef<CRemoteSession>> CNetWnd::CopySessionsToArray() const
{
    return {m_sessions.begin(), m_sessions.end()};
}

void CNetWnd::hangup(CRemoteSession& session, HANGUPTYPE type)
{
    if (!session.m_call)
        return TraceNet("hangup: ignored on no associated session!");
    TraceNet("hangup:Removing session,connID=0x%X", session.GetConnectionId());

    // A server without slots hangs up by itself.
    const bool noSlots = type == HANGUPTYPE::hangupNoServerSlots;
    if (noSlots)
        session.m_call->SetDropped();
    // A hang-up by this side is reported even to a session that is still validating. This must
    // come before RemoveSession, which reads the flag.
    if (type == HANGUPTYPE::hangupLocal)
        session.m_validating = false;
    RemoveSession(session, noSlots ? HangupReason::NoServerSlots : HangupReason::Local);
}

LRESULT CNetWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto connection = static_cast<HCONNECTION>(wParam);
    if (message == WMU_PACKET_RECEIVED) {
        OnPktRcvd(connection, *FromParam<const tagPktRcvdParams>(lParam));
    } else if (message == WMU_HANGUP_RECEIVED) {
        OnHangupRcvd(connection, FromParam<const tagHangupRcvdParams>(lParam)->hangupType);
    } else if (message == WMU_CALL_RECEIVED) {
        OnCallRcvd(connection);
    } else if (message == WMU_PACKET_SENT) {
        if (void* bracket = FromParam<const tagPktSentParams>(lParam)->lpBracket; VT_ASSERT(bracket))
            static_cast<CRequestBracket*>(bracket)->OnSent();
    } else {
        return CSessionWnd::WindowProc(message, wParam, lParam);
    }
    return 0;
}

void CNetWnd::OnEndSession(bool ending)
{
    if (ending)
        Deregister();
}

void CNetWnd::OnPktRcvd(HCONNECTION connection, const tagPktRcvdParams& params)
{
    // Answered first, as the session's handlers may outlast the transport.
    CFlat packet(params.lpPacket);
    ::SendMessage(params.hWndSender, WMU_PACKET_PROCESSED, 0, ToParam(&params));

    // Looked up only after the reply, since the session may have gone while SendMessage waited.
    // From here on only the copied packet is used, not the transport's record.
    if (CRemoteSession* session = getSess(connection))
        OnPacket(*session, packet);
    else
        TraceNet("OnPktRcvd:pSess not found for connID=0x%X !", connection);
}

void CNetWnd::OnPacket(CRemoteSession& session, CFlat& packet)
{
    // A call made from this side starts without a version, and its first packet of five bytes or
    // more is taken as the one that brings it.
    const bool awaitsVersion = !session.m_call->GetVersion();
    if (awaitsVersion && packet.GetLength() >= kVersionPacketLength)
        return OnProtocolVersion(session, packet);
    // A batch cannot be mistaken for a control word: its first byte, 0x7F, is the low byte of the
    // word read, which is zero in every control word. After a hang-up word the session may be
    // gone, so it is not touched again.
    if (packet.GetLength() >= sizeof(ControlWord) && OnControlWord(session, ControlWord{packet.ReadU16()}))
        return;

    session.m_lastReceiveTick = GetTickCount();
    // Drops data that comes before the version, an empty packet and one over 32767 bytes, though
    // each has already counted as a sign of life.
    if (awaitsVersion || packet.GetLength() == 0 || packet.IsTooLong())
        return TraceNet("OnPktRcvd: invalid length");
    TraceNet("OnPktRcvd:%5ld bytes:connID=0x%X", packet.GetLength(), session.GetConnectionId());
    // The control word test consumed two bytes, which belong to the message.
    packet.Rewind();
    session.Receive(packet);
}

void CNetWnd::OnProtocolVersion(CRemoteSession& session, CFlat& packet)
{
    // The version follows three other bytes: 0B 01 at offsets 3 and 4 reads as 0x010B, which is
    // 267.
    packet.SeekRead(kVersionOffset);
    session.m_call->SetVersion(packet.ReadU16());
    TraceNet("connID=%X protocol version Rcvd ", session.GetConnectionId());
}

bool CNetWnd::OnControlWord(CRemoteSession& session, ControlWord word)
{
    switch (word) {
    case ControlWord::Hangup:
        hangup(session, HANGUPTYPE::hangupRemote);
        return true;
    case ControlWord::NoSlots:
        hangup(session, HANGUPTYPE::hangupNoServerSlots);
        return true;
    case ControlWord::KeepAlive:
        session.m_lastReceiveTick = GetTickCount();
        TraceNet("watchdogKeepAlive Rcvd");
        return true;
    case ControlWord::AreYouAlive:
        session.m_call->Send(ControlWord::KeepAlive);
        TraceNet("watchdogAreYouAliveRsp");
        TraceNet("watchdogAreYouAlive Rcvd:response Sent");
        return true;
    }
    return false;
}

void CNetWnd::OnHangupRcvd(HCONNECTION connection, HANGUPTYPE type)
{
    CRemoteSession* session = getSess(connection);
    if (!session)
        return TraceNet("OnHangupRcvd: ignored on no associated session!");
    TraceNet("OnHangupRcvd:Removing session,connID=0x%X", connection);
    // The transport has ended the link itself, so destroying the call must not hang up again.
    session->m_call->SetDropped();
    RemoveSession(*session, ToReason(type));
}

void CNetWnd::RemoveSession(CRemoteSession& session, HangupReason reason)
{
    // A transport may pump while it hangs up.
    const WeakRef<CNetWnd> self = this;
    const WeakRef<CRemoteSession> removed = &session;
    // Copied now, since the session may be destroyed during the hang-up below.
    const bool validating = session.m_validating;
    if (validating)
        session.m_refusedForSlots = reason == HangupReason::NoServerSlots;
    DetachCall(session).reset();
    // A validating session gets no OnHangup; it only keeps whether it was refused for want of
    // slots.
    if (self && removed && !validating)
        EndSession(session, reason);
}

void CNetWnd::EndSession(CRemoteSession& session, HangupReason reason)
{
    if (reason != HangupReason::None)
        session.OnHangup(reason);
}

bool CNetWnd::IsFull() const
{
    if (!IsServer())
        return m_sessions.size() >= kMaxClientSessions;
    const bool hasFewerSlots = GetProtocol() == PROTOCOLTYPE::NetBios || GetProtocol() == PROTOCOLTYPE::Vin;
    // Reaching the limit counts as full: the 200th session fills a NetBios or Vin server, while
    // other protocols go on to 350.
    return m_sessions.size() >= (hasFewerSlots ? kMaxNetBiosServerSessions : kMaxServerSessions);
}

void CNetWnd::AddSession(CRemoteSession& session, std::unique_ptr<CNetCall> call)
{
    session.m_netWnd = this;
    session.m_call = std::move(call);
    // Silence is counted from joining, so a new session does not start out looking long silent.
    session.m_lastReceiveTick = GetTickCount();
    m_sessions.push_back(&session);
}

// Leaves the session with a null call, by which a second hangup sees that there is nothing left to
// do.
std::unique_ptr<CNetCall> CNetWnd::DetachCall(CRemoteSession& session)
{
    std::erase(m_sessions, &session);
    return std::move(session.m_call);
}

// Gives null for a connection whose session has been detached, so a late notice finds nothing to
// act on.
CRemoteSession* CNetWnd::getSess(HCONNECTION connection) const
{
    for (CRemoteSession* session : m_sessions) {
        if (session->GetConnectionId() == connection)
            return session;
    }
    TraceNet("getSess: sess not found for connID=0x%X", connection);
    return nullptr;
}
