/*
 * Gathers read marks for outgoing packets and puts off what a modem session receives. Ids collect
 * in AddPendingId until a flush, when OnFlush packs them into one message and queues it. A modem
 * message goes through the main window as a CDeferredMessage, whose Dispatch queues it with the
 * owner and starts delivery.
 */
#include "common/client_envelope.h"

#include "platform/core/diagnostics.h"
#include "platform/frames/app.h"
#include "platform/window/window.h"

#include <utility>

namespace {

constexpr size_t kBatchLimit = 8000;
constexpr size_t kMaxPendingIds = 64;
constexpr int16_t kReadMarksRequest = 60;

} // namespace

UINT GetDeferredMessageId()
{
    static const UINT id = RegisterWindowMessage("QBMsgRcvd");
    return id;
}

CDeferredMessage::CDeferredMessage(CEnvelopeOwner& connection, CFlat message)
    : m_connection(&connection), m_message(std::move(message))
{
}

void CDeferredMessage::Dispatch()
{
    if (!m_connection)
        return;
    m_connection->QueueIncoming(std::move(m_message));
    m_connection->DeliverIncoming();
}

CClientEnvelope::CClientEnvelope(CEnvelopeOwner& owner, CSession* channel) : CEnvelope(owner, channel, kBatchLimit) {}

void CClientEnvelope::AddPendingId(uint32_t id)
{
    m_pendingIds.push_back(id);
    if (m_pendingIds.size() >= kMaxPendingIds)
        Flush();
}

void CClientEnvelope::FlushPendingIds()
{
    if (m_pendingIds.empty())
        return;
    // Holds for one OnFlush, which resets it, so that later flushes again keep a lone id back.
    m_finalFlush = true;
    Flush();
}

void CClientEnvelope::OnFlush()
{
    // A single id is not worth a message of its own until the last flush.
    const size_t minimum = std::exchange(m_finalFlush, false) ? 1 : 2;
    if (m_pendingIds.size() < minimum)
        return;

    CFlat marks;
    marks.WriteCompact(kReadMarksRequest).WriteU16(static_cast<uint16_t>(m_pendingIds.size()));
    // The count had to be written above, because the exchange empties the list. Doing so before
    // Queue means that a flush from in there cannot report the same ids twice.
    for (const uint32_t id : std::exchange(m_pendingIds, {}))
        marks.WriteU32(id);
    Queue(marks);
}

void CClientEnvelope::DeliverMessage(CFlat message)
{
    if (!GetChannel() || GetChannel()->GetTransportType() != PROTOCOLTYPE::Modem)
        return CEnvelope::DeliverMessage(std::move(message));

    const CWnd* mainWindow = AfxGetMainWnd();
    const auto deferred = std::make_shared<CDeferredMessage>(GetOwner(), std::move(message));
    VT_ASSERT(mainWindow && PostOwnedMessage(mainWindow->GetSafeHwnd(), GetDeferredMessageId(), 0, deferred));
}
