#pragma once

#include "net/envelope.h"
#include "platform/window/handle.h"

#include <vector>

/// "QBMsgRcvd", posted to the main window. Its long parameter is a CDeferredMessage, which the message owns.
UINT GetDeferredMessageId();

/// What a modem session has received, on its way through the main loop.
class CDeferredMessage {
public:
    CDeferredMessage(CEnvelopeOwner& connection, CFlat message);

    /// Hands the message to its connection, if that still exists.
    void Dispatch();

private:
    WeakRef<CEnvelopeOwner> m_connection;
    CFlat m_message;
};

/// The client's envelope. Read marks ride on its outgoing packets, and what a modem session receives is delivered from
/// the main loop, not from inside the link's own handlers. A client connection owns two: one receives, one sends.
class CClientEnvelope : public CEnvelope {
public:
    CClientEnvelope(CEnvelopeOwner& owner, CSession* channel);

    /// Has the item reported as read with a later packet.
    void AddPendingId(uint32_t id);

    /// Reports what is pending now, even a single id.
    void FlushPendingIds();

protected:
    void OnFlush() override;
    void DeliverMessage(CFlat message) override;

private:
    std::vector<uint32_t> m_pendingIds;
    bool m_finalFlush = false;
};
