#include "async/async_element.h"

#include "async/async_channel.h"
#include "async/link_trace.h"
#include "platform/core/diagnostics.h"

CAsyncElement::CAsyncElement(std::string_view role, const LinkParts& parts, std::initializer_list<EventId> raised,
                             std::initializer_list<EventId> arrivals)
    : CTask(raised), m_parts(parts), m_name(Format("%s %lu", role, parts.channel.GetPortNumber()))
{
    for (const EventId arrival : arrivals)
        parts.packets.Subscribe(arrival, *this);
}

void CAsyncElement::OnFailure(LinkResult result, EventId event)
{
    DebugTrace(Format("%s: Failure: %s", m_name, ResultText(result)));
    SignalEvent({event, result});
    m_failed = true;
}

void CAsyncElement::HandleEvent(const LinkEvent& event)
{
    if (event.id < EventId::AckArrived || event.id > EventId::SyncArrived) {
        if (!m_failed)
            OnEvent(event);
        return;
    }

    // Taken in every state, or the packet receiver would never read on.
    std::optional<CAsyncPacket> packet = m_parts.packets.TakePacket();
    if (!packet)
        TraceError("%s: packet arrival signaled w/o packet", m_name);
    else if (!m_failed)
        OnPacket(std::move(*packet));
}
