/*
 * Keeps the range, page, position and enabled flag of a window's scroll bars in its WindowState
 * and copies them into Qt-side scroll widgets. The CWnd setters write the state first and then
 * call SyncScrollBars, which creates, hides or updates the widgets to match. Whether a bar exists
 * at all depends on the window's style bit, which ShowScrollBar switches. Wheel turns take another
 * path: they become WM_VSCROLL messages to the window, which has to answer them by moving the
 * position itself.
 */
#include "platform/core/text.h"
#include "platform/window/internal/scroll_widget.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/metrics.h"

#include <algorithm>
#include <utility>

namespace {

uint32_t GetStyleBit(ScrollBarKind bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The bar lies just outside the client area, in coordinates relative to the content's corner. With
// content at (10,10), client (12,30)-(112,230) and bars 16 wide, the client becomes
// (2,20)-(102,220) and the vertical bar (102,20)-(118,220).
CRect GetBarRect(const WindowState& window, ScrollBarKind bar)
{
    const CRect client = window.client - window.content.TopLeft();
    if (bar == SB_VERT)
        return {client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    return {client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void SyncScrollBar(WindowState& window, ScrollBarKind bar)
{
    WindowScrollBar& state = window.scrollBars[bar];
    if (!HasScrollBar(window, bar)) {
        if (state.widget)
            state.widget->hide();
        return;
    }
    // The widget is made when the bar is first needed and afterwards only hidden, so a bar that
    // comes back reuses it.
    if (!state.widget) {
        state.widget = new CScrollWidget(bar, window.handle, kNoWindow);
        state.widget->setParent(window.widget);
    }
    // WS_DISABLED greys the bars of a child window only; a disabled window without a parent keeps
    // its bars looking usable.
    const bool usable = state.enabled && !(window.parent && window.Has(WS_DISABLED));
    // An unusable bar is given an empty range, while the state keeps the real maximum for the time
    // it is enabled again.
    state.widget->SetScrollState(state.minimum, usable ? state.maximum : state.minimum, state.page, state.position);
    state.widget->setEnabled(usable);
    state.widget->setGeometry(AsQRect(GetBarRect(window, bar)));
    state.widget->show();
}

// Takes the first matching child in list order. A square control does not count as vertical.
HWND FindVerticalBarControl(const WindowState& window)
{
    for (const WindowState* const child : window.children) {
        if (EqualsNoCase(child->windowClass.name, "ScrollBar") && child->Has(WS_VISIBLE) && child->TakesInput() &&
            child->rect.Height() > child->rect.Width())
            return child->handle;
    }
    return kNoWindow;
}

} // namespace

bool HasScrollBar(const WindowState& window, ScrollBarKind bar)
{
    // On a window that hosts a widget, these styles ask for the widget's own bars.
    return window.Has(GetStyleBit(bar)) && !window.hosted;
}

void SyncScrollBars(WindowState& window)
{
    // Without a widget the values simply stay in the state until a later sync.
    if (!window.widget)
        return;
    SyncScrollBar(window, SB_HORZ);
    SyncScrollBar(window, SB_VERT);
}

// With lines = -3 the window gets three SB_LINEUP and one SB_ENDSCROLL; with 0 it gets only the
// SB_ENDSCROLL. The window's own enabled bar wins over a control, and the message then carries
// kNoWindow as the control. False means there was nothing to scroll and no message was sent.
bool ScrollByWheel(WindowState& window, int lines)
{
    const bool ownBar = HasScrollBar(window, SB_VERT) && window.scrollBars[SB_VERT].enabled;
    const HWND control = ownBar ? kNoWindow : FindVerticalBarControl(window);
    if (!ownBar && !control)
        return false;
    for (int line = 0; line < std::abs(lines); ++line)
        SendMessage(window.handle, WM_VSCROLL, lines > 0 ? SB_LINEDOWN : SB_LINEUP, PackPair(0, control));
    SendMessage(window.handle, WM_VSCROLL, SB_ENDSCROLL, PackPair(0, control));
    return true;
}

void CWnd::SetScrollRange(ScrollBarKind bar, int minimum, int maximum)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    WindowScrollBar& state = window->scrollBars[bar];
    state.minimum = minimum;
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: (5, 2) is
    // stored as 5 to 5.
    state.maximum = std::max(minimum, maximum);
    state.position = std::clamp(state.position, state.minimum, state.maximum);
    SyncScrollBars(*window);
    // ShowScrollBar returns early if the style bit already fits, so the sync above is what updates
    // a bar that stays visible.
    ShowScrollBar(bar, maximum > minimum);
}

void CWnd::GetScrollRange(ScrollBarKind bar, int& minimum, int& maximum) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    minimum = window ? window->scrollBars[bar].minimum : 0;
    maximum = window ? window->scrollBars[bar].maximum : 0;
}

int CWnd::SetScrollPos(ScrollBarKind bar, int position)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return 0;
    WindowScrollBar& state = window->scrollBars[bar];
    // In a range of 0 to 100, a position of 150 is stored as 100; the caller gets the old
    // position, not the new one.
    const int previous = std::exchange(state.position, std::clamp(position, state.minimum, state.maximum));
    SyncScrollBars(*window);
    return previous;
}

int CWnd::GetScrollPos(ScrollBarKind bar) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->scrollBars[bar].position : 0;
}

void CWnd::SetScrollPage(ScrollBarKind bar, int page)
{
    if (const WindowPtr window = FindWindowState(m_hWnd)) {
        window->scrollBars[bar].page = page;
        SyncScrollBars(*window);
    }
}

void CWnd::ShowScrollBar(ScrollBarKind bar, bool show)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window || window->Has(GetStyleBit(bar)) == show)
        return;
    window->Set(GetStyleBit(bar), show);
    PlaceWindow(*window, window->rect, true);
}

void CWnd::EnableScrollBar(ScrollBarKind bar, bool enable)
{
    if (const WindowPtr window = FindWindowState(m_hWnd)) {
        window->scrollBars[bar].enabled = enable;
        SyncScrollBars(*window);
    }
}
