#pragma once

#include "async/link_event.h"
#include "platform/window/window.h"

#include <deque>
#include <map>

/// An active part of the link. Parts never call each other's handlers: an event is posted to a hidden window and is
/// handled later, in order, unless its context has gone by then.
class CEventContext : public CWnd {
public:
    enum class EventKind {
        Ordinary,
        Single,  ///< A second subscriber is a mistake.
        OneShot, ///< A subscriber is dropped after one signal.
    };

    /// Both are called on the context that raises the event.
    void Subscribe(EventId id, CEventContext& subscriber);
    void Unsubscribe(EventId id, const CEventContext& subscriber);

    void PostEvent(LinkEvent event);
    /// Signals a text for the user.
    void PostStatus(std::string text) { SignalEvent({EventId::Status, 0, std::move(text)}); }

    /// Events that arrive while they are disabled are dropped.
    void EnableEvents() { m_eventsEnabled = true; }
    void DisableEvents() { m_eventsEnabled = false; }
    /// Drops the events that wait for this context.
    void FlushEvents();

protected:
    explicit CEventContext(std::initializer_list<EventId> raised = {});

    void DeclareEvent(EventId id, EventKind kind = EventKind::Ordinary);
    bool HasSubscribers(EventId id);
    /// Posts to one subscriber; several take turns.
    void SignalEvent(LinkEvent event);

    /// May destroy the context.
    virtual void HandleEvent(const LinkEvent& /*event*/) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct CSimpleEvent {
        EventKind kind;
        std::deque<WeakRef<CEventContext>> subscribers;
    };

    /// With only its live subscribers. Null, after an assertion, when it was not declared.
    CSimpleEvent* FindEvent(EventId id);

    std::map<EventId, CSimpleEvent> m_events;
    bool m_eventsEnabled = true;
};

/// An event context with one-shot timers, which arrive as EventId::Timer.
class CTask : public CEventContext {
public:
    /// Waits without dispatching anything.
    static void Delay(int64_t milliseconds);

protected:
    using CEventContext::CEventContext;

    static constexpr UINT kStepTimer = 1;

    void StartTimer(UINT id, int64_t milliseconds);
    void StopTimer(UINT id) { KillTimer(id); }
    void OnTimer(UINT id) override;
};
