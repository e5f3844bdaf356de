#include "async/event_context.h"

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/system/serial_port.h"
#include "platform/window/message_loop.h"

#include <algorithm>

namespace {

constexpr UINT WM_LINK_EVENT = WM_USER;

} // namespace

CEventContext::CEventContext(std::initializer_list<EventId> raised)
{
    VT_ASSERT(CreateEx(WS_EX_TRANSPARENT, kPlainWindowClass, "VT_EventContext", WS_POPUP, {}));
    DeclareEvent(EventId::Status);
    for (const EventId id : raised)
        DeclareEvent(id);
}

void CEventContext::Subscribe(EventId id, CEventContext& subscriber)
{
    CSimpleEvent* event = FindEvent(id);
    if (!event || std::count(event->subscribers.begin(), event->subscribers.end(), &subscriber))
        return;
    VT_ASSERT(event->kind != EventKind::Single || event->subscribers.empty());
    event->subscribers.emplace_back(&subscriber);
}

void CEventContext::Unsubscribe(EventId id, const CEventContext& subscriber)
{
    if (CSimpleEvent* event = FindEvent(id))
        std::erase(event->subscribers, &subscriber);
}

void CEventContext::PostEvent(LinkEvent event)
{
    const auto id = static_cast<WPARAM>(event.id);
    VT_ASSERT(PostOwnedMessage(m_hWnd, WM_LINK_EVENT, id, std::make_shared<LinkEvent>(std::move(event))));
}

void CEventContext::FlushEvents()
{
    for (MSG dropped; PeekMessage(dropped, m_hWnd, WM_LINK_EVENT, WM_LINK_EVENT);) {
    }
}

void CEventContext::DeclareEvent(EventId id, EventKind kind)
{
    m_events.try_emplace(id, CSimpleEvent{kind});
}

bool CEventContext::HasSubscribers(EventId id)
{
    const CSimpleEvent* event = FindEvent(id);
    return event && !event->subscribers.empty();
}

void CEventContext::SignalEvent(LinkEvent signal)
{
    CSimpleEvent* event = FindEvent(signal.id);
    if (!event || event->subscribers.empty())
        return;
    const WeakRef<CEventContext> subscriber = event->subscribers.front();
    event->subscribers.pop_front();
    if (event->kind != EventKind::OneShot)
        event->subscribers.push_back(subscriber);
    subscriber->PostEvent(std::move(signal));
}

LRESULT CEventContext::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_LINK_EVENT)
        return CWnd::WindowProc(message, wParam, lParam);
    if (m_eventsEnabled)
        HandleEvent(*FromParam<LinkEvent>(lParam));
    return 0;
}

CEventContext::CSimpleEvent* CEventContext::FindEvent(EventId id)
{
    const auto found = m_events.find(id);
    if (!VT_ASSERT(found != m_events.end()))
        return nullptr;
    std::erase_if(found->second.subscribers, [](const auto& subscriber) { return !subscriber; });
    return &found->second;
}

void CTask::Delay(int64_t milliseconds)
{
    for (const int64_t end = GetTickCount() + milliseconds; GetTickCount() < end;)
        CSerialPort::Idle();
}

void CTask::StartTimer(UINT id, int64_t milliseconds)
{
    VT_ASSERT(SetTimer(id, static_cast<uint16_t>(milliseconds)));
}

void CTask::OnTimer(UINT id)
{
    StopTimer(id);
    HandleEvent({EventId::Timer, id});
}
