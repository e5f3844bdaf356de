/*
 * Turns the user's input into messages for windows, in two stages. QueueInput stores it raw, and
 * PeekInput addresses one item at a time, when a caller has nothing fitting left, so that each
 * item meets the focus, capture and activation that earlier ones left behind. Mouse input goes to
 * a frame drag, else to the capture, else to the window found by hit testing; keys go to the focus
 * or the active window. Addressing sends messages, so handlers may run, destroy windows or
 * re-enter the queue in the middle of it.
 */
#include "platform/window/input.h"

#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <QWidget>

#include <algorithm>
#include <deque>

namespace {

constexpr CSize kSmallestDraggedSize{64, 48};

// A drag is under way while its window exists. Each step is worked out from the starting point and
// rectangle, so limits met on the way leave no lasting error.
struct FrameDrag {
    HWND window = kNoWindow;
    int hitCode = HTNOWHERE;
    CPoint start;
    CRect startRect;
};

/// Input stays as the user gave it until its turn comes, because earlier input may move the focus or the capture.
struct InputQueue {
    std::deque<UserInput> raw;
    std::deque<MSG> addressed; ///< Passed over by a filter or only peeked at.
    // As of the last raw input that was addressed, not the last that arrived.
    unsigned state = 0;
    bool alt = false;
    // Whether the latest key pressed was Alt, with no mouse press since.
    bool altAlone = false;
    HWND lastPressed = kNoWindow;
    FrameDrag drag;
};

InputQueue& Input()
{
    return GetLasting<InputQueue>();
}

struct Hit {
    WindowPtr window;
    int code = HTNOWHERE;
};

// A point must also lie in the client area of every ancestor, so a part of a child that sticks out
// of its parent does not count.
bool Covers(const WindowState& window, CPoint screenPoint)
{
    const bool iconic = !window.parent && window.Has(WS_MINIMIZE);
    if (!window.Has(WS_VISIBLE) || iconic || !window.GetScreenRect().PtInRect(screenPoint))
        return false;
    const WindowState* const parent = window.parent;
    return !parent ||
           (parent->GetClientRect().PtInRect(screenPoint - parent->GetClientOrigin()) && Covers(*parent, screenPoint));
}

/// Disabled children and those that answer HTTRANSPARENT leave the point to what lies beneath them.
Hit HitTestTree(const WindowPtr& window, CPoint screenPoint)
{
    // A disabled top-level window is still reported, with HTERROR, so that a click on it can
    // activate its dialog through ActivateForUser.
    if (window->Has(WS_DISABLED))
        return window->parent ? Hit() : Hit{window, HTERROR};
    // The shared list keeps the children's state alive while handlers of WM_NCHITTEST run, which
    // may destroy some of them.
    for (const WindowPtr& child : ShareWindows(window->children)) {
        if (!child->IsAlive() || !Covers(*child, screenPoint))
            continue;
        if (Hit hit = HitTestTree(child, screenPoint); hit.window)
            return hit;
    }
    // The window itself is asked after all its children have declined the point.
    const auto code = static_cast<int>(SendMessage(window->handle, WM_NCHITTEST, 0, PackPoint(screenPoint)));
    return code == HTTRANSPARENT || !window->IsAlive() ? Hit() : Hit{window, code};
}

WindowPtr FindTopLevelAt(CPoint screenPoint)
{
    for (WindowState* const window : GetSiblings(nullptr)) {
        if (Covers(*window, screenPoint))
            return window->shared_from_this();
    }
    return nullptr;
}

/// Starts from the window that Qt chose, as Qt knows best how top-level windows are stacked. While a button is held Qt
/// keeps choosing the same one, wherever the pointer is.
Hit HitTest(const UserInput& input)
{
    WindowPtr window = FindWindowState(input.source);
    while (window) {
        if (Covers(*window, input.point) && (!window->parent || window->TakesInput())) {
            if (Hit hit = HitTestTree(window, input.point); hit.window)
                return hit;
        }
        // A child that does not cover the point, takes no input or yields no hit passes the search
        // to its parent. Past the top level, all top-level windows are tried.
        window = window->parent ? window->parent->shared_from_this() : nullptr;
    }
    window = FindTopLevelAt(input.point);
    return window ? HitTestTree(window, input.point) : Hit();
}

CRect GetDraggedRect(const FrameDrag& drag, CPoint travel)
{
    CRect rect = drag.startRect;
    const int code = drag.hitCode;
    if (code == HTCAPTION)
        return rect + travel;
    // The edge stops where the smallest size is reached, and the opposite edge stays put. With
    // left 100 and right 300, a travel of 180 gives min(280, 236), so left becomes 236.
    if (code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT)
        rect.left = std::min(rect.left + travel.x, rect.right - kSmallestDraggedSize.cx);
    if (code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT)
        rect.right = std::max(rect.right + travel.x, rect.left + kSmallestDraggedSize.cx);
    if (code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT)
        rect.top = std::min(rect.top + travel.y, rect.bottom - kSmallestDraggedSize.cy);
    if (code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT)
        rect.bottom = std::max(rect.bottom + travel.y, rect.top + kSmallestDraggedSize.cy);
    return rect;
}

/// So that the part by which a child window is dragged stays within reach.
CPoint KeepInParent(const WindowState& window, CPoint point)
{
    if (!window.parent)
        return point;
    const CRect area = window.parent->GetClientRect() + window.parent->GetClientOrigin();
    // The right and bottom edges lie outside the area, hence the 1: in an area from 0 to 200, x =
    // 250 becomes 199.
    return {std::max(area.left, std::min(point.x, area.right - 1)),
            std::max(area.top, std::min(point.y, area.bottom - 1))};
}

MSG ContinueFrameDrag(const UserInput& input)
{
    // Copied first, because the input that ends the drag clears it and must still place the window
    // a last time.
    const FrameDrag drag = Input().drag;
    if (!(input.state & MK_LBUTTON))
        Input().drag = {};
    // Relies on AddressMouse having checked that the window exists.
    const CRect rect = GetDraggedRect(drag, KeepInParent(*FindWindowState(drag.window), input.point) - drag.start);
    return MakeCallMessage(drag.window, [window = drag.window, rect] { PlaceWindow(*FindWindowState(window), rect); });
}

bool IsDoubleClick(UINT message)
{
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

bool IsPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || IsDoubleClick(message);
}

MSG MakeMouseMessage(const UserInput& input, const Hit& hit)
{
    const HWND handle = hit.window->handle;
    // The wheel keeps its parameter as it came; no client coordinates are put in.
    if (input.message == WM_MOUSEWHEEL)
        return {handle, WM_MOUSEWHEEL, input.state, input.parameter};

    UINT message = input.message;
    const bool takesDoubleClicks = hit.code != HTCLIENT || (hit.window->windowClass.style & CS_DBLCLKS);
    // A second press counts as a plain one if the first went to another window, or if the class
    // does not ask for double clicks. The frame takes them whatever the class says.
    if (IsDoubleClick(message) && (!takesDoubleClicks || Input().lastPressed != handle))
        message = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    if (IsPress(message))
        Input().lastPressed = handle;

    // The frame's messages follow the order of the client's, so the distance from the move message
    // carries over: WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN. They carry the hit code and screen
    // coordinates.
    if (hit.code != HTCLIENT)
        return {handle, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit.code), PackPoint(input.point)};
    // Relative to the client area: a screen point (130, 90) with the origin at (100, 50) gives
    // (30, 40). With the capture held, values may be negative.
    return {handle, message, input.state, PackPoint(input.point - hit.window->GetClientOrigin())};
}

std::optional<MSG> AddressMouse(const UserInput& input)
{
    if (IsPress(input.message))
        Input().altAlone = false;
    if (IsWindow(Input().drag.window))
        return ContinueFrameDrag(input);
    // The capture bypasses hit testing, activation and WM_SETCURSOR.
    if (const WindowPtr capture = GetCaptureState())
        return MakeMouseMessage(input, {capture, HTCLIENT});

    const Hit hit = HitTest(input);
    if (!hit.window)
        return std::nullopt;
    const HWND handle = hit.window->handle;
    if (IsPress(input.message)) {
        ActivateByMouse(handle);
        // Qt has given its focus to the nearest widget that takes it on a click.
        SyncWidgetFocus();
    }
    SendMessage(handle, WM_SETCURSOR, handle, PackPair(hit.code, input.message));
    // HTERROR and HTNOWHERE have served their purpose with activation and the cursor. The handlers
    // above may also have destroyed the window, whose state the hit still holds.
    if (hit.code <= HTNOWHERE || !hit.window->IsAlive())
        return std::nullopt;
    return MakeMouseMessage(input, hit);
}

std::optional<MSG> AddressKey(const UserInput& input)
{
    const bool down = input.message == WM_KEYDOWN || input.message == WM_SYSKEYDOWN;
    // Repeats are passed over, so holding Alt keeps the flag, while Alt followed by F clears it.
    if (down && !(input.parameter & KF_REPEAT))
        Input().altAlone = input.key == VK_MENU;

    // The desktop never heard of the activation of a hidden window.
    const WindowPtr source = FindWindowState(input.source);
    if (const WindowPtr active = GetActiveState();
        down && source && source->IsShown() && !(active && active->IsShown()))
        ActivateForUser(*source);

    const WindowPtr window = GetFocusState() ? GetFocusState() : GetActiveState();
    // Without a window that takes input the key is dropped, not kept for later.
    if (!window || !window->TakesInput())
        return std::nullopt;
    return MSG{window->handle, input.message, input.key, input.parameter};
}

std::optional<MSG> Address(UserInput input)
{
    // A queued call keeps its place among the input but leaves the key and button state alone.
    if (input.call)
        return MakeCallMessage(kNoWindow, std::move(input.call));
    Input().state = input.state;
    Input().alt = input.alt;
    return input.message >= WM_MOUSEFIRST ? AddressMouse(input) : AddressKey(input);
}

// Spares raw input from being addressed too early for a caller that could not take it, such as one
// asking for paint messages alone.
bool CouldAdmitInput(const MessageFilter& filter)
{
    if (const WindowPtr window = FindWindowState(filter.window); filter.window && !(window && window->IsShown()))
        return false;
    const bool allKinds = filter.first == 0 && filter.last == 0;
    // True if the filter's range overlaps the one from the frame's mouse messages to the last
    // client one; the key messages lie in between.
    return allKinds || (filter.first <= WM_MOUSELAST && filter.last >= WM_NCMOUSEMOVE);
}

auto FindAddressed(const MessageFilter& filter)
{
    auto& addressed = Input().addressed;
    // Messages for windows destroyed since are dropped; those without a window, such as queued
    // calls, stay.
    std::erase_if(addressed, [](const MSG& message) { return message.hwnd && !IsWindow(message.hwnd); });
    return std::ranges::find_if(addressed,
                                [&](const MSG& message) { return filter.Admits(message.hwnd, message.message); });
}

} // namespace

void QueueInput(UserInput input)
{
    auto& raw = Input().raw;
    // Successive moves shrink to the latest. Move, move, press, move leaves three entries, since
    // the press keeps the moves on either side apart.
    if (input.message == WM_MOUSEMOVE && !raw.empty() && raw.back().message == WM_MOUSEMOVE)
        raw.pop_back();
    raw.push_back(std::move(input));
}

void QueueInputCall(std::function<void()> call)
{
    QueueInput({.call = std::move(call)});
}

// Addresses nothing, so no handlers run. It may therefore answer true although PeekInput then
// finds that the raw input is not for this filter.
bool IsInputWaiting(const MessageFilter& filter)
{
    const auto found = FindAddressed(filter);
    return found != Input().addressed.end() || (!Input().raw.empty() && CouldAdmitInput(filter));
}

bool PeekInput(MSG& message, const MessageFilter& filter, bool remove)
{
    InputQueue& input = Input();
    for (;;) {
        // Searched afresh on each pass, as addressing adds messages and its handlers may alter the
        // queue.
        if (const auto found = FindAddressed(filter); found != input.addressed.end()) {
            message = *found;
            if (remove)
                input.addressed.erase(found);
            return true;
        }
        if (input.raw.empty() || !CouldAdmitInput(filter))
            return false;
        UserInput next = std::move(input.raw.front());
        // Taken out before it is addressed, because a handler that runs its own message loop would
        // otherwise take the same input again.
        input.raw.pop_front();
        if (const auto addressed = Address(std::move(next)))
            input.addressed.push_back(*addressed);
    }
}

void ActivateByMouse(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return;
    // A tip or a splash window must not take the keyboard from the frame.
    if (WindowState& root = window->GetRoot(); !root.widget || root.widget->windowType() != Qt::ToolTip)
        ActivateForUser(root);
    // The answer is not used: the window is activated by now, and the press follows in any case.
    if (window->TakesInput())
        SendMessage(handle, WM_MOUSEACTIVATE, handle);
}

bool IsAltAlone()
{
    return Input().altAlone;
}

void ForgetKeys()
{
    // The mouse buttons are cleared too, so IsKeyDown denies them until the next input is
    // addressed.
    Input().state = 0;
    Input().alt = Input().altAlone = false;
}

void BeginFrameDrag(HWND handle, int hitCode, CPoint screenPoint)
{
    // Without the button held, as of the last input taken, the drag would start with no release to
    // end it.
    if (const WindowPtr window = FindWindowState(handle); window && IsKeyDown(VK_LBUTTON))
        Input().drag = {handle, hitCode, screenPoint, window->rect};
}

bool IsKeyDown(VirtualKey key)
{
    switch (key) {
    case VK_LBUTTON:
        return Input().state & MK_LBUTTON;
    case VK_RBUTTON:
        return Input().state & MK_RBUTTON;
    case VK_SHIFT:
        return Input().state & MK_SHIFT;
    case VK_CONTROL:
        return Input().state & MK_CONTROL;
    case VK_MENU:
        return Input().alt;
    // The state of other keys is not tracked, so they count as up.
    default:
        return false;
    }
}

CWnd* CWnd::WindowFromPoint(CPoint screenPoint)
{
    const WindowPtr root = FindTopLevelAt(screenPoint);
    // Uses the same test as the mouse, so disabled children are passed over, whereas a disabled
    // top-level window is returned itself.
    const WindowPtr window = root ? HitTestTree(root, screenPoint).window : nullptr;
    return window ? FromHandle(window->handle) : nullptr;
}
