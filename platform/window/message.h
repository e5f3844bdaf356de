#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

#include <functional>
#include <memory>
#include <string_view>

// The parameters of a message that has a handler in CWnd are those of the handler; see CWnd::WindowProc.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;  ///< wParam: the window that had it
inline constexpr UINT WM_KILLFOCUS = 0x0008; ///< wParam: the window that gets it
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B; ///< wParam: whether to draw
inline constexpr UINT WM_SETTEXT = 0x000C;   ///< lParam: const std::string_view*
inline constexpr UINT WM_GETTEXT = 0x000D;   ///< lParam: std::string*
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011; ///< Returns whether the desktop's session may end
inline constexpr UINT WM_QUIT = 0x0012;            ///< wParam: the exit code
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019; ///< lParam: ControlColors*
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021; ///< wParam: the window pressed in; climbs to its parents
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;    ///< wParam: control id; lParam: DRAWITEMSTRUCT*
inline constexpr UINT WM_MEASUREITEM = 0x002C; ///< wParam: control id; lParam: MEASUREITEMSTRUCT*
inline constexpr UINT WM_DELETEITEM = 0x002D;  ///< wParam: control id; lParam: DELETEITEMSTRUCT*
inline constexpr UINT WM_VKEYTOITEM = 0x002E;  ///< wParam: key; lParam: pair (list box, caret index)
inline constexpr UINT WM_CHARTOITEM = 0x002F;  ///< wParam: character; lParam: pair (list box, caret index)
inline constexpr UINT WM_SETFONT = 0x0030;     ///< Tells that CWnd::GetFont has changed. lParam: whether to redraw
inline constexpr UINT WM_COMPAREITEM = 0x0039; ///< wParam: control id; lParam: COMPAREITEMSTRUCT*
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0; ///< This family: wParam the hit code, lParam a screen point
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCMOUSELAST = 0x00A9;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100; ///< This family: wParam a VK_ code or a character, lParam KF_ bits
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;    ///< wParam: id; lParam: pair (control or 0, notification code)
inline constexpr UINT WM_SYSCOMMAND = 0x0112; ///< wParam: SC_ code; lParam: for SC_KEYMENU the character, or 0
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114; ///< wParam: SB_ code; lParam: pair (position, scroll bar control or 0)
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_SYSTIMER = 0x0118; ///< A timer of the layer's own controls
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200; ///< This family: wParam MK_ bits, lParam a client point
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A; ///< lParam: lines to scroll, positive downwards
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_COMMANDHELP = 0x0365; ///< lParam: a help context or 0
inline constexpr UINT WM_USER = 0x0400;

/// Two signed numbers or handles in one parameter.
constexpr LPARAM PackPair(int low, int high)
{
    return static_cast<LPARAM>(uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low));
}

constexpr int LowPart(LPARAM pair)
{
    return static_cast<int>(pair);
}

constexpr int HighPart(LPARAM pair)
{
    return static_cast<int>(pair >> 32);
}

constexpr LPARAM PackPoint(CPoint point)
{
    return PackPair(point.x, point.y);
}

constexpr CPoint UnpackPoint(LPARAM point)
{
    return {LowPart(point), HighPart(point)};
}

template <class T>
LPARAM ToParam(T* object)
{
    return reinterpret_cast<LPARAM>(object);
}

template <class T>
T* FromParam(LPARAM parameter)
{
    return reinterpret_cast<T*>(parameter);
}

/// A message as the queue holds it.
struct MSG {
    HWND hwnd = kNoWindow;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<void> payload; ///< What lParam points to, when the message owns it.
};

/// The same number, from 0xC000 up, for everybody who gives the same name.
UINT RegisterWindowMessage(std::string_view name);

/// Calls the window's procedure. 0 when there is no such window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

/// False when there is no such window. A message whose window is destroyed before its turn vanishes.
bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

/// Posts a message whose lParam points to `payload` (see FromParam), which is released when the message has been
/// handled or dropped. A std::unique_ptr converts.
bool PostOwnedMessage(HWND window, UINT message, WPARAM wParam, std::shared_ptr<void> payload);

/// Runs `call` in its turn among the posted messages, unless the window has gone by then. With kNoWindow it always
/// runs.
void PostCall(HWND window, std::function<void()> call);

/// WM_QUIT comes when no posted message is left.
void PostQuitMessage(int exitCode);

/// What a window does with a message that nobody handles.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Starts or restarts a timer that sends WM_TIMER with wParam `id` whenever nothing else waits. Missed periods do not
/// add up, and it also fires inside a wait begun by its own handler. False when there is no such window.
bool SetTimer(HWND window, UINT id, int64_t milliseconds);
bool KillTimer(HWND window, UINT id);

/// A timer without a window. It stops when it is destroyed, which its own callback may do.
class CTimer {
public:
    CTimer() = default;
    ~CTimer() { Stop(); }
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void Start(int64_t milliseconds, std::function<void()> callback);
    void Stop();

private:
    UINT m_id = 0;
};
