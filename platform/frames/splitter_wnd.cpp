/*
 * Stacks panes with draggable bars between them. Callers and dragging set a row's ideal height,
 * and RecalcLayout derives its top and bottom, which painting and hit testing read; a change of
 * heights therefore has to end in RecalcLayout. Panes are found by child id, the first pane id
 * plus the row, so a row without a window still takes up its space. CreateStatic must come first,
 * as it sets the number of rows.
 */
#include "platform/frames/splitter_wnd.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"

#include <algorithm>

namespace {

constexpr std::string_view kSplitterClass = "AfxSplitter";
constexpr int kBarHeight = 7;

} // namespace

bool CSplitterWnd::CreateStatic(CWnd& parent, int rows, UINT id)
{
    if (!VT_ASSERT(rows > 0))
        return false;
    // Set before the window exists, so that a size message during creation finds the rows.
    m_rows.assign(rows, {});
    if (!GetClassInfo(kSplitterClass))
        RegisterClass({.name = std::string(kSplitterClass), .style = CS_HREDRAW | CS_VREDRAW});
    return Create(kSplitterClass, {}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, &parent, id);
}

bool CSplitterWnd::IsRow(int row) const
{
    return VT_ASSERT(row >= 0 && row < std::ssize(m_rows));
}

bool CSplitterWnd::CreateView(int row, CWnd& view, CSize size)
{
    if (!IsRow(row) || !view.Create({}, {}, WS_CHILD | WS_VISIBLE, CRect({}, size), this, AFX_IDW_PANE_FIRST + row))
        return false;
    // Only the height of the size lasts; the layout stretches the pane to the splitter's width.
    SetRowInfo(row, size.cy, m_rows[row].minimumHeight);
    return true;
}

void CSplitterWnd::SetRowInfo(int row, int idealHeight, int minimumHeight)
{
    if (!IsRow(row))
        return;
    m_rows[row].idealHeight = idealHeight;
    m_rows[row].minimumHeight = minimumHeight;
    RecalcLayout();
}

CWnd* CSplitterWnd::GetPane(int row) const
{
    return IsRow(row) ? GetDlgItem(AFX_IDW_PANE_FIRST + row) : nullptr;
}

void CSplitterWnd::RecalcLayout()
{
    const CRect client = GetClientRect();
    // An empty client area would close every row, so the last layout is kept.
    if (client.IsRectEmpty())
        return;

    const int last = static_cast<int>(m_rows.size()) - 1;
    int top = 0;
    for (int index = 0; index <= last; ++index) {
        Row& row = m_rows[index];
        // What is left for this row and those below, without the bars still to come.
        const int room = std::max(client.bottom - top - (last - index) * kBarHeight, 0);
        int height = std::clamp(row.idealHeight, 0, room);
        // With a client height of 207 and two rows, the room is 200. An ideal height of 150 leaves
        // 50; if the next row needs 60, this one takes all 200 and the next is closed. An ideal
        // height of 20 under a minimum of 30 closes this row instead.
        if (index == last || room - height < m_rows[index + 1].minimumHeight)
            height = room;
        else if (height < row.minimumHeight)
            height = 0;

        row.top = top;
        row.bottom = top + height;
        top = row.bottom + kBarHeight;
        if (CWnd* pane = GetPane(index))
            pane->MoveWindow({0, row.top, client.right, row.bottom});
    }
    Invalidate(false);
}

int CSplitterWnd::GetRowAboveBar(int y) const
{
    for (int row = 0; row + 1 < std::ssize(m_rows); ++row) {
        // A row that ends at 100 has its bar at 100 to 106. The last row has none.
        if (y >= m_rows[row].bottom && y < m_rows[row].bottom + kBarHeight)
            return row;
    }
    return kNoRow;
}

void CSplitterWnd::OnSize(SizeType, int, int)
{
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(*this);
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const auto drawLine = [&](int y, SysColor color) {
        dc.FillSolidRect({0, y, client.right, y + 1}, GetSysColor(color));
    };
    for (size_t row = 0; row + 1 < m_rows.size(); ++row) {
        const int top = m_rows[row].bottom;
        drawLine(top, COLOR_WINDOWFRAME);
        drawLine(top + 1, COLOR_BTNHIGHLIGHT);
        drawLine(top + kBarHeight - 2, COLOR_BTNSHADOW);
        drawLine(top + kBarHeight - 1, COLOR_WINDOWFRAME);
    }
}

void CSplitterWnd::OnSetFocus(HWND)
{
    if (CWnd* pane = GetPane(0))
        pane->SetFocus();
}

bool CSplitterWnd::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    // Over a pane the default handling stays in charge; the sizing cursor is for the splitter's
    // own area.
    if (window != m_hWnd)
        return CWnd::OnSetCursor(window, hitCode, mouseMessage);
    SetCursor(IDC_SIZENS);
    return true;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    m_draggedRow = GetRowAboveBar(point.y);
    if (m_draggedRow == kNoRow)
        return;
    // Keeps the bar from jumping to the pointer: pressed at 103 on a bar at 100, then moved to
    // 123, it goes to 120.
    m_dragOffset = point.y - m_rows[m_draggedRow].bottom;
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_draggedRow == kNoRow || GetCapture() != this)
        return;
    Row& row = m_rows[m_draggedRow];
    // May be negative or too large, as RecalcLayout clamps it.
    row.idealHeight = point.y - m_dragOffset - row.top;
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // Takes in the final position before the row is forgotten.
    OnMouseMove(flags, point);
    m_draggedRow = kNoRow;
    if (GetCapture() == this)
        ReleaseCapture();
}
