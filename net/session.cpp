/*
 * Passes incoming packets to the receiver, or counts no messages without one.
 */
#include "net/session.h"

#include "net/envelope.h"

int CSession::Receive(CFlat& packet)
{
    return m_receiver ? m_receiver->ReceivePacket(packet) : 0;
}

void CSession::SetReceiver(CEnvelope* receiver)
{
    m_receiver = receiver;
}
