/*
 * Answers window messages with their standard behaviour. DefWindowProc finds the window's state
 * and picks a case; the helpers above it paint the frame, test hits, choose cursors and turn
 * system keys into commands for the root window. Some cases work by sending further messages, so
 * closing runs from SC_CLOSE through WM_CLOSE to DestroyWindow, and a window can step in at each
 * stage. Cursor, activation and wheel messages may travel on to the parent. A message without a
 * case yields 0.
 */
#include "platform/drawing/window_dc.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/metrics.h"

namespace {

void DrawRaisedEdge(CDC& dc, const CRect& rect)
{
    dc.FrameRect(rect, GetSysColorBrush(COLOR_BTNSHADOW));
    // The highlights go over the shadow frame and stop one pixel short, which leaves the right and
    // bottom edges in shadow. With a rect from 0 to 10, the top line covers x 0 to 8 and the
    // corner pixel at 9 stays dark.
    dc.FillSolidRect({rect.left, rect.top, rect.right - 1, rect.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
}

void PaintFrame(WindowState& window)
{
    if (window.client == window.content)
        return;
    CWindowDC dc(*WindowObjects::Get(window));
    const CRect whole({}, window.rect.Size());
    // The client area is cut out before the fill, which would otherwise paint over its contents.
    dc.ExcludeClipRect(window.client);
    dc.FillSolidRect(whole, GetSysColor(COLOR_BTNFACE));

    // A frame drawn by the shell counts as thickness 0, so just the face colour is filled in here.
    const int thickness = window.framedByShell ? 0 : GetFrameInsets(window.style, window.exStyle).left;
    if (thickness > 0)
        dc.FrameRect(whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (thickness > GetSystemMetrics(SM_CXBORDER))
        DrawRaisedEdge(dc, whole.Inflated(-1, -1));
}

int HitTest(const WindowState& window, CPoint screenPoint)
{
    const CRect rect = window.GetScreenRect();
    if (!rect.PtInRect(screenPoint))
        return HTNOWHERE;
    // The client rectangle is relative to the window's top left corner, hence the subtraction.
    // Codes such as HTLEFT or HTCAPTION never come from here.
    return window.client.PtInRect(screenPoint - rect.TopLeft()) ? HTCLIENT : HTBORDER;
}

CursorId GetFrameCursor(int hitCode)
{
    switch (hitCode) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

LRESULT AskParent(const WindowState& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window.parent ? SendMessage(window.parent->handle, message, wParam, lParam) : 0;
}

bool ChooseCursor(const WindowState& window, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked first. If it passes the message on to this procedure it asks its own
    // parent, so the outermost window gets the first say, and a true answer ends the search.
    if (AskParent(window, WM_SETCURSOR, wParam, lParam))
        return true;
    // An ancestor that is merely being asked is not the window in wParam, and leaves the choice to
    // its child.
    if (wParam != window.handle)
        return false;
    // The arrow gives way to the cursors of a hosted widget.
    const int hitCode = LowPart(lParam);
    const CursorId cursor = hitCode == HTCLIENT && !window.hosted ? window.windowClass.cursor : GetFrameCursor(hitCode);
    // A class cursor of 0 leaves the present cursor alone.
    if (cursor != 0)
        SetCursor(cursor);
    return false;
}

void HandleSystemKey(WindowState& window, UINT message, WPARAM key)
{
    // Closing is posted, so that the window is not destroyed while its key message is still being
    // handled. The menu commands are sent at once.
    const HWND root = window.GetRoot().handle;
    if (message == WM_SYSCHAR)
        SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
    else if (message == WM_SYSKEYDOWN && key == VK_F4)
        PostMessage(root, WM_SYSCOMMAND, SC_CLOSE);
    else if (message == WM_SYSKEYUP && (key == VK_F10 || (key == VK_MENU && IsAltAlone())))
        SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU);
}

} // namespace

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Holding the pointer keeps the state alive through cases that destroy the window, such as
    // WM_CLOSE.
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return 0;

    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
        return 1;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    case WM_CLOSE:
        WindowObjects::Get(*window)->DestroyWindow();
        break;
    case WM_SYSCOMMAND:
        // The flag holds back SC_CLOSE alone; a WM_CLOSE sent directly still destroys the window.
        if (wParam == SC_CLOSE && window->closeEnabled)
            SendMessage(handle, WM_CLOSE);
        break;
    case WM_GETTEXT:
        *FromParam<std::string>(lParam) = window->text;
        break;
    case WM_SETTEXT:
        window->text = *FromParam<const std::string_view>(lParam);
        if (window->shell)
            window->shell->SetTitle(window->text);
        break;
    case WM_SETREDRAW:
        SetWindowRedraw(*window, wParam != 0);
        break;
    case WM_PAINT:
        // Constructing and at once destroying the paint DC marks the window as painted; otherwise
        // WM_PAINT would keep coming.
        CPaintDC{*WindowObjects::Get(*window)};
        break;
    case WM_ERASEBKGND:
        if (!window->windowClass.background)
            return 0;
        FromParam<CDC>(lParam)->FillSolidRect(window->GetClientRect(), GetSysColor(*window->windowClass.background));
        return 1;
    case WM_NCCALCSIZE:
        CalculateDefaultClient(*window, *FromParam<CRect>(lParam));
        break;
    case WM_NCPAINT:
        PaintFrame(*window);
        break;
    case WM_NCHITTEST:
        return HitTest(*window, UnpackPoint(lParam));
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION || (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT))
            BeginFrameDrag(handle, static_cast<int>(wParam), UnpackPoint(lParam));
        break;
    case WM_ACTIVATE:
        if (wParam && !window->Has(WS_MINIMIZE))
            RestoreFocus(*window);
        break;
    case WM_CANCELMODE:
        // A capture held by another window is left as it is.
        if (GetCaptureState() == window)
            ReleaseCapture();
        break;
    case WM_SETCURSOR:
        return ChooseCursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return AskParent(*window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        // The wheel goes outwards until some window on the way can scroll.
        if (!ScrollByWheel(*window, LowPart(lParam)))
            AskParent(*window, message, wParam, lParam);
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        HandleSystemKey(*window, message, wParam);
        break;
    }
    return 0;
}
