/*
 * Gives the window tests a probe whose messages are all recorded on arrival and then go to a
 * handler set by the test, or else to CWnd. Tests dispatch first and then take the record, which
 * empties it.
 */
#pragma once

#include "platform/window/message_loop.h"
#include "platform/window/window.h"

#include <map>

/// A window that lets a test stand in for any handler, and records what reached it.
class CProbeWnd : public CWnd {
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

    bool CreateHidden() { return CreateEx(0, {}, {}, WS_POPUP, {}); }

    bool CreateShown(const CRect& rect = {100, 100, 400, 300}, CWnd* owner = nullptr)
    {
        return CreateEx(0, {}, "Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, owner);
    }

    bool CreateChild(CWnd& parent, const CRect& rect, uint32_t style = 0)
    {
        return Create({}, {}, WS_VISIBLE | style, rect, &parent, 0);
    }

    // A handler takes the place of the default handling, and a later one for the same message
    // replaces it.
    void On(UINT message, Handler handler) { m_handlers[message] = std::move(handler); }

    /// The messages of that range since the last call.
    std::vector<MSG> Take(UINT first, UINT last)
    {
        std::vector<MSG> taken;
        // The whole record is swapped out, so messages outside the range are dropped too; Take(0,
        // 0) serves to clear it.
        taken.swap(m_received);
        std::erase_if(taken, [&](const MSG& message) { return message.message < first || message.message > last; });
        return taken;
    }

    std::vector<UINT> TakeKinds(UINT first, UINT last)
    {
        std::vector<UINT> kinds;
        for (const MSG& message : Take(first, last))
            kinds.push_back(message.message);
        return kinds;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_received.push_back({m_hWnd, message, wParam, lParam});
        const auto found = m_handlers.find(message);
        if (found == m_handlers.end())
            return CWnd::WindowProc(message, wParam, lParam);
        // A copy is called, so a handler may replace itself through On while it runs.
        const Handler handler = found->second;
        return handler(wParam, lParam);
    }

private:
    std::map<UINT, Handler> m_handlers;
    std::vector<MSG> m_received;
};

using Kinds = std::vector<UINT>;
