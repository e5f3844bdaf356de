#include "net/envelope.h"

#include <utility>

CEnvelope::CEnvelope(CEnvelopeOwner& owner, CSession* channel, size_t limit)
    : CFlatBatch(channel, limit), m_owner(owner)
{
}

int CEnvelope::ReceivePacket(CFlat& packet)
{
    int delivered = 0;
    if (packet.ReadU8() == kBatchMark) {
        for (const int count = packet.ReadU16(); delivered < count; ++delivered) {
            CFlat message = packet.ReadFlat();
            if (packet.HasFailed())
                break;
            DeliverMessage(std::move(message));
        }
    } else if (!packet.HasFailed()) {
        DeliverMessage(CFlat(packet.GetBuffer()));
        delivered = 1;
    }
    m_owner.DeliverIncoming();
    return delivered;
}

void CEnvelope::DeliverMessage(CFlat message)
{
    if (GetChannel())
        m_owner.QueueIncoming(std::move(message));
}
