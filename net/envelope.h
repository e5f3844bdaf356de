#pragma once

#include "net/flat_batch.h"

/// The connection as its envelopes, and through them its session, know it.
class CEnvelopeOwner : public CWeakTarget {
public:
    virtual ~CEnvelopeOwner() = default;

    /// Keeps an incoming message for DeliverIncoming. Runs no handler.
    virtual void QueueIncoming(CFlat message) = 0;

    /// Runs the handlers of the messages kept. The owner may be gone afterwards.
    virtual void DeliverIncoming() = 0;

    virtual void SetState(HangupReason state) = 0;
};

/// A batch that also receives: it splits each incoming packet into its messages. Owned by its connection.
class CEnvelope : public CFlatBatch {
public:
    CEnvelope(CEnvelopeOwner& owner, CSession* channel, size_t limit);

    /// Returns the number of messages in the packet. The envelope may be gone afterwards.
    int ReceivePacket(CFlat& packet);

    CEnvelopeOwner& GetOwner() const { return m_owner; }

protected:
    /// Takes one message of a packet. Must run no handler, since the rest of the packet has yet to be queued.
    virtual void DeliverMessage(CFlat message);

private:
    CEnvelopeOwner& m_owner;
};
