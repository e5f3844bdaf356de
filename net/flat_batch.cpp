#include "net/flat_batch.h"

#include <utility>

namespace {

constexpr size_t kHeaderLength = 3;

/// With its compact length in front.
size_t GetNestedLength(const CFlat& message)
{
    return CFlat().WriteCompact(static_cast<int16_t>(message.GetLength())).GetLength() + message.GetLength();
}

} // namespace

CFlatBatch::CFlatBatch(CSession* channel, size_t limit) : m_limit(limit), m_channel(channel)
{
    Reset();
}

bool CFlatBatch::Queue(const CFlat& message)
{
    if (!m_channel || message.IsTooLong())
        return false;
    if (m_channel->TakesSingleMessages())
        return m_channel->Send(message, nullptr);
    if (!Append(message))
        return false;
    m_queuedBytes += message.GetLength();
    return m_queuedBytes <= m_limit || DoFlush(nullptr);
}

bool CFlatBatch::SendNow(const CFlat& message, CRequestBracket* bracket)
{
    if (!m_channel || message.IsTooLong())
        return false;
    if (m_channel->TakesSingleMessages())
        return m_channel->Send(message, bracket);
    return Append(message) && Flush(bracket);
}

bool CFlatBatch::Flush(CRequestBracket* bracket)
{
    if (m_flushing)
        return false;
    const WeakRef<CFlatBatch> self = this;
    m_flushing = true;
    OnFlush();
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

bool CFlatBatch::Append(const CFlat& message)
{
    const size_t length = GetNestedLength(message);
    if (kHeaderLength + length > kMaxTptMessageLength)
        return false;

    // A packet that grew too long for the transport would lose the earlier messages along with this one.
    const WeakRef<CFlatBatch> self = this;
    if (m_packet.GetLength() + length > kMaxTptMessageLength && (!DoFlush(nullptr) || !self))
        return false;

    m_packet.WriteFlat(message);
    ++m_count;
    return true;
}

bool CFlatBatch::DoFlush(CRequestBracket* bracket)
{
    if (!m_channel)
        return false;
    if (m_channel->TakesSingleMessages())
        return true;

    // Some transports pump while they send, so the batch is made ready for its next use first.
    const CFlat packet = std::move(m_packet.PatchLength(m_count));
    Reset();
    return m_channel->Send(packet, bracket);
}
