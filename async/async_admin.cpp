#include "async/async_admin.h"

#include "async/async_channel.h"
#include "async/link_trace.h"

#include <utility>

namespace {

constexpr int kDefaultStartupDelayMs = 1000;
constexpr int64_t kCallPeriodMs = 5000;
constexpr int kMostCalls = 10;
constexpr int64_t kGoodbyeMs = 500;

} // namespace

CAsyncAdmin::CAsyncAdmin(std::string_view role, const LinkParts& parts, EventId start,
                         std::initializer_list<EventId> arrivals)
    : CAsyncElement(role, parts, {}, arrivals), m_start(start)
{
    for (const EventId id : kEvents)
        DeclareEvent(id);
    parts.channel.Subscribe(EventId::ChannelOpened, *this);
}

void CAsyncAdmin::OnClose()
{
    if (m_state != State::Calling && m_state != State::Connected)
        return;
    m_parts.channel.FlushTx();
    m_parts.transmitter.WriteNow({PacketType::Hangup});
    Delay(kGoodbyeMs);
}

void CAsyncAdmin::OnEvent(const LinkEvent& event)
{
    if (event.id == m_start && m_state == State::Idle) {
        m_state = State::Opening;
        if (const ChannelResult begun = m_parts.channel.Open(m_start == EventId::StartListening);
            begun != ChannelResult::Success)
            Fail(MapChannelResult(begun));
    } else if (event.id == EventId::ChannelOpened && m_state == State::Opening) {
        if (const auto opened = event.As<ChannelResult>(); opened != ChannelResult::Success)
            return Fail(MapChannelResult(opened));
        m_state = State::Open;
        SignalEvent(EventId::LinkOpened);
    }
}

void CAsyncAdmin::OnPeerHangup()
{
    m_state = State::Idle;
    SignalEvent(EventId::PeerHungUp);
    SignalEvent(EventId::HangupCompleted);
}

void CAsyncAdmin::Fail(LinkResult result)
{
    m_state = State::Idle;
    OnFailure(result, EventId::ConnectFailed);
}

CAsyncClientAdmin::CAsyncClientAdmin(const LinkParts& parts)
    : CAsyncAdmin("Client admin", parts, EventId::StartCall,
                  {EventId::AcceptArrived, EventId::RejectArrived, EventId::HangupArrived})
{
}

void CAsyncClientAdmin::OnEvent(const LinkEvent& event)
{
    // The delay gives the answering side time to start its own elements.
    if (event.id == EventId::ElementsRunning && m_state == State::Open)
        StartTimer(kStepTimer, GetAsyncSetting("ProtocolStartupDelay", kDefaultStartupDelayMs));
    else if (event.id == EventId::Timer && (m_state == State::Open || m_state == State::Calling))
        SendCall();
    else
        CAsyncAdmin::OnEvent(event);
}

void CAsyncClientAdmin::OnPacket(CAsyncPacket packet)
{
    const bool calling = m_state == State::Calling;
    if (packet.type == PacketType::Hangup && (calling || m_state == State::Connected)) {
        OnPeerHangup();
    } else if (packet.type == PacketType::Reject && calling) {
        Fail(LinkResult::CallRejected);
    } else if (packet.type == PacketType::Accept && calling) {
        StopTimer(kStepTimer);
        m_state = State::Connected;
        SignalEvent(EventId::Connected);
    }
}

void CAsyncClientAdmin::SendCall()
{
    if (m_callsSent == kMostCalls)
        return Fail(LinkResult::RetryLimit);
    if (m_callsSent++ > 0)
        TraceDetail("%s: client retrying call", GetName());
    SendPacket({PacketType::Call, kProtocolVersion});
    StartTimer(kStepTimer, kCallPeriodMs);
    m_state = State::Calling;
}

CAsyncServerAdmin::CAsyncServerAdmin(const LinkParts& parts)
    : CAsyncAdmin("Server admin", parts, EventId::StartListening, {EventId::CallArrived, EventId::HangupArrived})
{
}

void CAsyncServerAdmin::OnEvent(const LinkEvent& event)
{
    if (event.id == EventId::ChannelOpened)
        ReportResult("Admin: open completed", MapChannelResult(event.As<ChannelResult>()));
    else if (event.id != EventId::StartListening)
        TraceDetail("%s: event %u ignored in state %u", GetName(), event.id, m_state);
    CAsyncAdmin::OnEvent(event);
}

void CAsyncServerAdmin::OnPacket(CAsyncPacket packet)
{
    if (m_state != State::Open && m_state != State::Connected)
        return;
    if (packet.type == PacketType::Hangup)
        return OnPeerHangup();

    TraceDetail("%s: call received", GetName());
    if (packet.number != kProtocolVersion) {
        SendPacket({PacketType::Reject});
        m_state = State::Open;
        return TraceError("Protocol version mismatch: caller=%u; this=%u", packet.number, kProtocolVersion);
    }
    // A repeated call may have crossed the accept on the line.
    SendPacket({PacketType::Accept});
    if (std::exchange(m_state, State::Connected) != State::Connected)
        SignalEvent(EventId::Connected);
}
