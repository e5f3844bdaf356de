#pragma once

#include "net/flat.h"
#include "net/session.h"

/// The first byte of a packet that holds several messages. No single message starts with it.
constexpr uint8_t kBatchMark = 0x7F;

/// The mark and the count of messages that open a packet.
constexpr size_t kBatchHeaderLength = 3;
/// The compact length in front of a message of 255 bytes or more.
constexpr size_t kLongMessagePrefixLength = 3;

/// The longest message that can be sent, over any session: alone in a packet, behind the header and its own length, it
/// fills the longest message that a transport carries. Whoever checks a length before sending uses this.
constexpr size_t kMaxMessageLength = kMaxTptMessageLength - kBatchHeaderLength - kLongMessagePrefixLength;

/// Collects outgoing messages into one packet, unless its session takes them singly. Owned by a connection.
/// Without a channel every operation fails quietly. The messages of a failed packet are not sent again. A message
/// longer than kMaxMessageLength is refused by itself: the messages queued before it stay, and leave with the next
/// packet.
class CFlatBatch : public CWeakTarget {
public:
    /// Queued messages leave once they add up to more than `limit` bytes.
    CFlatBatch(CSession* channel, size_t limit);
    CFlatBatch(const CFlatBatch&) = delete;
    CFlatBatch& operator=(const CFlatBatch&) = delete;
    virtual ~CFlatBatch() = default;

    /// Adds a message without forcing it out.
    bool Queue(const CFlat& message);
    /// The same for a message that is the bytes of `head` and then those of `body`, which are not put together first.
    bool Queue(const CFlat& head, const CFlat& body);

    /// Adds a message and flushes.
    bool SendNow(const CFlat& message, CRequestBracket* bracket = nullptr);
    bool SendNow(const CFlat& head, const CFlat& body, CRequestBracket* bracket = nullptr);

    /// Runs OnFlush and sends the packet. Refused from inside OnFlush.
    bool Flush(CRequestBracket* bracket = nullptr);

    CSession* GetChannel() const { return m_channel.Get(); }
    void DetachChannel() { m_channel = nullptr; }

protected:
    /// The last chance to Queue something for the packet that is about to leave.
    virtual void OnFlush() {}

private:
    void Reset();
    bool SendSingly(const CFlat& head, const CFlat& body, CRequestBracket* bracket);
    bool Append(ByteSpan head, ByteSpan body);
    bool DoFlush(CRequestBracket* bracket);

    size_t m_limit;
    WeakRef<CSession> m_channel;
    CFlat m_packet;
    uint16_t m_count = 0;
    size_t m_queuedBytes = 0;
    bool m_flushing = false;
};
