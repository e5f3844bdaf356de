/*
 * Shows a display in a child window and keeps its scroll position, the two scroll bars and a
 * selection by mouse in step. Scroll codes, keys, the wheel, dragging and a new layout all end in
 * ScrollTo, which clamps the origin, sets both bars and asks for a repaint. SetScrollBars has to
 * come before SetDisplay, because laying out uses both bars.
 */
#include "platform/viewer/display_wnd.h"

#include "platform/controls/scroll_bar.h"
#include "platform/drawing/window_dc.h"
#include "platform/viewer/text_display.h"

#include <algorithm>

namespace {

int PlaceBar(CScrollBar& bar, int position, int extent, int page)
{
    // The last position still shows a full page: an extent of 100 and a page of 30 give 70, so 85
    // becomes 70. Content that fits gives 0.
    const int last = std::max(extent - page, 0);
    position = std::clamp(position, 0, last);
    bar.SetScrollRange(0, last);
    bar.SetScrollPos(position);
    return position;
}

} // namespace

void CDisplayWnd::SetScrollBars(CScrollBar& horizontal, CScrollBar& vertical)
{
    m_horizontal = &horizontal;
    m_vertical = &vertical;
}

void CDisplayWnd::SetDisplay(std::unique_ptr<CDisplay> display)
{
    m_display = std::move(display);
    m_origin = {};
    Layout();
}

CTextDisplay* CDisplayWnd::GetTextDisplay() const
{
    return dynamic_cast<CTextDisplay*>(m_display.get());
}

void CDisplayWnd::Layout()
{
    const CSize window = GetClientRect().Size();
    m_extent = m_display ? m_display->Layout(window, m_origin) : CSize{};
    const CSize page = m_display ? m_display->GetPage(window) : CSize{};
    // At least one step, so that paging still moves in a window smaller than that.
    m_page = {std::max(page.cx, 1), std::max(page.cy, 1)};
    // The display may have moved the origin, and the extent and page may be new, so the origin is
    // clamped again.
    ScrollTo(m_origin);
}

void CDisplayWnd::ScrollTo(CPoint origin)
{
    m_origin = {PlaceBar(*m_horizontal, origin.x, m_extent.cx, m_page.cx),
                PlaceBar(*m_vertical, origin.y, m_extent.cy, m_page.cy)};
    Invalidate(false);
}

void CDisplayWnd::Scroll(ScrollBarKind bar, ScrollCode code, int position)
{
    CPoint origin = m_origin;
    int& moved = bar == SB_VERT ? origin.y : origin.x;
    const int page = bar == SB_VERT ? m_page.cy : m_page.cx;
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        moved += code == SB_LINEDOWN ? 1 : -1;
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        moved += code == SB_PAGEDOWN ? page : -page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        moved = position;
        break;
    case SB_TOP:
    case SB_BOTTOM:
        // Aims at or past the end on either axis and leaves the rest to ScrollTo: with an extent
        // of 200 and a page of 30 it lands on 170.
        moved = code == SB_BOTTOM ? std::max(m_extent.cx, m_extent.cy) : 0;
        break;
    case SB_ENDSCROLL:
        return;
    }
    ScrollTo(origin);
}

// To be called only while a text display is shown.
void CDisplayWnd::RevealSelection()
{
    const CRect place = GetTextDisplay()->GetSelectionPlace();
    CPoint origin = m_origin;
    // A selection out of view is placed a third of the way down: with its top at 50 and a page of
    // 30, the origin becomes 40.
    if (place.top < origin.y || place.bottom > origin.y + m_page.cy)
        origin.y = place.top - m_page.cy / 3;
    // One that fits ends at the right edge: 100 to 110 with a page of 80 gives 30. One that is
    // wider than the page shows its start instead: 10 to 120 gives 10.
    if (place.left < origin.x || place.right > origin.x + m_page.cx)
        origin.x = std::min(place.left, place.right - m_page.cx);
    ScrollTo(origin);
}

void CDisplayWnd::OnPaint()
{
    CPaintDC dc(*this);
    // Repaints are requested without erasing, so a window with no display has to fill its own
    // background.
    if (m_display)
        m_display->Draw(dc, GetClientRect(), m_origin);
    else
        dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

void CDisplayWnd::OnSize(SizeType, int, int)
{
    // Without a display the scroll bars are not touched, so a size may arrive before they are set.
    if (m_display)
        Layout();
}

bool CDisplayWnd::OnSetCursor(HWND, int, UINT)
{
    SetCursor(GetTextDisplay() ? IDC_IBEAM : IDC_ARROW);
    return true;
}

void CDisplayWnd::OnKeyDown(UINT key, LPARAM)
{
    const struct {
        UINT key;
        ScrollBarKind bar;
        ScrollCode code;
    } keys[] = {
        {VK_UP, SB_VERT, SB_LINEUP},     {VK_DOWN, SB_VERT, SB_LINEDOWN},  {VK_PRIOR, SB_VERT, SB_PAGEUP},
        {VK_NEXT, SB_VERT, SB_PAGEDOWN}, {VK_HOME, SB_VERT, SB_TOP},       {VK_END, SB_VERT, SB_BOTTOM},
        {VK_LEFT, SB_HORZ, SB_LINEUP},   {VK_RIGHT, SB_HORZ, SB_LINEDOWN},
    };
    for (const auto& entry : keys) {
        if (entry.key == key)
            Scroll(entry.bar, entry.code);
    }
}

void CDisplayWnd::OnMouseWheel(int lines)
{
    ScrollTo({m_origin.x, m_origin.y + lines});
}

void CDisplayWnd::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (CTextDisplay* const text = GetTextDisplay()) {
        // Shift passes the same true that a drag does. The capture that follows keeps mouse moves
        // coming after the pointer has left the window.
        text->SelectAt(point, m_origin, flags & MK_SHIFT);
        SetCapture();
        Invalidate(false);
    }
}

void CDisplayWnd::OnMouseMove(UINT, CPoint point)
{
    CTextDisplay* const text = GetTextDisplay();
    if (!text || !GetCapture() || GetCapture()->GetSafeHwnd() != m_hWnd)
        return;
    const CRect window = GetClientRect();
    // Each comparison counts as 1 or 0, so a pointer past the right edge gives 1, one left of the
    // window -1, and one inside 0. Scrolling comes first so that SelectAt works with the clamped
    // origin.
    ScrollTo({m_origin.x + (point.x >= window.right) - (point.x < 0),
              m_origin.y + (point.y >= window.bottom) - (point.y < 0)});
    text->SelectAt(point, m_origin, true);
}

void CDisplayWnd::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
}
