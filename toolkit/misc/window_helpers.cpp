/*
 * Gathers independent helpers for window classes, placement, focus, cursor and position, with a
 * few for strings and paths. The placement functions are a pair: `SaveWindowPlacement` writes five
 * numbers through `CConfig`, and `RestoreWindowPlacement` has `ReadPlacement` lay them over the
 * window's present placement before applying it. The centring functions work out a corner and
 * leave the move to `MoveTo`, which keeps the size.
 */
#include "toolkit/misc/window_helpers.h"

#include "platform/core/diagnostics.h"
#include "platform/core/text.h"
#include "platform/drawing/dc.h"
#include "platform/frames/app.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/system/paths.h"
#include "platform/window/metrics.h"
#include "toolkit/misc/config.h"

#include <algorithm>

namespace {

void MoveTo(CWnd& window, CPoint corner)
{
    window.MoveWindow(CRect(corner, window.GetWindowRect().Size()));
}

/// Fields that the value lacks keep what they hold.
void ReadPlacement(std::string_view value, WINDOWPLACEMENT& placement)
{
    constexpr std::string_view kDelimiters = "[], ";
    constexpr int kFarthest = INT16_MAX;

    CRect& rect = placement.rcNormalPosition;
    int command = placement.showCmd;
    // The order is that of the stored text, so "[10,20" replaces only the left and the top.
    for (int* field : {&rect.left, &rect.top, &rect.right, &rect.bottom, &command}) {
        value = TrimLeft(value, kDelimiters);
        if (value.empty())
            break;
        *field = std::clamp(ParseInt(value), -kFarthest, kFarthest);
        // The last number may have no delimiter after it; the search then gives `npos`, which
        // `remove_prefix` must not receive.
        value.remove_prefix(std::min(value.find_first_of(kDelimiters), value.size()));
    }
    // A damaged value must not leave the window hidden.
    placement.showCmd = command > SW_HIDE && command <= SW_RESTORE ? static_cast<ShowCommand>(command) : SW_SHOWNORMAL;
}

} // namespace

std::string_view RegisterWndClassOnce(std::string_view name, uint32_t style, CursorId cursor,
                                      std::optional<SysColor> background, uint16_t icon)
{
    // A second call cannot change a class: its style must match, and its cursor, background and
    // icon are ignored.
    if (const WNDCLASS* registered = GetClassInfo(name))
        VT_ASSERT(registered->style == style);
    else
        RegisterClass({std::string(name), style, cursor, background, icon});
    return name;
}

void SaveWindowPlacement(const CWnd& window, std::string_view key)
{
    if (!VT_ASSERT(window.GetSafeHwnd()))
        return;
    const auto [command, rect] = window.GetWindowPlacement();
    // The rectangle is the restored one even while the window is maximized, so both survive.
    // Hidden and other states are stored as normal.
    const ShowCommand stored = command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ? command : SW_SHOWNORMAL;
    CConfig().WriteString(CConfig::kAppSection, key,
                          Format("[%d,%d,%d,%d,%d]", rect.left, rect.top, rect.right, rect.bottom, stored));
}

void RestoreWindowPlacement(CWnd& window, ShowCommand command, std::string_view key)
{
    const std::string value = CConfig().GetString(CConfig::kAppSection, key);
    WINDOWPLACEMENT placement = window.GetWindowPlacement();
    ReadPlacement(value, placement);
    // A damaged value can turn the rectangle inside out; the window is then shown where it is.
    if (value.empty() || placement.rcNormalPosition.IsRectEmpty()) {
        window.ShowWindow(command);
        return;
    }
    if (command != SW_SHOWNORMAL)
        placement.showCmd = command;
    window.SetWindowPlacement(placement);
}

void EnableDlgControl(const CWnd& dialog, UINT controlId, bool enable)
{
    const WeakRef<CWnd> control = dialog.GetDlgItem(controlId);
    // The focus moves while the control is still enabled. Handlers run inside `SendMessage` and
    // may destroy the control, hence the second test.
    if (control && !enable && control->HasFocus())
        dialog.SendMessage(WM_NEXTDLGCTL);
    if (control)
        control->EnableWindow(enable);
}

CursorId SetCursorIfInside(const CWnd& window, CursorId cursor)
{
    return window.GetWindowRect().PtInRect(GetCursorPos()) ? SetCursor(cursor) : 0;
}

CPoint GetWindowPosInParent(const CWnd& window)
{
    const CPoint corner = window.GetWindowRect().TopLeft();
    const CWnd* parent = window.GetParent();
    return parent ? parent->ScreenToClient(corner) : corner;
}

void ShowMDIChild(CMDIChildWnd& child, const CMDIFrameWnd& frame)
{
    const CMDIChildWnd* active = frame.MDIGetActive();
    if (active && active->IsZoomed()) {
        child.ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    child.ShowWindow(SW_SHOWNORMAL);
    child.MDIActivate();
}

void CenterOverMainWindow(CWnd& window)
{
    constexpr int kRaise = 20;
    const CWnd* main = AfxGetMainWnd();
    if (!main)
        return CenterWindowOnScreen(window);
    const CRect over = main->GetWindowRect();
    const CSize size = window.GetWindowRect().Size();
    // Over a main window at left 100 and 800 wide, a window 400 wide goes to 100 + 200 = 300. The
    // right and bottom edges are not limited.
    MoveTo(window, {std::max(over.left + (over.Width() - size.cx) / 2, 0),
                    std::max(over.top + (over.Height() - size.cy) / 2 - kRaise, 0)});
}

void CenterWindowOnScreen(CWnd& window)
{
    constexpr int kAlignment = 8;
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const CWnd* parent = window.GetParent();
    const CRect area = parent && parent->IsWindowVisible() ? parent->GetWindowRect() : screen;
    const CSize size = window.GetWindowRect().Size();
    const int x = std::min(area.left + (area.Width() - size.cx) / 2, screen.right - size.cx);
    const int y = std::min(area.top + (area.Height() - size.cy) / 2, screen.bottom - size.cy);
    // The left edge goes to the nearest multiple of 8, as 301 to 304. The limit at 0 comes after
    // the one at the far edge, so a window larger than the screen keeps its top left corner in
    // view.
    MoveTo(window, {(std::max(x, 0) + kAlignment / 2) / kAlignment * kAlignment, std::max(y, 0)});
}

int GetColorDepth()
{
    const CScreenDC screen;
    // Planar displays are covered too: 4 planes of 1 bit make 4.
    return screen.GetDeviceCaps(PLANES) * screen.GetDeviceCaps(BITSPIXEL);
}

void CStringDelete(std::string& text, size_t index, size_t count)
{
    // Subtracting avoids the overflow that `index + count` could have. In six characters, index 4
    // with count 3 removes nothing, as only 2 remain.
    if (index <= text.size() && count <= text.size() - index)
        text.erase(index, count);
}

std::string GetPathDirectory(std::string_view path)
{
    return path.find('/') == std::string_view::npos ? "" : GetDirectoryOf(path);
}

std::string GetPathFileName(std::string_view path)
{
    return GetFileNameOf(path);
}
