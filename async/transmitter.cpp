#include "async/transmitter.h"

#include "async/async_channel.h"
#include "async/link_trace.h"
#include "platform/core/clock.h"

namespace {

constexpr int kDefaultPollMs = 100;
constexpr int64_t kWriteNowTimeoutMs = 500;
constexpr UINT kStallTimer = 2;
constexpr int64_t kStallLimitMs = 30000;

} // namespace

CAsyncTransmitter::CAsyncTransmitter(CAsyncChannel& channel)
    : CTask({EventId::TransmitterFailed}), m_channel(channel), m_pollMs(GetAsyncSetting("TxPollFreq", kDefaultPollMs))
{
    DeclareEvent(EventId::PacketWritten, EventKind::OneShot);
    TraceInfo("Transmitter polling at %lu msec", m_pollMs);
}

void CAsyncTransmitter::Send(CAsyncPacket packet, CEventContext& owner)
{
    m_queue.push_back({std::move(packet), &owner});
    if (m_state == State::Idle)
        PostEvent(EventId::WriteNext);
}

LinkResult CAsyncTransmitter::WriteNow(const CAsyncPacket& packet)
{
    const std::string frame = packet.Encode();
    std::string_view unwritten = frame;
    return MapChannelResult(m_channel.Write(unwritten, kWriteNowTimeoutMs));
}

void CAsyncTransmitter::Drain(int64_t deadline)
{
    while (GetTickCount() < deadline && (m_state == State::Writing || BeginNextFrame()))
        WriteRest(deadline - GetTickCount());
    m_channel.DrainTx(deadline);
}

void CAsyncTransmitter::Reset()
{
    StopTimer(kStepTimer);
    WatchProgress(true);
    FlushEvents();
    m_queue.clear();
    m_state = State::Idle;
}

void CAsyncTransmitter::HandleEvent(const LinkEvent& event)
{
    if (event.id == EventId::WriteNext) {
        if (BeginNextFrame())
            WriteRest(0);
    } else if (m_state == State::Writing) {
        if (event.param == kStallTimer)
            Fail(LinkResult::IntraPacketTimeout);
        else
            WriteRest(0);
    }
}

bool CAsyncTransmitter::BeginNextFrame()
{
    while (m_state == State::Idle && !m_queue.empty()) {
        const CTransmitEntry entry = std::move(m_queue.front());
        m_queue.pop_front();
        if (!entry.owner)
            continue;
        Subscribe(EventId::PacketWritten, *entry.owner);
        m_currentType = entry.packet.type;
        m_unwritten = entry.packet.Encode();
        m_state = State::Writing;
        return true;
    }
    return false;
}

void CAsyncTransmitter::WriteRest(int64_t timeoutMs)
{
    std::string_view rest = m_unwritten;
    const ChannelResult result = m_channel.Write(rest, timeoutMs);
    if (result != ChannelResult::Success && result != ChannelResult::Timeout)
        return Fail(MapChannelResult(result));

    const size_t written = m_unwritten.size() - rest.size();
    m_unwritten.erase(0, written);
    WatchProgress(written > 0);
    if (!m_unwritten.empty())
        return StartTimer(kStepTimer, m_pollMs);

    TraceDetail("Packet type <%c> sent", m_currentType);
    SignalEvent({EventId::PacketWritten, m_currentType});
    m_state = State::Idle;
    if (!m_queue.empty())
        PostEvent(EventId::WriteNext);
}

void CAsyncTransmitter::WatchProgress(bool progressed)
{
    if (progressed)
        StopTimer(kStallTimer);
    else if (!m_stalled)
        StartTimer(kStallTimer, kStallLimitMs);
    m_stalled = !progressed;
}

void CAsyncTransmitter::Fail(LinkResult result)
{
    ReportResult("Transmitter", result);
    SignalEvent({EventId::TransmitterFailed, result});
    m_state = State::Failed;
}
