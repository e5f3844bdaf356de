/*
 * Decides the place, stacking and show state of windows and keeps the shell's window and the Qt
 * widgets in step. Requests by the program enter through PlaceWindow and ShowWindowState; reports
 * from the shell are stored by NoteShellChanged and applied later by FollowShell. Both paths meet
 * in ChangeRect, which recalculates the client area, then sends WM_MOVE and WM_SIZE. A child's
 * `rect` is relative to its parent's client area, `client` and `content` are relative to `rect`,
 * and `normalRect` remembers the restored place. The messages run handlers that may destroy the
 * window, so callers hold a WindowPtr.
 */
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Stands in until the window is first shown, as asking for the screen's size would open the display.
constexpr CSize kProvisionalSize{640, 480};

// `insets` is not an area: its four fields are the margins of the four sides.
CRect Deflate(const CRect& rect, const CRect& insets)
{
    return {rect.left + insets.left, rect.top + insets.top, rect.right - insets.right, rect.bottom - insets.bottom};
}

CRect Inflate(const CRect& rect, const CRect& insets)
{
    return {rect.left - insets.left, rect.top - insets.top, rect.right + insets.right, rect.bottom + insets.bottom};
}

// Crossed edges collapse to a size of 0 at the left or top edge: left 10 with right 5 becomes 10
// and 10.
CRect Normalize(const CRect& rect)
{
    return {rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Margins exist only where the shell draws the frame; otherwise the window's content is its whole
// rectangle.
CRect GetShellInsets(const WindowState& window)
{
    return window.framedByShell ? GetFrameInsets(window.style, window.exStyle) : CRect();
}

CSize GetDefaultSize(CSize room)
{
    return {room.cx * 3 / 4, room.cy * 3 / 4};
}

// In an area 1000 wide, a width of 400 starts at 300. A size larger than the area starts outside
// it, which is why CenterWindow passes top-level results through KeepOnScreen.
CRect CenterIn(const CRect& area, CSize size)
{
    return {{area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2}, size};
}

CRect GetWorkArea(CPoint near)
{
    EnsureApplication();
    const QScreen* const screen = QGuiApplication::screenAt({near.x, near.y});
    // No screen contains a point that lies in a gap or off the desktop; the primary one then
    // stands in.
    return AsCRect((screen ? screen : QGuiApplication::primaryScreen())->availableGeometry());
}

// In an area from 0 to 1000, a window at 800 with width 400 moves to 600. One 1200 wide would get
// -200, which the outer max turns into 0, so that the left and top edges win when it does not fit.
CRect KeepOnScreen(const CRect& rect)
{
    const CRect area = GetWorkArea(rect.CenterPoint());
    return {{std::max(area.left, std::min(rect.left, area.right - rect.Width())),
             std::max(area.top, std::min(rect.top, area.bottom - rect.Height()))},
            rect.Size()};
}

void SendSize(const WindowState& window)
{
    SendMessage(window.handle, WM_SIZE, window.GetSizeType(), PackPair(window.client.Width(), window.client.Height()));
}

// Reports the corner of the client area, not that of the frame.
void SendMove(const WindowState& window)
{
    SendMessage(window.handle, WM_MOVE, 0, PackPoint(window.rect.TopLeft() + window.client.TopLeft()));
}

void TellShell(WindowState& window)
{
    if (window.shell && window.GetSizeType() == SIZE_RESTORED) {
        // A report still waiting describes the place before this change, and FollowShell would
        // undo the change with it.
        window.shellReport.reset();
        window.shell->SetContentRect(window.content + window.rect.TopLeft());
    }
}

// Says who caused a change. One that came from the shell is not sent back to it.
enum class Mover { Program, Shell };

void ChangeRect(WindowState& window, const CRect& rect, Mover mover, bool frameChanged, bool stateChanged)
{
    const CRect oldRect = std::exchange(window.rect, Normalize(rect));
    const CRect oldClient = window.client;
    // Only a restored window updates its normal place. The replaced one is kept for FollowShell,
    // in case the new size turns out to belong to a maximized window.
    if (window.GetSizeType() == SIZE_RESTORED && window.normalRect != window.rect)
        window.previousNormalRect = std::exchange(window.normalRect, window.rect);

    // A mere move leaves `client` and `content` as they are, since both are relative to the
    // window's corner.
    if (frameChanged || window.rect.Size() != oldRect.Size()) {
        CalculateClient(window);
        InvalidateWindowAndFrame(window);
    }
    if (mover == Mover::Program)
        TellShell(window);
    // The widget is in place before any handler hears of the change.
    SyncWidgetGeometry(window);

    if (window.rect.TopLeft() != oldRect.TopLeft())
        SendMove(window);
    // A change of state is reported even when the size is the same.
    if (stateChanged || window.client.Size() != oldClient.Size())
        SendSize(window);
}

// Minimizing leaves WS_MAXIMIZE set, which is how SW_RESTORE knows to go back to the maximized
// state.
void SetSizeType(WindowState& window, SizeType state)
{
    window.Set(WS_MINIMIZE, state == SIZE_MINIMIZED);
    if (state != SIZE_MINIMIZED)
        window.Set(WS_MAXIMIZE, state == SIZE_MAXIMIZED);
}

void FollowShell(WindowState& window, bool stateChanged = false)
{
    // Emptying the report lets the next one post a new call.
    const auto report = std::exchange(window.shellReport, std::nullopt);
    CRect rect = window.rect;
    if (report) {
        // The place in a minimized report is ignored. Otherwise the shell tells the content
        // without its frame, so the insets are added: with 4 at the sides and 24 on top, content
        // at (104, 124) means a window at (100, 100).
        if (report->state != SIZE_MINIMIZED)
            rect = Inflate(report->contentRect, GetShellInsets(window));
        if (report->state != window.GetSizeType()) {
            // The desktop may have told the maximized size before it told the state.
            if (report->state == SIZE_MAXIMIZED && rect.Size() == window.normalRect.Size() &&
                !window.previousNormalRect.IsRectEmpty())
                window.normalRect = window.previousNormalRect;
            // Must come before ChangeRect, which would otherwise store a maximized size as the
            // normal one.
            SetSizeType(window, report->state);
            stateChanged = true;
        }
    }
    // A posted call that finds its report already used up or dropped ends here without effect.
    if (stateChanged || rect != window.rect)
        ChangeRect(window, rect, Mover::Shell, false, stateChanged);
}

void ChangeState(WindowState& window, SizeType state)
{
    if (state == window.GetSizeType())
        return;
    GetWindowWidget(window.handle);
    // Copied, as ChangeRect takes its rectangle by reference and may itself write the window's
    // normal place.
    const CRect normalRect = window.normalRect;
    SetSizeType(window, state);
    window.shellReport.reset();
    if (window.shell)
        window.shell->SetState(state);
    // The restored place is known here. For the other states the shell chooses it, so the new
    // state is announced with the present size, and a later report brings the final one.
    if (state == SIZE_RESTORED)
        ChangeRect(window, normalRect, Mover::Program, false, true);
    else
        FollowShell(window, true);
}

SizeType GetStateAfter(const WindowState& window, ShowCommand command)
{
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return SIZE_MINIMIZED;
    case SW_SHOWMAXIMIZED:
        return SIZE_MAXIMIZED;
    case SW_RESTORE:
        // A window minimized while maximized has both styles and becomes maximized again.
        return window.Has(WS_MINIMIZE | WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
        return SIZE_RESTORED;
    // SW_SHOW and SW_SHOWNA, for example, leave the state alone.
    default:
        return window.GetSizeType();
    }
}

bool Activates(ShowCommand command)
{
    return command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_SHOW || command == SW_RESTORE;
}

// Runs when a hidden window is shown, which is late enough to ask for the screen. An explicit
// place set earlier has cleared both flags.
void ChooseDefaultPlace(WindowState& window)
{
    if (!window.defaultPosition && !window.defaultSize)
        return;
    const CRect area = GetWorkArea(window.rect.TopLeft());
    // Three quarters of the work area: 1920 by 1080 gives 1440 by 810.
    const CSize size = window.defaultSize ? GetDefaultSize(area.Size()) : window.rect.Size();
    PlaceWindow(window, window.defaultPosition ? CenterIn(area, size) : CRect(window.rect.TopLeft(), size));
}

void Hide(WindowState& window)
{
    // The handler is told while the window still counts as visible.
    SendMessage(window.handle, WM_SHOWWINDOW, false);
    window.Set(WS_VISIBLE, false);
    SyncWidgetVisibility(window, false);
    WithdrawWindow(window);
}

} // namespace

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, hence the comparisons. The first matching
// frame wins: a caption with WS_THICKFRAME gives 4 at the sides and bottom and 24 on top, a
// caption alone gives 1 and 21.
CRect GetFrameInsets(uint32_t style, uint32_t exStyle)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    return {frame, frame + caption, frame, frame};
}

void CalculateDefaultClient(WindowState& window, CRect& rect)
{
    // Only top-level windows with a caption leave their frame to the shell.
    window.framedByShell = !window.parent && window.Has(WS_CAPTION);
    rect = Deflate(rect, GetFrameInsets(window.style, window.exStyle));
    rect.top += window.topStripHeight;
    if (HasScrollBar(window, SB_VERT))
        rect.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (HasScrollBar(window, SB_HORZ))
        rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
}

void CalculateClient(WindowState& window)
{
    CRect client = window.rect;
    // CalculateDefaultClient sets this again. A window whose WM_NCCALCSIZE handling does not get
    // that far counts as drawing its own frame.
    window.framedByShell = false;
    SendMessage(window.handle, WM_NCCALCSIZE, 0, ToParam(&client));
    // The handler worked in the coordinates of `rect`; what is stored is relative to its corner.
    window.client = Normalize(client - window.rect.TopLeft());
    window.content = Normalize(Deflate({{}, window.rect.Size()}, GetShellInsets(window)));
    SyncWidgetGeometry(window);
}

// Sets the fields only and sends no message. A child gets its default size from its parent at
// once, while a top-level window keeps a provisional one until ChooseDefaultPlace runs.
void PlaceNewWindow(WindowState& window, const CREATESTRUCT& create)
{
    // CW_USEDEFAULT in `x` alone decides; `y` is then ignored.
    const bool defaultPosition = create.x == CW_USEDEFAULT;
    const bool defaultSize = create.cx == CW_USEDEFAULT;
    CSize size{create.cx, create.cy};
    if (defaultSize)
        size = window.parent ? GetDefaultSize(window.parent->client.Size()) : kProvisionalSize;
    window.rect = window.normalRect = Normalize({defaultPosition ? CPoint() : CPoint{create.x, create.y}, size});
    window.client = window.content = {{}, window.rect.Size()};
    window.defaultPosition = defaultPosition && !window.parent;
    window.defaultSize = defaultSize && !window.parent;
}

void SendSizeAndMove(WindowState& window)
{
    SendSize(window);
    SendMove(window);
}

void PlaceWindow(WindowState& window, const CRect& rect, bool frameChanged)
{
    if (rect != window.rect)
        window.defaultPosition = window.defaultSize = false;
    if (window.shell && window.GetSizeType() != SIZE_RESTORED && rect != window.rect) {
        // The shell decides the place for now; this one is for when the window is restored.
        window.normalRect = rect;
        return;
    }
    if (frameChanged || rect != window.rect)
        ChangeRect(window, rect, Mover::Program, frameChanged, false);
}

// The front of the list is the top of the stack.
void RestackWindow(WindowState& window, HWND insertAfter)
{
    auto& siblings = GetSiblings(window.parent);
    if (insertAfter == window.handle || std::erase(siblings, &window) == 0)
        return;
    // A handle that is no sibling finds the end of the list, so the window goes to the bottom.
    auto place =
        insertAfter == HWND_TOP ? siblings.begin() : std::ranges::find(siblings, insertAfter, &WindowState::handle);
    // Steps past the found sibling, as the window belongs directly beneath it.
    if (insertAfter != HWND_TOP && place != siblings.end())
        ++place;
    siblings.insert(place, &window);
    SyncWidgetStacking(window);

    if (!window.parent) {
        const std::vector<WindowPtr> others = ShareWindows(siblings);
        // Owned windows are lifted above their owner from the lowest up, which keeps their order:
        // with A above B, B goes to the top first and then A. The copy is needed because each lift
        // changes the list.
        for (auto owned = others.rbegin(); owned != others.rend(); ++owned) {
            if ((*owned)->owner == window.handle)
                RestackWindow(**owned, HWND_TOP);
        }
    }
}

// Returns whether the window was visible before, not whether it is now.
bool ShowWindowState(WindowState& window, ShowCommand command)
{
    const bool wasVisible = window.Has(WS_VISIBLE);
    if (command == SW_HIDE) {
        if (wasVisible)
            Hide(window);
        return wasVisible;
    }

    const SizeType state = GetStateAfter(window, command);
    if (!wasVisible) {
        SendMessage(window.handle, WM_SHOWWINDOW, true);
        // Comes before the change of state, so that a window first shown maximized still gets a
        // proper normal place.
        ChooseDefaultPlace(window);
    }
    ChangeState(window, state);
    // A handler of the messages above may have destroyed the window.
    if (window.life != WindowState::Life::Alive)
        return wasVisible;
    window.Set(WS_VISIBLE, true);
    if (!wasVisible) {
        SyncWidgetVisibility(window, Activates(command));
        // While hidden, the window recorded no invalid areas, so all of it is due now.
        InvalidateWholeWindow(window);
        // Applies a report that came in while the widget was being shown, without waiting for the
        // posted call.
        FollowShell(window);
    }
    if (!window.parent && window.IsAlive() && Activates(command))
        ActivateWindow(&window);
    return wasVisible;
}

void NoteShellChanged(HWND handle, const CRect& contentRect, SizeType state)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return;
    // Only the first report posts a call; later ones replace the stored one. A burst during a
    // resize thus ends in one change, to the latest size.
    if (!std::exchange(window->shellReport, ShellReport{contentRect, state})) {
        // The dereference relies on DispatchMessage, which tests the window before it runs the
        // call.
        PostCall(handle, [handle] { FollowShell(*FindWindowState(handle)); });
    }
}

void SetTopStrip(HWND handle, QWidget* widget, int height)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return;
    // The former strip is hidden but not destroyed.
    if (window->topStrip && window->topStrip != widget)
        window->topStrip->hide();
    window->topStrip = widget;
    window->topStripHeight = widget ? height : 0;
    if (widget) {
        // Qt hides a widget when it gets a new parent, so it has to be shown afterwards.
        widget->setParent(GetWindowWidget(handle));
        widget->show();
    }
    // The rectangle stays the same; the frame flag forces the client area to be recalculated
    // around the strip.
    PlaceWindow(*window, window->rect, true);
}

CRect CWnd::GetClientRect() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->GetClientRect() : CRect();
}

CRect CWnd::GetWindowRect() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? window->GetScreenRect() : CRect();
}

CPoint CWnd::ClientToScreen(CPoint point) const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? point + window->GetClientOrigin() : point;
}

CRect CWnd::ClientToScreen(const CRect& rect) const
{
    return rect + ClientToScreen(CPoint());
}

CPoint CWnd::ScreenToClient(CPoint point) const
{
    // The client origin on the screen is what ClientToScreen makes of (0, 0), so subtracting it
    // reverses the conversion.
    return point - ClientToScreen(CPoint());
}

CRect CWnd::ScreenToClient(const CRect& rect) const
{
    return rect - ClientToScreen(CPoint());
}

// Adds frame and caption only, not scroll bars or a top strip. For a sizable window with a
// caption, a client area of 200 by 100 at (0, 0) gives (-4, -24, 204, 104).
CRect CWnd::AdjustWindowRect(const CRect& client, uint32_t style, uint32_t exStyle)
{
    return Inflate(client, GetFrameInsets(style, exStyle));
}

void CWnd::MoveWindow(const CRect& rect, bool /*repaint*/)
{
    if (const WindowPtr window = FindWindowState(m_hWnd))
        PlaceWindow(*window, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    MoveWindow({{x, y}, CSize{width, height}}, repaint);
}

void CWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    // Hiding comes first and showing last, so that the steps between are not seen on the screen
    // when either is asked for.
    if (flags & SWP_HIDEWINDOW)
        ShowWindowState(*window, SW_HIDE);
    if (!(flags & SWP_NOZORDER))
        RestackWindow(*window, insertAfter);
    const CPoint origin = flags & SWP_NOMOVE ? window->rect.TopLeft() : CPoint{x, y};
    const CSize size = flags & SWP_NOSIZE ? window->rect.Size() : CSize{width, height};
    PlaceWindow(*window, {origin, size}, flags & SWP_FRAMECHANGED);
    if (flags & SWP_SHOWWINDOW)
        ShowWindowState(*window, flags & SWP_NOACTIVATE ? SW_SHOWNA : SW_SHOW);
}

void CWnd::BringWindowToTop()
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    RestackWindow(*window, HWND_TOP);
    if (!window->parent && window->IsShown())
        ActivateWindow(window.get());
}

void CWnd::CenterWindow(const CWnd* other)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    const CSize size = window->rect.Size();
    if (window->parent) {
        // A child is placed in its parent's client coordinates, so the other window's screen
        // rectangle is converted to them.
        const CRect area =
            other ? other->GetWindowRect() - window->parent->GetClientOrigin() : window->parent->GetClientRect();
        PlaceWindow(*window, CenterIn(area, size));
        return;
    }
    const WindowPtr over = FindWindowState(other ? other->m_hWnd : window->owner);
    // A hidden window, or one whose top-level window is minimized, offers no visible place to
    // centre over; the work area serves instead.
    const bool usable = over && over->IsShown() && !over->GetRoot().Has(WS_MINIMIZE);
    PlaceWindow(*window, KeepOnScreen(CenterIn(usable ? over->GetScreenRect() : GetWorkArea({}), size)));
}

WINDOWPLACEMENT CWnd::GetWindowPlacement() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return {};
    // The rectangle is the restored place even while the window is minimized or maximized.
    return {IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL, window->normalRect};
}

void CWnd::SetWindowPlacement(const WINDOWPLACEMENT& placement)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    CRect rect = placement.rcNormalPosition;
    if (!rect.IsRectEmpty()) {
        if (!window->parent) {
            const CRect area = GetWorkArea(rect.CenterPoint());
            // A placement may come from a larger screen, so it is first shrunk to the work area
            // and then moved inside it.
            const CSize size{std::min(rect.Width(), area.Width()), std::min(rect.Height(), area.Height())};
            rect = KeepOnScreen({rect.TopLeft(), size});
        }
        // PlaceWindow clears these only when the rectangle differs; an equal one is an explicit
        // choice too.
        window->defaultPosition = window->defaultSize = false;
        PlaceWindow(*window, rect);
    }
    // Placing sends messages, and a handler may have closed the window.
    if (window->IsAlive())
        ShowWindow(placement.showCmd);
}

bool CWnd::ShowWindow(ShowCommand command)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window && ShowWindowState(*window, command);
}

bool CWnd::IsWindowVisible() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window && window->IsShown();
}

bool CWnd::IsIconic() const
{
    return GetStyle() & WS_MINIMIZE;
}

bool CWnd::IsZoomed() const
{
    // A window minimized while maximized has both styles and counts as minimized only.
    return (GetStyle() & (WS_MAXIMIZE | WS_MINIMIZE)) == WS_MAXIMIZE;
}
