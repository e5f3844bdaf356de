/*
 * Gathers messages into one packet, made of a mark, a 16-bit count and then each message behind
 * its compact length, and hands it to the session. Queue lets the packet grow until the byte limit
 * is passed, while SendNow forces it out through Flush. Both add through Append, and DoFlush does
 * the sending. A session that takes single messages bypasses the packet.
 */
#include "net/flat_batch.h"

#include <utility>

namespace {

/// With its compact length in front.
size_t GetNestedLength(size_t length)
{
    // A throwaway flat measures the prefix: 254 bytes nest in 255, but 255 bytes need a three-byte
    // prefix and nest in 258.
    return CFlat().WriteCompact(static_cast<int16_t>(length)).GetLength() + length;
}

} // namespace

CFlatBatch::CFlatBatch(CSession* channel, size_t limit) : m_limit(limit), m_channel(channel)
{
    Reset();
}

bool CFlatBatch::Queue(const CFlat& message)
{
    return Queue(message, CFlat());
}

bool CFlatBatch::Queue(const CFlat& head, const CFlat& body)
{
    const size_t length = head.GetLength() + body.GetLength();
    if (!m_channel || length > kMaxMessageLength)
        return false;
    if (m_channel->TakesSingleMessages())
        return SendSingly(head, body, nullptr);
    if (!Append(head.GetBuffer(), body.GetBuffer()))
        return false;
    m_queuedBytes += length;
    // Only going over the limit flushes: with a limit of 1000, messages of 600 and 400 bytes still
    // wait, but one further byte sends them all.
    return m_queuedBytes <= m_limit || DoFlush(nullptr);
}

bool CFlatBatch::SendNow(const CFlat& message, CRequestBracket* bracket)
{
    return SendNow(message, CFlat(), bracket);
}

bool CFlatBatch::SendNow(const CFlat& head, const CFlat& body, CRequestBracket* bracket)
{
    if (!m_channel || head.GetLength() + body.GetLength() > kMaxMessageLength)
        return false;
    if (m_channel->TakesSingleMessages())
        return SendSingly(head, body, bracket);
    return Append(head.GetBuffer(), body.GetBuffer()) && Flush(bracket);
}

bool CFlatBatch::SendSingly(const CFlat& head, const CFlat& body, CRequestBracket* bracket)
{
    if (body.GetLength() == 0)
        return m_channel->Send(head, bracket);
    return m_channel->Send(CFlat(head).AppendFlat(body), bracket);
}

bool CFlatBatch::Flush(CRequestBracket* bracket)
{
    if (m_flushing)
        return false;
    const WeakRef<CFlatBatch> self = this;
    m_flushing = true;
    OnFlush();
    // OnFlush may destroy the batch, so m_flushing is cleared only if the batch still exists.
    if (!self)
        return false;
    m_flushing = false;
    return DoFlush(bracket);
}

void CFlatBatch::Reset()
{
    m_packet.Reset();
    m_packet.WriteU8(kBatchMark).BeginLength();
    m_count = 0;
    m_queuedBytes = 0;
}

bool CFlatBatch::Append(ByteSpan head, ByteSpan body)
{
    const size_t length = GetNestedLength(head.size() + body.size());

    // A packet that grew too long for the transport would lose the earlier messages along with this one.
    const WeakRef<CFlatBatch> self = this;
    if (m_packet.GetLength() + length > kMaxTptMessageLength && (!DoFlush(nullptr) || !self))
        return false;

    m_packet.ReserveCapacity(m_packet.GetLength() + length)
        .WriteCompact(static_cast<int16_t>(head.size() + body.size()))
        .WriteBytes(head)
        .WriteBytes(body);
    ++m_count;
    return true;
}

bool CFlatBatch::DoFlush(CRequestBracket* bracket)
{
    if (!m_channel)
        return false;
    // Messages went out singly, those that OnFlush queued too, so nothing waits in the packet.
    if (m_channel->TakesSingleMessages())
        return true;

    // Some transports pump while they send, so the batch is made ready for its next use first.
    const CFlat packet = std::move(m_packet.PatchLength(m_count));
    Reset();
    return m_channel->Send(packet, bracket);
}
