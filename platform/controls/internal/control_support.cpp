/*
 * Carries messages from a control to its parent and does drawing that controls have in common.
 * Notifications and the request for colours both pass through SendToParent, which finds the window
 * again from its handle and answers 0 if there is no window or no parent.
 */
#include "platform/controls/internal/control_support.h"

#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/drawing/window_dc.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegion>
#include <qdrawutil.h>

LRESULT SendToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CWnd* const window = CWnd::FromHandle(control);
    const CWnd* const parent = window ? window->GetParent() : nullptr;
    return parent ? parent->SendMessage(message, wParam, lParam) : 0;
}

void NotifyParent(HWND control, int code)
{
    if (const CWnd* const window = CWnd::FromHandle(control))
        SendToParent(control, WM_COMMAND, window->GetDlgCtrlID(), PackPair(control, code));
}

CBrush PrepareControlDC(const CWnd& control, CDC& dc, ControlKind kind)
{
    const bool isField = kind == CTLCOLOR_LISTBOX;
    const SysColor background = isField ? COLOR_WINDOW : COLOR_BTNFACE;
    dc.SelectObject(control.GetFont());
    dc.SetTextColor(GetSysColor(isField ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    dc.SetBkColor(GetSysColor(background));

    // The system colours are in place before the parent is asked, so a parent that changes nothing
    // leaves them. The message is handled before SendToParent returns, which lets it point to a
    // local.
    ControlColors colors{dc, control.GetSafeHwnd(), kind, GetSysColorBrush(background)};
    SendToParent(colors.control, WM_CTLCOLOR, 0, ToParam(&colors));
    return colors.background;
}

void DrawLabel(CDC& dc, const CWnd& control, const CRect& rect, unsigned format)
{
    const std::string text = control.GetWindowText();
    dc.SetBkMode(TRANSPARENT);
    if (control.IsWindowEnabled()) {
        dc.DrawText(text, rect, format);
        return;
    }
    // The light copy goes first, one pixel down and right, so that the grey text covers it.
    const COLORREF usual = dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.DrawText(text, rect + CPoint{1, 1}, format);
    dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(text, rect, format);
    dc.SetTextColor(usual);
}

void SetFrameShape(const CWnd& control, const CRect& frame, int thickness, const CRect& caption)
{
    // A frame of 100 by 50 with thickness 2 loses a hole of 96 by 46.
    const QRegion outline = QRegion(ToQRect(frame)) - ToQRect(frame.Inflated(-thickness, -thickness));
    SetWindowShape(control.GetSafeHwnd(), outline + ToQRect(caption));
}

void CBordered::ReserveEdge(const CWnd& control, CRect& rect) const
{
    if (HasEdge(control))
        rect.InflateRect(-1, -1);
}

void CBordered::PaintEdge(const CWnd& control) const
{
    if (!HasEdge(control))
        return;
    CWindowDC dc(control);
    // A window DC starts at the window's corner, not the client area's, so the bounds start at 0,
    // 0.
    const CRect bounds({}, control.GetWindowRect().Size());
    // On a fine screen the lines of the edge are thinner than the room that it takes.
    const CBrush field = GetSysColorBrush(COLOR_WINDOW);
    dc.FrameRect(bounds, field);
    dc.FrameRect(bounds.Inflated(-1, -1), field);
    qDrawWinPanel(CStylePainter(dc, bounds).Get(), ToQRect(bounds), QGuiApplication::palette(), true);
}
