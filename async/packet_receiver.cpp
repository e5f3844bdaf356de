#include "async/packet_receiver.h"

#include "async/async_channel.h"
#include "async/link_trace.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kDefaultPollMs = 100;
constexpr size_t kReadSize = 1048;

constexpr std::pair<PacketType, EventId> kArrivals[] = {
    {PacketType::Ack, EventId::AckArrived},       {PacketType::Nak, EventId::NakArrived},
    {PacketType::Call, EventId::CallArrived},     {PacketType::Data, EventId::DataArrived},
    {PacketType::Accept, EventId::AcceptArrived}, {PacketType::Reject, EventId::RejectArrived},
    {PacketType::Hangup, EventId::HangupArrived}, {PacketType::Sync, EventId::SyncArrived},
};

} // namespace

CAsyncPacketReceiver::CAsyncPacketReceiver(CAsyncChannel& channel)
    : CTask({EventId::ReceiveFailed}), m_channel(channel), m_pollMs(GetAsyncSetting("RxPollFreq", kDefaultPollMs))
{
    for (const auto& [type, arrival] : kArrivals)
        DeclareEvent(arrival);
    TraceInfo("Receiver polling at %lu msec", m_pollMs);
}

void CAsyncPacketReceiver::Start()
{
    StartTimer(kStepTimer, m_pollMs);
}

void CAsyncPacketReceiver::Reset()
{
    StopTimer(kStepTimer);
    FlushEvents();
    m_decoder = {};
    m_buffer.clear();
    m_position = 0;
    m_pending.reset();
}

std::optional<CAsyncPacket> CAsyncPacketReceiver::TakePacket()
{
    if (m_pending)
        PostEvent(EventId::Resume);
    return std::exchange(m_pending, std::nullopt);
}

void CAsyncPacketReceiver::Poll()
{
    std::string body;
    while (!m_pending) {
        if (const LinkResult read = FillBuffer(); read == LinkResult::NoData)
            return Start();
        else if (read != LinkResult::Success)
            return SignalEvent({EventId::ReceiveFailed, read});

        // The sender's retransmission makes up for a frame that is dropped here.
        if (const LinkResult frame = m_decoder.Take(m_buffer[m_position++], body); frame == LinkResult::Success)
            Announce(body);
        else if (frame != LinkResult::NoData)
            ReportResult("Receiver", frame);
    }
}

LinkResult CAsyncPacketReceiver::FillBuffer()
{
    if (m_position < m_buffer.size())
        return LinkResult::Success;
    m_buffer.clear();
    m_position = 0;
    switch (m_channel.Read(m_buffer, kReadSize, 0)) {
    case ChannelResult::Success:
        TraceDetail("Receiver %lu read %lu bytes", m_channel.GetPortNumber(), m_buffer.size());
        return LinkResult::Success;
    case ChannelResult::Timeout:
        return LinkResult::NoData;
    case ChannelResult::ConnectionLost:
        return LinkResult::ConnectionLost;
    default:
        return LinkResult::CommError;
    }
}

void CAsyncPacketReceiver::Announce(std::string_view body)
{
    std::optional<CAsyncPacket> packet = CAsyncPacket::Parse(body);
    if (!packet)
        return;
    TraceDetail("Packet type <%c> received", packet->type);
    const EventId arrival = std::ranges::find(kArrivals, packet->type, &std::pair<PacketType, EventId>::first)->second;
    // A packet that nobody takes would stop the reading for good.
    if (!HasSubscribers(arrival))
        return;
    m_pending = std::move(packet);
    SignalEvent(arrival);
}
