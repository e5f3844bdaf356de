#include "libs/tptspx/waiting.h"

#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/registrants.h"
#include "platform/network/ipx.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace {

constexpr int kTicksPerSecond = 18;

bool IsUserInput(UINT message)
{
    return message == WM_SETCURSOR || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMOUSELAST);
}

/// Gives the mouse to that window, or to none. Returns the window that had it.
HWND MoveCapture(HWND to)
{
    const CWnd* holder = CWnd::GetCapture();
    const HWND previous = holder ? holder->GetSafeHwnd() : kNoWindow;
    if (CWnd* window = CWnd::FromHandle(to))
        window->SetCapture();
    else
        ReleaseCapture();
    return previous;
}

} // namespace

bool HourGlassWait(int rgstIdx, int seconds, const std::function<bool()>& isOver)
{
    const CursorId cursor = SetCursor(IDC_WAIT);
    const HWND capture = MoveCapture(TptGetWinHandle(rgstIdx));
    const auto limit = static_cast<uint16_t>(seconds * kTicksPerSecond);
    const uint16_t start = IPXGetIntervalMarker();
    while (!isOver() && static_cast<uint16_t>(IPXGetIntervalMarker() - start) < limit) {
        // The peek serves the driver. What follows the awaited event has to stay queued until the caller is ready.
        MSG message;
        if (!MyPeekMessage(message, kNoWindow, 0, 0, PM_NOREMOVE) || isOver())
            continue;
        if (PeekMessage(message, message.hwnd, message.message, message.message) && !IsUserInput(message.message)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }
    SetCursor(cursor);
    MoveCapture(capture);
    return isOver();
}

void ShowProgress(int rgstIdx, std::string_view text)
{
    if (const HWND statusBar = TptGetStatusBarCtrlHandle(rgstIdx))
        SendMessage(statusBar, WM_SETTEXT, 0, ToParam(&text));
}
