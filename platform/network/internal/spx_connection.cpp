#include "platform/network/internal/spx_connection.h"

#include "platform/core/clock.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kLargestWindow = 16;
constexpr size_t kMostHeldPackets = 256;

constexpr int64_t kFirstRetryMs = 40;
constexpr int64_t kLongestRetryMs = 1000;
constexpr int64_t kSilenceBeforeProbeMs = 3000;
constexpr int kMostTries = 32;

} // namespace

CSpxConnection::CSpxConnection(const CIpxLink& link, uint16_t number, uint16_t socket, const IPXAddress& partner,
                               bool watchdog)
    : m_link(link), m_number(number), m_own(link.GetAddress(socket)), m_partner(partner), m_watchdog(watchdog)
{
}

CSpxConnection::~CSpxConnection()
{
    CancelBlock(m_call);
    for (const Outgoing& outgoing : m_unacknowledged)
        CancelBlock(outgoing.block);
}

void CSpxConnection::AcknowledgeTermination(const CIpxLink& link, const SPXHeader& request)
{
    SPXHeader header{{IpxPacketType::Spx, request.source, link.GetAddress(request.destination.socket)}};
    header.connectionControl = kSpxSystemPacket;
    header.dataStreamType = SpxStreamType::TerminateAcknowledge;
    header.sourceConnectionID = request.destConnectionID;
    header.destConnectionID = request.sourceConnectionID;
    header.sequenceNumber = request.acknowledgeNumber;
    header.acknowledgeNumber = header.allocationNumber = static_cast<uint16_t>(request.sequenceNumber + 1);
    link.Send({header, {}}, request.source.node);
}

void CSpxConnection::Call(ECB& block)
{
    m_state = State::Calling;
    m_call = &block;
    SendSystemPacket(kSpxAcknowledgeRequest);
    ArmTimer();
}

void CSpxConnection::Answer(const SPXHeader& call)
{
    m_partnerNumber = call.sourceConnectionID;
    OnPacket({call, {}});
}

void CSpxConnection::Send(ECB& block)
{
    const uint8_t control = block.header.connectionControl & ~kSpxSystemPacket;
    Enqueue({&block, control, block.header.dataStreamType, block.data});
}

void CSpxConnection::Terminate(ECB& block)
{
    m_state = State::Terminating;
    m_held.clear();
    Enqueue({&block, 0, SpxStreamType::Terminate, {}});
}

void CSpxConnection::Abort()
{
    m_held.clear();
    Close();
}

void CSpxConnection::Forget(const ECB& block)
{
    if (m_call == &block) {
        m_call = nullptr;
        Abort();
    }
    for (Outgoing& outgoing : m_unacknowledged) {
        if (outgoing.block == &block)
            outgoing.block = nullptr;
    }
}

bool CSpxConnection::IsFromPartner(const SPXHeader& header) const
{
    // The network number is left out: whatever a caller gives for it, the answer comes from network 0.
    return header.destination.socket == m_own.socket && header.source.node == m_partner.node &&
           header.source.socket == m_partner.socket &&
           (m_state == State::Calling ? header.destConnectionID == m_number
                                      : header.sourceConnectionID == m_partnerNumber);
}

void CSpxConnection::OnPacket(IpxPacket packet)
{
    const SPXHeader header = packet.header;
    if (m_state == State::Calling) {
        m_state = State::Open;
        m_partnerNumber = header.sourceConnectionID;
        CompleteBlock(std::exchange(m_call, nullptr), IpxCode::Success);
    }
    if (m_state != State::Closed) {
        OnAcknowledge(header);
        if (!(header.connectionControl & kSpxSystemPacket))
            OnSequencedPacket(std::move(packet));
    }

    if (m_state == State::Closed) {
        if (header.dataStreamType == SpxStreamType::Terminate)
            AcknowledgeTermination(m_link, header);
        return;
    }
    if (header.connectionControl & kSpxAcknowledgeRequest)
        SendSystemPacket(0);
}

void CSpxConnection::OnAcknowledge(const SPXHeader& header)
{
    m_unansweredTries = 0;
    const size_t count = static_cast<uint16_t>(header.acknowledgeNumber - m_oldestSequence);
    if (count > m_unacknowledged.size())
        return;

    // One packet may always go: it finds out when a partner without room has some again.
    const size_t allowed = static_cast<uint16_t>(header.allocationNumber + 1 - header.acknowledgeNumber);
    m_window = std::clamp<size_t>(allowed, 1, kLargestWindow);
    m_oldestSequence = header.acknowledgeNumber;
    m_transmitted -= std::min(count, m_transmitted);
    for (size_t i = 0; i < count; ++i) {
        CompleteBlock(m_unacknowledged.front().block, IpxCode::Success);
        m_unacknowledged.pop_front();
    }

    if (IsTerminating() && m_unacknowledged.empty())
        return Close();
    if (count > 0 || m_unacknowledged.empty()) {
        TransmitUpTo(m_window);
        ArmTimer();
    }
}

void CSpxConnection::OnSequencedPacket(IpxPacket packet)
{
    if (packet.header.sequenceNumber != m_expectedSequence || m_held.size() >= kMostHeldPackets)
        return;
    ++m_expectedSequence;
    const bool terminates = packet.header.dataStreamType == SpxStreamType::Terminate;
    if (IsOpen())
        m_held.push_back({std::move(packet), IpxCode::Success});
    if (terminates)
        Close();
}

void CSpxConnection::OnTick()
{
    if (const std::optional<int64_t> due = GetDue(); !due || GetTickCount() < *due)
        return;
    if (++m_unansweredTries > kMostTries)
        return GiveUp();

    if (m_unacknowledged.empty()) {
        SendSystemPacket(kSpxAcknowledgeRequest);
    } else {
        // The others follow when this one is acknowledged.
        m_transmitted = 0;
        TransmitUpTo(1);
    }
    ArmTimer();
}

std::optional<int64_t> CSpxConnection::GetDue() const
{
    const bool idle = IsOpen() && m_unacknowledged.empty();
    if (m_state == State::Closed || (idle && !m_watchdog))
        return std::nullopt;
    return m_due;
}

void CSpxConnection::DeliverArrival(ECB& block)
{
    Arrival arrival = std::move(m_held.front());
    m_held.pop_front();
    block.connection = arrival.packet.header.destConnectionID = m_number;
    FillBlock(block, std::move(arrival.packet), arrival.code);
}

SPXHeader CSpxConnection::MakeHeader(uint8_t control, size_t queueIndex) const
{
    SPXHeader header{{IpxPacketType::Spx, m_partner, m_own}};
    header.connectionControl = control;
    header.sourceConnectionID = m_number;
    header.destConnectionID = m_partnerNumber;
    header.sequenceNumber = static_cast<uint16_t>(m_oldestSequence + queueIndex);
    header.acknowledgeNumber = m_expectedSequence;
    header.allocationNumber = static_cast<uint16_t>(m_expectedSequence + kMostHeldPackets - m_held.size() - 1);
    return header;
}

void CSpxConnection::SendSystemPacket(uint8_t control) const
{
    m_link.Send({MakeHeader(control | kSpxSystemPacket, m_transmitted), {}}, m_partner.node);
}

void CSpxConnection::Enqueue(Outgoing outgoing)
{
    m_unacknowledged.push_back(std::move(outgoing));
    TransmitUpTo(m_window);
    if (m_unacknowledged.size() == 1)
        ArmTimer();
}

void CSpxConnection::TransmitUpTo(size_t count)
{
    for (; m_transmitted < std::min(count, m_unacknowledged.size()); ++m_transmitted) {
        const Outgoing& outgoing = m_unacknowledged[m_transmitted];
        IpxPacket packet{MakeHeader(outgoing.control | kSpxAcknowledgeRequest, m_transmitted), outgoing.data};
        packet.header.dataStreamType = outgoing.streamType;
        m_link.Send(packet, m_partner.node);
    }
}

void CSpxConnection::GiveUp()
{
    // Whoever is waiting hears of it, and failing that a receive.
    ECB*& waiting = m_unacknowledged.empty() ? m_call : m_unacknowledged.front().block;
    if (waiting)
        CompleteBlock(std::exchange(waiting, nullptr), IpxCode::NoAnswer);
    else if (IsOpen())
        m_held.push_back({{SPXHeader{{IpxPacketType::Spx, m_own, m_partner}}, {}}, IpxCode::NoAnswer});
    Close();
}

void CSpxConnection::Close()
{
    m_state = State::Closed;
    CompleteBlock(std::exchange(m_call, nullptr), IpxCode::Terminated);
    for (const Outgoing& outgoing : std::exchange(m_unacknowledged, {}))
        CompleteBlock(outgoing.block, IpxCode::Terminated);
}

void CSpxConnection::ArmTimer()
{
    const bool resting = IsOpen() && m_unacknowledged.empty() && m_unansweredTries == 0;
    m_due = GetTickCount() +
            (resting ? kSilenceBeforeProbeMs : std::min(kFirstRetryMs << m_unansweredTries, kLongestRetryMs));
}
