/*
 * Keeps three handles, for the window with the focus, the active one and the one with the mouse
 * capture, and tells windows by message when focus or activation changes. ActivateWindow ends in
 * giving the focus, while MoveFocus activates the root first; both end up in ChangeFocus. Message
 * handlers may change this state again, so the new handle is stored before sending and compared
 * again afterwards. SyncWidgetFocus and AskDesktopToActivate carry changes to Qt, and
 * FollowDesktopActivation brings the desktop's changes back.
 */
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace {

constinit HWND g_focus = kNoWindow;
constinit HWND g_active = kNoWindow;
constinit HWND g_capture = kNoWindow;
/// The window that we asked the desktop to activate, until it has activated any of ours.
constinit HWND g_awaitedActive = kNoWindow;

HWND HandleOf(const WindowState* window)
{
    return window ? window->handle : kNoWindow;
}

bool CanBeActive(const WindowState& window)
{
    return window.life == WindowState::Life::Alive && window.Has(WS_VISIBLE) && !window.Has(WS_DISABLED);
}

void ChangeFocus(HWND next)
{
    const HWND previous = std::exchange(g_focus, next);
    // The root remembers the window, which is how RestoreFocus finds it when the root becomes
    // active again.
    if (const WindowPtr window = FindWindowState(next))
        window->GetRoot().savedFocus = next;
    // Done even when the focus stays where it is, because Qt may have moved its own focus in the
    // meantime.
    SyncWidgetFocus();
    if (previous == next)
        return;
    SendMessage(previous, WM_KILLFOCUS, next);
    // A WM_KILLFOCUS handler may have moved the focus on; telling this window that it has the
    // focus would then be untrue.
    if (g_focus == next)
        SendMessage(next, WM_SETFOCUS, previous);
}

void SendActivation(HWND handle, bool active, HWND other)
{
    SendMessage(handle, WM_NCACTIVATE, active);
    // Looked up only now, since the handler of WM_NCACTIVATE may have destroyed the window.
    if (const WindowPtr window = FindWindowState(handle))
        SendMessage(handle, WM_ACTIVATE, active, PackPair(other, window->Has(WS_MINIMIZE)));
}

void AskDesktopToActivate(const WindowState& window)
{
    if (!window.widget || !window.widget->isVisible() || QApplication::activeWindow() == window.widget)
        return;
    g_awaitedActive = window.handle;
    window.widget->activateWindow();
}

// Climbs the chain of owners. If A owns B and B owns C, C is owned by both A and B, but no window
// counts as its own owner.
bool IsOwnedBy(const WindowState& window, HWND owner)
{
    const WindowPtr above = FindWindowState(window.owner);
    return above && (above->handle == owner || IsOwnedBy(*above, owner));
}

// Prefers the owner, then the first other top-level window with a caption that can be active, then
// an owner that is visible but disabled. Null when there is none.
WindowPtr FindSuccessor(const WindowState& leaving)
{
    const WindowPtr owner = FindWindowState(leaving.owner);
    if (owner && CanBeActive(*owner))
        return owner;
    for (WindowState* const other : GetSiblings(nullptr)) {
        if (other != &leaving && CanBeActive(*other) && other->Has(WS_CAPTION))
            return other->shared_from_this();
    }
    // A modal dialog may enable its owner only after it has gone.
    return owner && owner->life == WindowState::Life::Alive && owner->Has(WS_VISIBLE) ? owner : nullptr;
}

} // namespace

WindowPtr GetFocusState()
{
    return FindWindowState(g_focus);
}

WindowPtr GetActiveState()
{
    return FindWindowState(g_active);
}

WindowPtr GetCaptureState()
{
    return FindWindowState(g_capture);
}

void SyncWidgetFocus()
{
    const WindowPtr window = GetFocusState();
    if (!window)
        return;
    // A hosted widget that holds other windows would hand the focus on to one of them.
    const bool hostedTakesIt = window->hosted && window->children.empty();
    if (QWidget* const widget = hostedTakesIt ? window->hosted : window->widget)
        widget->setFocus(Qt::OtherFocusReason);
}

void MoveFocus(WindowState* window)
{
    if (!window)
        return ChangeFocus(kNoWindow);
    if (!window->TakesInput() || window->life != WindowState::Life::Alive)
        return;
    // The handle is kept because activation sends messages whose handlers may destroy the window;
    // after that, the pointer is not used again.
    const HWND handle = window->handle;
    const WindowPtr root = window->GetRoot().shared_from_this();
    if (root->handle != g_active) {
        // Set before activating, so that RestoreFocus gives the focus straight to this window and
        // not first to the one saved earlier.
        root->savedFocus = handle;
        ActivateWindow(root.get());
    }
    if (root->handle == g_active && IsWindow(handle))
        ChangeFocus(handle);
}

void RestoreFocus(WindowState& window)
{
    if (window.handle != g_active || window.Holds(GetFocusState().get()))
        return;
    const WindowPtr saved = FindWindowState(window.savedFocus);
    // A saved window that takes no input will do while the whole window is disabled, and a hidden
    // one while the window itself is not shown. Otherwise the window takes the focus itself.
    const bool usable = saved && saved->life == WindowState::Life::Alive &&
                        (saved->TakesInput() || window.Has(WS_DISABLED)) && (saved->IsShown() || !window.IsShown());
    ChangeFocus(usable ? saved->handle : window.handle);
}

// Null leaves no window active. The desktop is asked even if the window is already active here, as
// Qt may see that differently.
void ActivateWindow(WindowState* window)
{
    const WindowPtr shared = window ? window->shared_from_this() : nullptr;
    const HWND next = HandleOf(window);
    if (window)
        AskDesktopToActivate(*window);
    if (next == g_active)
        return;

    const HWND previous = std::exchange(g_active, next);
    if (window)
        RestackWindow(*window, HWND_TOP);
    // A capture held inside the window that loses activation is cancelled before that window hears
    // of the loss.
    if (const WindowPtr capture = GetCaptureState(); capture && capture->GetRoot().handle == previous)
        SendMessage(capture->handle, WM_CANCELMODE);
    SendActivation(previous, false, next);
    if (g_active == next)
        SendActivation(next, true, previous);
    // A handler has activated another window, and that nested call has already settled the focus.
    if (g_active != next)
        return;

    if (window && !window->Has(WS_MINIMIZE))
        RestoreFocus(*window);
    else
        ChangeFocus(kNoWindow);
}

// A disabled window, such as a frame behind its modal dialog, passes activation to the first
// window it owns, directly or not, that can be active. Without one, nothing changes.
void ActivateForUser(WindowState& window)
{
    if (!window.Has(WS_DISABLED))
        return ActivateWindow(&window);
    for (WindowState* const other : GetSiblings(nullptr)) {
        if (CanBeActive(*other) && IsOwnedBy(*other, window.handle))
            return ActivateWindow(other);
    }
}

// While Qt reports no active window but the awaited one still exists, activation is still under
// way and nothing is given up.
void FollowDesktopActivation()
{
    const WindowPtr window = FindWindowState(GetSurfaceWindow(QApplication::activeWindow()));
    if (window) {
        g_awaitedActive = kNoWindow;
        ActivateForUser(*window);
    } else if (QApplication::activeWindow() || !IsWindow(g_awaitedActive)) {
        // Keys let go while another program is active are not reported here, so they would seem to
        // be held down.
        ForgetKeys();
        ActivateWindow(nullptr);
    }
}

void WithdrawWindow(WindowState& window)
{
    if (window.Holds(GetCaptureState().get()))
        ReleaseCapture();
    // Activating the successor usually takes the focus along; what is left within the window, as
    // with a child, goes to the parent below.
    if (window.handle == g_active)
        ActivateWindow(FindSuccessor(window).get());
    if (window.Holds(GetFocusState().get()))
        ChangeFocus(HandleOf(window.parent));
}

void ReleaseCapture()
{
    g_capture = kNoWindow;
}

bool CWnd::EnableWindow(bool enable)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return false;
    const bool wasDisabled = window->Has(WS_DISABLED);
    // Unequal values mean no change: a window that is not disabled (false) and is to be enabled
    // (true) returns here.
    if (wasDisabled != enable)
        return wasDisabled;

    window->Set(WS_DISABLED, !enable);
    if (!enable) {
        // A capture held by a descendant is cancelled by its own message; the window itself gets
        // the one after.
        if (const WindowPtr capture = GetCaptureState(); capture != window && window->Holds(capture.get()))
            ::SendMessage(capture->handle, WM_CANCELMODE);
        ::SendMessage(window->handle, WM_CANCELMODE);
        if (g_focus == window->handle && window->parent)
            ChangeFocus(kNoWindow);
    }
    SyncWidgetEnabled(*window);
    ::SendMessage(window->handle, WM_ENABLE, enable);
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const
{
    return m_hWnd && !(GetStyle() & WS_DISABLED);
}

CWnd* CWnd::SetFocus()
{
    const HWND previous = g_focus;
    if (const WindowPtr window = FindWindowState(m_hWnd))
        MoveFocus(window.get());
    return FromHandle(previous);
}

CWnd* CWnd::SetCapture()
{
    // An object without a window leaves the capture as it is.
    return m_hWnd ? FromHandle(std::exchange(g_capture, m_hWnd)) : nullptr;
}

CWnd* CWnd::SetActiveWindow()
{
    const HWND previous = g_active;
    if (const WindowPtr window = FindWindowState(m_hWnd))
        ActivateWindow(&window->GetRoot());
    return FromHandle(previous);
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(g_focus);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(g_capture);
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(g_active);
}

bool CWnd::HasFocus() const
{
    // With no focus g_focus is kNoWindow, which an object without a window would match but for the
    // first test.
    return m_hWnd && m_hWnd == g_focus;
}
