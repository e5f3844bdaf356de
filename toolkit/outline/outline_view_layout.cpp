/*
 * Paints the view by laying out its rows from the first one downwards until the window is full,
 * the tree ends or a node is not ready. OnPaint saves the old picture and blanks the pane, OnDraw
 * runs LayOutRows, and each row is drawn with its connector while m_lineStarts carries the
 * vertical lines from row to row. A layout that stops for a fetch records where it got to, so
 * OnPaint can put the old picture back below, and a timer asks for another paint. Drawing goes to
 * m_paintDC, which is set only between BeginRowPaint and EndRowPaint.
 */
#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/outline/outline_view_guards.h"

#include <algorithm>

namespace {

/// Between the end of a connector and its row.
constexpr int kConnectorGap = 4;
/// Where a level's line starts while its parent's row lies above the window or page.
constexpr int kAboveTop = -1;

constexpr int64_t kLongestWaitMs = 65535;
constexpr int64_t kRetryMs = 50;

} // namespace

void COutlineView::BeginRowPaint(CDC& dc)
{
    VT_ASSERT(!IsPainting());
    m_paintDC = &dc;
    m_previousFont.reset();
    dc.SelectObject(m_linePen);
    dc.SetTextAlign(TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
}

void COutlineView::EndRowPaint()
{
    m_paintDC = nullptr;
    m_previousFont.reset();
    m_memoryDC.SelectObject(CBitmap());
}

CSize COutlineView::GetRowAreaSize() const
{
    return m_pageSize.value_or(GetContentRect().Size());
}

CFont COutlineView::SelectObject(const CFont& font)
{
    // Only one font is remembered, so a second call before RestoreObject loses the first.
    m_previousFont = m_paintDC->SelectObject(font);
    return *m_previousFont;
}

void COutlineView::RestoreObject()
{
    if (VT_ASSERT(m_previousFont))
        m_paintDC->SelectObject(*m_previousFont);
    m_previousFont.reset();
}

const CFont& COutlineView::GetSelectedObject() const
{
    VT_ASSERT(!m_paintDC->GetFont().IsNull());
    return m_paintDC->GetFont();
}

int COutlineView::GetLevelX(int depth) const
{
    // With a step of 16 and a margin of 2, depth 2 starts at 2 * 20 + 2 = 42.
    return depth * (m_indentStep + kConnectorGap) + m_leftMargin;
}

int& COutlineView::LineStart(int depth)
{
    if (depth >= std::ssize(m_lineStarts))
        m_lineStarts.resize(depth + 1, kAboveTop);
    return m_lineStarts[depth];
}

RowFlags COutlineView::GetButtonState(const CNodeRef& node)
{
    const CIntact intact(*this);
    if (!HasChildren(node) || !intact)
        return {};
    return IsExpanded(node) ? RowState::Expanded : RowState::Collapsed;
}

bool COutlineView::PrepareNode(const CNodeRef&, RowFlags, bool)
{
    return true;
}

std::unique_ptr<COutlineRow> COutlineView::MeasureNodeRow(const CNodeRef& from)
{
    const CNodeRef node = from;
    CClientDC dc(*this);
    const CRowPaint paint(*this, dc);
    int x = 0;
    int y = 0;
    GetRowIndent(node, x);
    // DrawRow moves y on by the row's height, and as y starts at 0 it is the height afterwards.
    std::unique_ptr<COutlineRow> row = node->DrawRow(*this, x, y, RowState::MeasureOnly, nullptr);
    row->Place(node, 0, y);
    return row;
}

void COutlineView::RedrawRow(RowFlags highlight, int index)
{
    if (index == kNoRow)
        index = m_currentRow;
    if (!HasModel() || !m_rows.IsValidIndex(index))
        return;
    // A paint is under way or due. It chooses the highlight from the focus and the current node,
    // so `highlight` can be dropped here.
    if (IsPainting() || !GetUpdateRect().IsRectEmpty()) {
        InvalidateRect(GetRowRect(index), false);
        return;
    }

    const CIntact intact(*this);
    const std::shared_ptr<COutlineRow> row = m_rows.Hold(index);
    const CNodeRef node = row->GetNode();
    const RowFlags flags = highlight | RowState::InPlace | GetButtonState(node);
    if (!intact)
        return;

    int x = 0;
    int y = row->GetTop();
    GetRowIndent(node, x);
    CClientDC dc(*this);
    // Smoothed text grows bolder each time it is drawn over itself. The tree lines lie left of what is erased.
    dc.FillRect({x + m_indentStep, y, GetContentRect().right, row->GetBottom()}, GetSysColorBrush(COLOR_WINDOW));
    const CRowPaint paint(*this, dc);
    node->DrawRow(*this, x, y, flags, row.get());
}

void COutlineView::OnPaint()
{
    if (IsPainting()) {
        Validate();
        m_paintRequestDropped = true;
        return;
    }
    m_paintRequestDropped = false;
    m_waitingBelow.reset();
    CPaintDC dc(*this);
    // Rows are drawn on a blank pane even where no erasing was asked for, as smoothed text grows bolder each time it
    // is drawn over itself. But where the layout stops to wait for the model, what lies below keeps what it showed.
    const CRect area = dc.GetClipBox() & GetContentRect();
    CBitmap shown;
    if (HasModel() && !area.IsRectEmpty() && shown.CreateCompatibleBitmap(area.Size()))
        CMemoryDC(shown).BitBlt({{}, area.Size()}, dc, area.TopLeft());
    dc.FillRect(GetClientRect(), GetSysColorBrush(COLOR_WINDOW));

    const WeakRef<COutlineView> self = this;
    {
        const CRowPaint paint(*this, dc);
        OnDraw();
    }
    if (!self || !m_waitingBelow || shown.IsNull())
        return;
    // A row that has grown or shrunk moves the rest with it, as the next layout will.
    const CRect kept(area.left, std::max(area.top, m_waitingBelow->y), area.right, area.bottom);
    // With the area's top at 0, a layout that stopped at y = 60 after its rows had grown by 5 gets
    // the old picture from y = 55 on copied to 60.
    if (!kept.IsRectEmpty())
        dc.BitBlt(kept, CMemoryDC(shown), kept.TopLeft() - area.TopLeft() - CPoint(0, m_waitingBelow->moved));
}

void COutlineView::OnDraw()
{
    DrawButtons(*m_paintDC, m_memoryDC);
    if (!HasModel())
        return;

    const WeakRef<COutlineView> self = this;
    RowsEnd rowsEnd;
    const LayoutEnd end = LayOutRows(rowsEnd);
    if (!self)
        return;
    if (end == LayoutEnd::NotReady) {
        m_waitingBelow = rowsEnd;
        StartWaiting();
        return;
    }
    // Whoever changed the rows during a fetch asked for a repaint, which we have had to drop.
    if (end == LayoutEnd::Interrupted)
        Invalidate();
    else if (!m_rows.IsEmpty())
        DebugTrace(Format("outline painted %d rows", m_rows.GetSize()));
    EndWait();
}

COutlineView::LayoutEnd COutlineView::LayOutRows(RowsEnd& end)
{
    const CIntact intact(*this);
    const int bottom = GetClientHeight();
    int& y = end.y;
    y = m_rows.IsEmpty() ? 0 : m_rows.GetFirst().GetTop();
    m_lineStarts.clear();
    m_highlight = HasFocus() ? RowState::CurrentFocused : RowState::CurrentUnfocused;

    CNodeRef node;
    for (int index = 0;; ++index) {
        bool notReady = false;
        // Existing rows fix the order as far as they go; after them the tree is followed from the
        // last node, which at index 0 is null and so gives the root.
        if (index < m_rows.GetSize())
            node = m_rows[index].GetNode();
        else
            node = m_pendingTopNode ? m_pendingTopNode : GetNextVisibleNodeEx(node, false, notReady);
        if (node && intact)
            notReady = !PrepareNode(node, {}, false);
        // Asked first, as a lost model also gives a null node, which would pass for the end of the
        // tree.
        if (!intact)
            return LayoutEnd::Interrupted;
        if (notReady || !node)
            return notReady ? LayoutEnd::NotReady : LayoutEnd::Complete;

        // Kept until the node is ready, so that a layout stopped for a fetch starts there again.
        if (node == m_pendingTopNode)
            m_pendingTopNode.Release();
        const std::optional<int> wasBottom =
            index < m_rows.GetSize() ? std::optional(m_rows[index].GetBottom()) : std::nullopt;
        LayOutRow(node, index, y);
        // An old bottom of 40 and a new one of 45 give 5. Rows that are appended leave the value
        // as it was.
        if (wasBottom)
            end.moved = y - *wasBottom;
        if (intact && y >= bottom)
            DrawAncestorLines(node, bottom);
        if (!intact)
            return LayoutEnd::Interrupted;
        if (y >= bottom) {
            m_rows.DeleteAfter(index);
            if (m_currentRow > index)
                m_currentRow = kRowBelow;
            return LayoutEnd::Complete;
        }
    }
}

void COutlineView::LayOutRow(const CNodeRef& node, int index, int& y)
{
    const CIntact intact(*this);
    RowFlags flags = GetButtonState(node);
    if (!intact)
        return;
    if (node == m_currentNode) {
        flags.Set(m_highlight);
        m_currentRow = index;
    }

    const int top = y;
    int x = 0;
    const int depth = GetRowIndent(node, x);
    std::shared_ptr<COutlineRow> row = m_rows.IsValidIndex(index) ? m_rows.Hold(index) : nullptr;
    // A node may redraw the old row and give null; with no old row it has to give a new one.
    if (std::unique_ptr<COutlineRow> newRow = node->DrawRow(*this, x, y, flags, row.get()))
        row = std::move(newRow);
    if (!intact)
        return;
    row->Place(node, top, y - top);
    // SetAt leaves the revision alone, so `intact` still holds after it.
    m_rows.SetAt(index, std::move(row));

    DrawConnector(node, depth, x, top, y);
    // The line to this node's children starts below the row's connector: with a top of 40 and an
    // offset of 8, at 56.
    if (intact)
        LineStart(depth) = top + 2 * m_lineOffsetY;
}

void COutlineView::DrawConnector(const CNodeRef&, int depth, int x, int rowTop, int)
{
    if (depth == 0)
        return;
    const int y = rowTop + m_lineOffsetY;
    const int end = x - kConnectorGap;
    // The same x as DrawLevelLine uses for the parent's level: with step 16, offset 8 and margin
    // 2, depth 1 gives 22 - 4 - 16 + 8 = 10, and level 0 gives 2 + 8.
    const int lineX = end - m_indentStep + m_lineOffsetX;
    m_paintDC->MoveTo(end, y);
    m_paintDC->LineTo(lineX, y);
    // Up to and including the start, so that scrolling joins it seamlessly to a line that was drawn downwards.
    m_paintDC->LineTo(lineX, LineStart(depth - 1) - 1);
    LineStart(depth - 1) = y;
}

void COutlineView::DrawLevelLine(int depth, int yBottom)
{
    if (LineStart(depth) >= yBottom)
        return;
    const int x = GetLevelX(depth) + m_lineOffsetX;
    m_paintDC->MoveTo(x, LineStart(depth));
    m_paintDC->LineTo(x, yBottom);
}

void COutlineView::DrawAncestorLines(const CNodeRef& last, int yBottom)
{
    const CIntact intact(*this);
    CNodeRef node = last;
    int depth = m_model->GetDepth(node);
    // Children that follow below the edge keep the node's own line going.
    if (IsExpanded(node) && m_model->HasChildren(node) && intact.IsBound())
        DrawLevelLine(depth, yBottom);
    while (--depth >= 0 && intact.IsBound()) {
        // A level's line goes on when the node one level deeper on this path has another sibling.
        // IsBound is enough, as no row is used here.
        const bool goesOn = !m_model->GetNextSibling(node).IsNull();
        if (!intact.IsBound())
            return;
        if (goesOn)
            DrawLevelLine(depth, yBottom);
        node = m_model->GetParent(node);
    }
}

void COutlineView::StartWaiting()
{
    // Started once for all the retries of a wait; starting it again at each would keep putting the
    // time-out off.
    if (!m_waitTimerRunning)
        m_waitTimerRunning = SetTimer(kWaitTimer, std::min(GetTimeoutMs(), kLongestWaitMs));
    BeginWait();
}

void COutlineView::BeginWait()
{
    // Painting comes before timers, so to try again at once would keep the time-out from ever arriving.
    m_retryTimer.Start(kRetryMs, [this] {
        m_retryTimer.Stop();
        Invalidate(false);
    });
}

void COutlineView::EndWait()
{
    KillTimer(kWaitTimer);
    m_waitTimerRunning = false;
}

void COutlineView::OnTimer(UINT id)
{
    // The user is asked about one view at a time.
    static bool handlingTimeout = false;

    if (id == kDeferredPageTimer) {
        ResumePageDown();
    } else if (id != kWaitTimer) {
        CScrollButtonsWnd::OnTimer(id);
    } else if (!handlingTimeout) {
        VT_ASSERT(m_waitTimerRunning);
        const WeakRef<COutlineView> self = this;
        handlingTimeout = true;
        const bool stop = OnWaitTimeout();
        // The flag is shared by all views, so it is cleared even if this one has gone meanwhile.
        handlingTimeout = false;
        // EndWait is called on this class by name, as an override would take it for the end of the
        // layout.
        if (stop && self)
            COutlineView::EndWait();
    }
}
