/*
 * Draws the caption and border of an MDI child, tells which part lies under a point, and follows a
 * caption button while it is held. Painting and hit testing take their rectangles from the same
 * functions, so a click meets what is seen. PressButton takes the capture, TrackButton follows the
 * mouse until release or cancellation, and ReleaseButton posts the command. m_heldButton is
 * HTNOWHERE while no button is held, and together with m_overHeldButton it decides which button
 * Paint shows as pressed.
 */
#include "platform/frames/internal/child_caption.h"

#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/drawing/window_dc.h"
#include "platform/frames/internal/caption_parts.h"
#include "platform/frames/internal/mdi_client.h"
#include "platform/frames/internal/system_menu.h"
#include "platform/frames/mdi_child_wnd.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTCLOSE = 20;

constexpr int kBorder = 4;
constexpr int kCaptionHeight = 18;
constexpr int kGap = 2;
constexpr int kIconWidth = 160;
constexpr int kCornerReach = 20;

/// By row and column.
constexpr int kEdges[3][3] = {
    {HTTOPLEFT, HTTOP, HTTOPRIGHT},
    {HTLEFT, HTCAPTION, HTRIGHT},
    {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
};

// For a length of 100, positions 0 to 19 give 0, 20 to 79 give 1 and 80 to 99 give 2. Where the
// ends overlap in a short window, the first one wins.
int GetThird(int position, int length)
{
    if (position < kCornerReach)
        return 0;
    return position >= length - kCornerReach ? 2 : 1;
}

CFont GetCaptionFont()
{
    return CFont({.lfFaceName = "MS Sans Serif", .lfHeight = PointsToFontHeight(9), .lfWeight = FW_BOLD});
}

} // namespace

CSize CChildCaption::GetIconSize()
{
    // The height is 18 + 2 * 4 = 26, just the caption and its borders.
    return {kIconWidth, kCaptionHeight + 2 * kBorder};
}

CRect CChildCaption::GetInside(const CRect& rect) const
{
    // A maximized child has no caption or border of its own, so all of it is inside.
    if (m_child.IsZoomed())
        return rect;
    CRect inside = rect.Inflated(-kBorder, -kBorder);
    // In a window from 0 to 200 the inside starts at 4 + 18 + 1 = 23. At the icon height of 26 the
    // limit applies: top and bottom are both 22, which leaves the inside empty.
    inside.top = std::min(inside.top + kCaptionHeight + 1, inside.bottom);
    return inside;
}

CRect CChildCaption::GetCaptionRect() const
{
    // Measured from the corner of the child's window, not of its client area. The icon and the
    // buttons build on this, and the window DC uses the same origin.
    return {kBorder, kBorder, m_child.GetWindowRect().Width() - kBorder, kBorder + kCaptionHeight};
}

CRect CChildCaption::GetIconRect() const
{
    return {GetCaptionRect().TopLeft() + CPoint{kGap, 1}, CSize{kCaptionIconSize, kCaptionIconSize}};
}

std::array<CChildCaption::Button, 3> CChildCaption::GetButtons() const
{
    const CRect caption = GetCaptionRect();
    // In a child 200 wide the caption ends at 196, so close starts at 178, maximize at 160 and
    // minimize at 144. The gap separates close from the other two, which touch.
    const CRect close(CPoint{caption.right - kGap - kCaptionButton.cx, caption.top + kGap}, kCaptionButton);
    const CRect maximize = close - CPoint{kCaptionButton.cx + kGap, 0};
    // On a minimized child the first button restores, but it keeps the hit code HTMINBUTTON.
    return {{{HTMINBUTTON, m_child.IsIconic() ? SC_RESTORE : SC_MINIMIZE, maximize - CPoint{kCaptionButton.cx, 0}},
             {HTMAXBUTTON, SC_MAXIMIZE, maximize},
             {HTCLOSE, SC_CLOSE, close}}};
}

int CChildCaption::HitTest(CPoint screenPoint) const
{
    const CRect window = m_child.GetWindowRect();
    if (!window.PtInRect(screenPoint))
        return HTNOWHERE;
    if (GetInside(window).PtInRect(screenPoint))
        return HTCLIENT;

    // Buttons and icon lie within the caption, so they must be tested before it.
    const CPoint point = screenPoint - window.TopLeft();
    for (const Button& button : GetButtons()) {
        if (button.rect.PtInRect(point))
            return button.hitCode;
    }
    if (GetIconRect().PtInRect(point))
        return HTSYSMENU;
    // A minimized child reports no edges, so what remains of it is caption and it cannot be sized.
    if (m_child.IsIconic() || window.Inflated(-kBorder, -kBorder).PtInRect(screenPoint))
        return HTCAPTION;
    // Only the border is left here. In a child of 300 by 200 the point (2, 100) gives row 1 and
    // column 0, HTLEFT, while (10, 2) gives HTTOPLEFT, as a corner reaches 20 pixels along both
    // edges.
    return kEdges[GetThird(point.y, window.Height())][GetThird(point.x, window.Width())];
}

void CChildCaption::Paint() const
{
    const CMDIClient* client = m_child.GetClient();
    if (!client || m_child.IsZoomed() || !m_child.IsWindowVisible())
        return;

    const bool active = client->HasActiveCaption(m_child);
    const CRect window({}, m_child.GetWindowRect().Size());
    const CRect caption = GetCaptionRect();
    CWindowDC dc(m_child);
    // The inside is cut out first, or the fill below would wipe out the child's contents.
    dc.ExcludeClipRect(GetInside(window));
    dc.FillSolidRect(window, GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    dc.SelectObject(GetCaptionFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The title is confined to the space between the icon and the first button.
    dc.DrawText(m_child.GetWindowText(),
                CRect(GetIconRect().right + 2 * kGap, caption.top, GetButtons()[0].rect.left - kGap, caption.bottom),
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    const QPixmap icon = GetCaptionIcon(m_child);
    const CStylePainter painter(dc, window);
    qDrawWinPanel(painter.Get(), ToQRect(window), QApplication::palette());
    painter.Get()->drawPixmap(ToQRect(GetIconRect()), icon);
    for (const Button& button : GetButtons())
        DrawCaptionButton(*painter.Get(), ToQRect(button.rect), button.command,
                          button.hitCode == m_heldButton && m_overHeldButton);
}

bool CChildCaption::PressButton(int hitCode)
{
    // Other hit codes, such as HTCAPTION, are refused before any state changes.
    if (std::ranges::count(GetButtons(), hitCode, &Button::hitCode) == 0)
        return false;
    m_heldButton = hitCode;
    m_overHeldButton = true;
    // With the capture, the child also hears of moves and the release outside its window.
    m_child.SetCapture();
    Paint();
    return true;
}

bool CChildCaption::TrackButton(UINT message, LPARAM lParam)
{
    if (m_heldButton == HTNOWHERE || (message != WM_MOUSEMOVE && message != WM_LBUTTONUP && message != WM_CANCELMODE))
        return false;

    // Losing the capture to another window counts as a cancellation too. m_overHeldButton is then
    // false, and ReleaseButton, which reads it, posts nothing.
    const bool cancelled = message == WM_CANCELMODE || CWnd::GetCapture() != &m_child;
    m_overHeldButton = !cancelled && HitTest(m_child.ClientToScreen(UnpackPoint(lParam))) == m_heldButton;
    if (cancelled || message == WM_LBUTTONUP)
        ReleaseButton();
    Paint();
    return !cancelled;
}

void CChildCaption::ReleaseButton()
{
    for (const Button& button : GetButtons()) {
        // The command is posted, not sent: SC_CLOSE may destroy the child, which is still needed
        // here and for the Paint that follows. Letting go beside the button posts nothing.
        if (button.hitCode == m_heldButton && m_overHeldButton)
            m_child.PostMessage(WM_COMMAND, button.command);
    }
    // The button is forgotten before the capture is given up, so that a message arising from that
    // finds nothing held. A capture that has passed to another window is left alone.
    m_heldButton = HTNOWHERE;
    if (CWnd::GetCapture() == &m_child)
        ReleaseCapture();
}
