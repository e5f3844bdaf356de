#include "async/async_receiver.h"

#include "async/link_trace.h"
#include "async/sliding_window.h"

CAsyncReceiver::CAsyncReceiver(const LinkParts& parts)
    : CAsyncElement("Receiver", parts, {EventId::DataInSequence}, {EventId::DataArrived, EventId::SyncArrived})
{
}

void CAsyncReceiver::OnPacket(CAsyncPacket packet)
{
    if (packet.type == PacketType::Sync) {
        TraceDetail("%s: sync rcvd: receiver=%u; sender=%u", GetName(), m_expected, packet.number);
        Answer(PacketType::Ack);
    } else if (packet.number == m_expected) {
        m_nakSent = false;
        m_expected = CSlidingWindow::After(m_expected);
        TraceDetail("%s: window advanced: win=[%u,%u]", GetName(), m_expected, CSlidingWindow::After(m_expected));
        SignalEvent({EventId::DataInSequence, packet.subSession, std::move(packet.data)});
    } else {
        TraceDetail("%s: seq. error: got %u; expected %u", GetName(), packet.number, m_expected);
        if (!m_nakSent)
            Answer(PacketType::Nak);
    }
}

void CAsyncReceiver::Answer(PacketType type)
{
    m_nakSent = type == PacketType::Nak;
    SendPacket({type, m_expected, kSubSession});
    TraceDetail("%s: sent %s: seq=%u", GetName(), m_nakSent ? "NAK" : "ACK", m_expected);
}
