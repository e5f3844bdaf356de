#include "toolkit/toolbar/mini_border.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "platform/window/metrics.h"
#include "toolkit/misc/toolkit_rsrc.h"

namespace {

constexpr uint16_t IDB_CLOSE_BOX = 9000;
constexpr CSize kCloseBox{10, 7};
constexpr int kBarCaptionHeight = 8;
constexpr int kCornerReach = 10;

CSize GetThickBorder()
{
    return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)};
}

int MeasureTitledCaption()
{
    CScreenDC dc;
    dc.SelectObject(CToolkitRsrc::Get().GetSmallFont());
    return dc.GetTextMetrics().tmHeight;
}

} // namespace

CSize CMiniFrame::GetFloatingBarMargin()
{
    const CSize border = GetThickBorder();
    return {2 * border.cx, 2 * border.cy + kBarCaptionHeight};
}

bool CMiniFrame::IsWorn() const
{
    return m_window.GetStyle() & (WS_THICKFRAME | WS_BORDER);
}

bool CMiniFrame::IsThick() const
{
    return m_window.GetStyle() & WS_THICKFRAME;
}

CSize CMiniFrame::GetBorder() const
{
    return IsThick() ? GetThickBorder() : CSize{1, 1};
}

int CMiniFrame::GetCaptionHeight() const
{
    if (m_kind == Bar)
        return kBarCaptionHeight;
    static const int titledHeight = MeasureTitledCaption();
    return titledHeight;
}

CRect CMiniFrame::GetInside(const CRect& rect) const
{
    CRect inside = rect.Inflated(-GetBorder().cx, -GetBorder().cy);
    inside.top += GetCaptionHeight();
    return inside;
}

int CMiniFrame::HitTest(CPoint screenPoint) const
{
    const CRect window = m_window.GetWindowRect();
    if (!window.PtInRect(screenPoint))
        return HTNOWHERE;
    if (m_kind == Titled && !IsThick())
        return HTBORDER;

    const CRect inside = window.Inflated(-GetBorder().cx, -GetBorder().cy);
    if (!inside.PtInRect(screenPoint))
        return IsThick() ? HitTestBorder(screenPoint - window.TopLeft(), window.Size()) : HTBORDER;
    if (screenPoint.y >= inside.top + GetCaptionHeight())
        return HTCLIENT;
    return screenPoint.x <= inside.left + kCloseBox.cx ? HTSYSMENU : HTCAPTION;
}

int CMiniFrame::HitTestBorder(CPoint point, CSize size) const
{
    const bool nearLeft = point.x < kCornerReach;
    if (m_kind == Titled && (nearLeft || point.x >= size.cx - kCornerReach)) {
        if (point.y < kCornerReach)
            return nearLeft ? HTTOPLEFT : HTTOPRIGHT;
        if (point.y >= size.cy - kCornerReach)
            return nearLeft ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    }

    const CSize border = GetBorder();
    if (point.y < border.cy)
        return HTTOP;
    if (point.y >= size.cy - border.cy)
        return HTBOTTOM;
    return point.x < border.cx ? HTLEFT : HTRIGHT;
}

void CMiniFrame::Paint() const
{
    Paint(CWnd::GetActiveWindow() == (m_kind == Bar ? m_window.GetParent() : &m_window));
}

void CMiniFrame::Paint(bool active) const
{
    CWindowDC dc(m_window);
    const CBrush black = GetStockObject(BLACK_BRUSH);
    const CBrush borderBrush = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    const int rings = GetBorder().cy;
    CRect rect({}, m_window.GetWindowRect().Size());
    for (int ring = 1; ring <= rings; ++ring) {
        dc.FrameRect(rect, ring == 1 || ring == rings ? black : borderBrush);
        rect.InflateRect(-1, -1);
    }

    rect.bottom = rect.top + GetCaptionHeight();
    dc.FillRect(rect, black);
    --rect.bottom;
    PaintCaption(dc, rect, active);
}

void CMiniFrame::PaintCaption(CDC& dc, const CRect& caption, bool active) const
{
    const CRect box(caption.TopLeft(), CSize{kCloseBox.cx, caption.Height()});
    const CRect title(box.right + 1, caption.top, caption.right, caption.bottom);
    dc.FillSolidRect(title, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (m_kind == Titled) {
        dc.SelectObject(CToolkitRsrc::Get().GetSmallFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        dc.DrawText(m_window.GetWindowText(), title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    CBitmap bitmap;
    VT_ASSERT(bitmap.LoadBitmap(IDB_CLOSE_BOX));
    dc.FillSolidRect(box, kLightGray);
    dc.BitBlt(CRect(CPoint{box.left, box.top + (box.Height() - kCloseBox.cy) / 2}, kCloseBox), CMemoryDC(bitmap), {});
    if (m_press == Press::Over)
        dc.InvertRect(box);
}

void CMiniFrame::PressCloseBox()
{
    m_press = Press::Over;
    m_window.SetCapture();
    Paint();
}

void CMiniFrame::TrackCloseBox(CPoint screenPoint)
{
    const Press press = HitTest(screenPoint) == HTSYSMENU ? Press::Over : Press::Off;
    if (press != m_press) {
        m_press = press;
        Paint();
    }
}

void CMiniFrame::ReleaseCloseBox(CPoint screenPoint)
{
    CancelPress();
    if (HitTest(screenPoint) == HTSYSMENU)
        m_window.PostMessage(WM_CLOSE);
}

void CMiniFrame::CancelPress()
{
    if (!IsCloseBoxPressed())
        return;
    m_press = Press::None;
    if (CWnd::GetCapture() == &m_window)
        ReleaseCapture();
    Paint();
}
