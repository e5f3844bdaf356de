#include "async/async_protocol.h"

#include "async/async_channel.h"
#include "async/async_session.h"
#include "async/link_trace.h"
#include "net/flat.h"
#include "platform/core/byte_order.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"

#include <utility>

namespace {

constexpr size_t kLengthSize = 2;
constexpr int64_t kLongestDrainMs = 5000;
constexpr std::string_view kSessionEnded = "Session ended";

} // namespace

CAsyncProtocol::CAsyncProtocol(CAsyncSession& session, CAsyncChannel& channel)
    : m_session(session), m_channel(channel), m_packets(channel), m_transmitter(channel)
{
    channel.Subscribe(EventId::Status, *this);
    m_packets.Subscribe(EventId::ReceiveFailed, *this);
    m_transmitter.Subscribe(EventId::TransmitterFailed, *this);
}

LinkResult CAsyncProtocol::BeginCall()
{
    TraceDetail("Beginning call.");
    if (m_state != State::Idle)
        return m_state == State::Calling ? LinkResult::CallInProgress : LinkResult::InvalidOperation;
    Begin(std::make_unique<CAsyncClientAdmin>(GetParts()), State::Calling);
    return LinkResult::Success;
}

LinkResult CAsyncProtocol::WaitForCall()
{
    TraceDetail("Waiting for call.");
    if (m_state == State::Idle)
        Begin(std::make_unique<CAsyncServerAdmin>(GetParts()), State::Listening);
    return m_state == State::Calling ? LinkResult::CallInProgress : LinkResult::Success;
}

LinkResult CAsyncProtocol::QueueMessage(std::span<const uint8_t> message, CRequestBracket* bracket, int subSession)
{
    TraceDetail("Sending msg (len=%u).", message.size());
    if (m_state != State::Connected)
        return LinkResult::ConnectionLost;
    if (subSession != kSubSession)
        return LinkResult::InvalidSubSession;
    if (message.size() > CFlat::kMaxLength)
        return LinkResult::BufferExceeded;

    std::string bytes;
    if (message.empty()) {
        TraceWarning("Zero length flat discarded during packetization");
    } else {
        AppendBigEndian(bytes, static_cast<uint16_t>(message.size()));
        bytes.append(message.begin(), message.end());
    }
    if (bytes.size() > m_sender->GetRoom() * CAsyncPacket::kMaxData)
        return LinkResult::SenderOverflowed;
    for (size_t start = 0; start < bytes.size(); start += CAsyncPacket::kMaxData)
        m_sender->Queue(bytes.substr(start, CAsyncPacket::kMaxData));

    if (bracket)
        bracket->OnSent();
    return LinkResult::Success;
}

void CAsyncProtocol::Hangup()
{
    TraceDetail("Hanging up.");
    if (m_state == State::Idle)
        return;
    if (m_state == State::Connected) {
        // The last read marks are sent just before this.
        m_sender->SendRest();
        m_transmitter.Drain(GetTickCount() + kLongestDrainMs);
    }
    DeleteDataElements();
    m_admin->OnClose();
    m_peerHungUp = false;
    OnHangupCompleted();
}

void CAsyncProtocol::HandleEvent(const LinkEvent& event)
{
    switch (event.id) {
    case EventId::Status:
        return m_session.OnStatus(event.bytes);
    case EventId::TransmitterFailed:
    case EventId::ReceiveFailed:
    case EventId::SenderFailed:
        return OnError(event);
    case EventId::DataInSequence:
        if (m_state == State::Connected)
            Reassemble(event.bytes);
        return;
    case EventId::LinkOpened:
        return StartElements();
    case EventId::Connected:
        return OnConnected();
    case EventId::ConnectFailed:
        return OnConnectFailed(event.As<LinkResult>());
    case EventId::PeerHungUp:
        TraceDetail("Hangup received.");
        m_peerHungUp = true;
        return DeleteDataElements();
    case EventId::HangupCompleted:
        TraceDetail("Hangup completed.");
        return OnHangupCompleted();
    default:
        return TraceDetail("Invalid event (id=%u,param=%0lx)", event.id, event.param);
    }
}

void CAsyncProtocol::Begin(std::unique_ptr<CAsyncAdmin> admin, State state)
{
    m_admin = std::move(admin);
    for (const EventId id : CAsyncAdmin::kEvents)
        m_admin->Subscribe(id, *this);
    m_admin->StartAdmin();
    m_state = state;
}

void CAsyncProtocol::StartElements()
{
    TraceInfo("Connection established. Starting tasks.");
    m_channel.FlushRx();
    m_receiver = std::make_unique<CAsyncReceiver>(GetParts());
    m_receiver->Subscribe(EventId::DataInSequence, *this);
    m_sender = std::make_unique<CAsyncSender>(GetParts());
    m_sender->Subscribe(EventId::SenderFailed, *this);
    m_packets.Start();
    m_admin->PostEvent(EventId::ElementsRunning);
}

void CAsyncProtocol::OnConnected()
{
    TraceDetail("Connect attempt successful.");
    m_lastResult = LinkResult::Success;
    m_state = State::Connected;
    const WeakRef<CAsyncProtocol> self = this;
    m_session.OnStatus("Session established");
    if (self)
        m_session.OnConnectResult(true);
}

void CAsyncProtocol::OnConnectFailed(LinkResult result)
{
    TraceDetail("Connect attempt failed.");
    const std::string text = Format("Unable to establish session: %s", ResultText(result));
    TraceError("%s", text);
    const WeakRef<CAsyncProtocol> self = this;
    m_session.OnStatus(text);
    if (!self)
        return;
    EndSession(result);
    m_session.OnConnectResult(false);
}

void CAsyncProtocol::OnHangupCompleted()
{
    const HangupReason reason = m_peerHungUp ? HangupReason::Remote : HangupReason::Local;
    EndSession(LinkResult::Success);
    ReportResult(kSessionEnded, LinkResult::Success);
    m_session.OnHangup(reason);
}

void CAsyncProtocol::OnError(const LinkEvent& event)
{
    if (m_state == State::Idle || m_state == State::HangingUp)
        return;
    TraceDetail("Error detected: %s; eventid=%u", ResultText(event.As<LinkResult>()), event.id);
    EmergencyHangup(event.As<LinkResult>());
}

void CAsyncProtocol::Reassemble(std::string_view data)
{
    TraceDetail("Msg received (len=%u)", data.size());
    if (m_delivering)
        TraceWarning("New msg received while delivering flat!");

    const WeakRef<CAsyncReceiver> thisConnection = m_receiver.get();
    while (!data.empty()) {
        if (m_messageLength == 0) {
            if (data.size() < kLengthSize) {
                TraceError("Invalid msg format: pkt len=%u", data.size());
                return EmergencyHangup(LinkResult::InvalidMessage);
            }
            m_messageLength = GetBigEndian<uint16_t>(data);
            if (m_messageLength == 0)
                return TraceWarning("Zero length msg discarded on receipt.");
            m_message.clear();
            data.remove_prefix(kLengthSize);
        }

        const std::string_view part = data.substr(0, m_messageLength - m_message.size());
        if (part.size() < data.size())
            TraceError("Message buffer overrun: msg len=%u; copy amt=%u", m_messageLength, data.size());
        m_message.insert(m_message.end(), part.begin(), part.end());
        data.remove_prefix(part.size());
        if (m_message.size() < m_messageLength)
            return;

        CFlat message(m_message);
        m_messageLength = 0;
        m_delivering = true;
        m_session.Receive(message);
        if (!thisConnection)
            return;
        m_delivering = false;
    }
}

void CAsyncProtocol::DeleteDataElements()
{
    m_receiver.reset();
    m_sender.reset();
    m_state = State::HangingUp;
}

void CAsyncProtocol::EmergencyHangup(LinkResult result)
{
    TraceDetail("Emergency hangup!");
    const bool wasConnecting = m_state == State::Calling || m_state == State::Listening;
    EndSession(result);
    ReportResult(kSessionEnded, result);
    if (wasConnecting)
        m_session.OnConnectResult(false);
    else
        m_session.OnHangup(HangupReason::LinkLost);
}

/// Leaves nothing of this link behind, so that the next call or listen starts afresh.
void CAsyncProtocol::EndSession(LinkResult result)
{
    if (std::exchange(m_delivering, false))
        TraceWarning("Ending session while still delivering flat!");
    DeleteDataElements();
    m_admin.reset();
    m_packets.Reset();
    m_transmitter.Reset();
    m_channel.CloseNow();
    FlushEvents();

    m_messageLength = 0;
    m_peerHungUp = false;
    m_lastResult = result;
    m_state = State::Idle;
}
