/*
 * Sizes, creates and paints a popup window that holds one line of text. Show settles the style,
 * measures the text in the tip font and creates the window from that size; OnPaint later reads the
 * same text, font and style. The text and font therefore have to be set before Show, which
 * measures only once.
 */
#include "toolkit/toolbar/popup_tip.h"

#include "platform/drawing/window_dc.h"
#include "platform/window/metrics.h"

#include <algorithm>

namespace {

constexpr COLORREF kTipColor = RGB(255, 255, 128);
constexpr CSize kCornerEllipse{5, 10};
constexpr int kFlatMargin = 2;
constexpr int kBoxMargin = 8;
constexpr int kScreenMargin = 6;

void DrawRaisedBox(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.SelectObject(GetStockObject(LTGRAY_BRUSH));
    dc.Rectangle(client.Inflated(-1, -1));

    const CRect edge = client.Inflated(-2, -2);
    // Right and bottom lie just outside a rectangle, so the last pixel inside is one less.
    const CPoint bottomLeft{edge.left, edge.bottom - 1};
    const CPoint topRight{edge.right - 1, edge.top};
    dc.SelectObject(CPen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)));
    dc.MoveTo(bottomLeft);
    dc.LineTo(edge.TopLeft());
    dc.LineTo(topRight);
    dc.SelectObject(CPen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)));
    dc.LineTo(topRight.x, bottomLeft.y);
    dc.LineTo(bottomLeft);
}

} // namespace

bool CPopupTip::Show(CPoint point, TipStyle style)
{
    m_style = style == TipStyle::Rounded || style == TipStyle::Box3D ? style : TipStyle::Rectangle;
    const int margin = m_style == TipStyle::Box3D ? kBoxMargin : kFlatMargin;

    // The extra digit leaves some room at both ends.
    CScreenDC dc;
    dc.SelectObject(m_font);
    const CSize extent = dc.GetTextExtent(m_text + "1");
    // A text 16 high gives a window of 16 + 4 + 2 = 22, or 28 with the box margin.
    const CSize size{extent.cx + margin, extent.cy + extent.cy / 4 + margin};
    // Only the right edge is guarded: on a screen 1024 wide, a tip 80 wide starts at 938 at the
    // latest. The caller picks a fitting height.
    point.x = std::min(point.x, GetSystemMetrics(SM_CXSCREEN) - size.cx - kScreenMargin);

    if (!GetClassInfo(kPopupTipClass))
        RegisterClass({.name = std::string(kPopupTipClass), .style = CS_SAVEBITS, .cursor = 0});
    if (!CreateEx(0, kPopupTipClass, m_text, WS_POPUP, CRect(point, size)))
        return false;
    ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

void CPopupTip::OnPaint()
{
    CPaintDC dc(*this);
    const CRect client = GetClientRect();
    dc.SelectObject(CBrush(kTipColor));
    switch (m_style) {
    case TipStyle::Rectangle:
        dc.Rectangle(client);
        break;
    case TipStyle::Rounded:
        // The window has no shape, so its corners need a colour.
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        dc.RoundRect(client, kCornerEllipse);
        break;
    case TipStyle::Box3D:
        DrawRaisedBox(dc, client);
        break;
    }

    dc.SelectObject(m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool CPopupTip::OnEraseBkgnd(CDC&)
{
    // Reports the background as done, because each style in OnPaint fills the whole client area
    // itself.
    return true;
}
