/*
 * Scrolls the outline and moves the current node for the scroll bar and the keyboard. A short move
 * shifts the laid-out rows in m_rows and the window's pixels by the same distance; a longer one
 * empties m_rows, leaves the new first node in m_pendingTopNode and asks for a repaint.
 * m_currentRow is an index into m_rows when it is zero or more, and otherwise a marker such as
 * kRowAbove or kRowBelow, so code that adds or drops rows has to adjust it. Input first passes
 * through PaintPendingRows, so that it acts on rows that are up to date.
 */
#include "platform/controls/scroll_bar.h"
#include "platform/core/diagnostics.h"
#include "toolkit/outline/outline_view_guards.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int64_t kDeferredPageMs = 72;

/// How far a page down moves within one row: whole lines, and no further than the row's end.
int SumStepsDown(const COutlineRow& row, int limit)
{
    // With steps of 16 and a limit of 300, a row 1000 high moves by 288, as a 19th step would make
    // 304. A step of zero or less ends the loop, which could not finish otherwise.
    int sum = 0;
    while (sum < row.GetBottom()) {
        const int step = row.GetNode()->GetLineDownStep(row.GetTop() - sum, row.GetHeight(), row);
        if (!VT_ASSERT(step > 0) || sum + step > limit)
            break;
        sum += step;
    }
    return sum;
}

int SumStepsUp(const COutlineRow& row, int limit)
{
    const int hidden = -row.GetTop();
    int sum = 0;
    while (sum < hidden) {
        const int step = row.GetNode()->GetLineUpStep(row.GetTop() + sum, row.GetHeight(), row);
        if (!VT_ASSERT(step > 0) || sum + step > limit)
            return sum;
        sum += step;
    }
    // The last step may overshoot the hidden part: with 40 pixels hidden and steps of 16, the sum
    // reaches 48, but 40 is returned and the row's top lands on 0.
    return hidden;
}

} // namespace

void COutlineView::UpdateScrollRange()
{
    const int count = GetNodeCount();
    GetScrollBar().SetScrollRange(0, count > 1 ? count - 1 : count);
}

void COutlineView::UpdateScrollPos(const CNodeRef& topNode, bool toEnd)
{
    const CIntact intact(*this);
    // The copy keeps the node even if whatever `topNode` refers to changes during the walk.
    const CNodeRef top = topNode;
    bool notReady = false;
    // A walk that stopped at an unready link has not shown that this is the last node, so both
    // answers are needed.
    const bool isLast = !GetNextVisibleNodeEx(top, false, notReady) && !notReady;
    if (!intact.IsBound())
        return;
    const int position = isLast || toEnd ? GetNodeCount() - 1 : GetNodeIndex(top);
    // GetNodeIndex is negative for a node that it could not count up to; the thumb then stays
    // where it is.
    if (position >= 0 && intact.IsAlive())
        GetScrollBar().SetScrollPos(position);
}

void COutlineView::UpdateScrollPosFromRows()
{
    UpdateScrollPos(m_rows.IsEmpty() ? m_pendingTopNode : m_rows.GetFirst().GetNode(), false);
}

bool COutlineView::PaintPendingRows()
{
    // Input comes before painting, but each key of a burst must find the rows that the one before has led to.
    const CIntact intact(*this);
    if (!intact.IsBound() || IsPainting())
        return false;
    UpdateWindow();
    return intact.IsBound();
}

void COutlineView::OnVScroll(ScrollCode code, int position, HWND)
{
    if (!PaintPendingRows())
        return;
    if (code == SB_LINEUP) {
        LineUp();
    } else if (code == SB_LINEDOWN) {
        LineDown();
    } else if (code == SB_PAGEUP && !m_rows.IsEmpty()) {
        PageUp(m_rows.GetFirst().GetNode(), false);
    } else if (code == SB_PAGEDOWN && !m_rows.IsEmpty()) {
        PageDown(m_rows.GetLast().GetNode(), false);
    } else if (code == SB_THUMBPOSITION) {
        const CIntact intact(*this);
        if (const CNodeRef node = GetNodeAtIndex(position); node && intact.IsBound())
            SetTopNode(node);
    }
}

void COutlineView::OnKeyDown(UINT key, LPARAM flags)
{
    // The key's action can end the view, so the base class gets the key only if `self` still
    // holds. It gets it even when no action could be taken.
    const WeakRef<COutlineView> self = this;
    if (PaintPendingRows()) {
        if (key == VK_PRIOR)
            PageUp(m_currentNode, true);
        else if (key == VK_NEXT)
            PageDown(m_currentNode, true);
        else if (key == VK_END)
            GoToEnd();
        else if (key == VK_HOME)
            GoToTop();
        else if (key == VK_UP)
            MoveUp();
        else if (key == VK_DOWN)
            MoveDown();
    }
    if (self)
        CScrollButtonsWnd::OnKeyDown(key, flags);
}

void COutlineView::ShiftRowsDown(int dy)
{
    // Row 0 is kept however far it moves. In a window 300 high, rows at 0, 100, 200 and 290 moved
    // by 50 end at 50, 150, 250 and 340, so the fourth is dropped, and a current row 3 becomes
    // kRowBelow.
    int last = 0;
    for (int index = 0; index < m_rows.GetSize(); ++index) {
        m_rows[index].Offset(dy);
        if (m_rows[index].GetTop() <= GetClientHeight())
            last = index;
    }
    m_rows.DeleteAfter(last);
    if (m_currentRow > last)
        m_currentRow = kRowBelow;
}

bool COutlineView::ShiftRowsUp(int dy)
{
    // With no row left, the next layout would start from the root.
    if (!m_rows.IsEmpty() && m_rows.GetLast().GetBottom() <= dy) {
        const CIntact intact(*this);
        bool notReady = false;
        const CNodeRef next = GetNextVisibleNodeEx(m_rows.GetLast().GetNode(), false, notReady);
        // Without a following node the rows are left untouched, and false tells the caller not to
        // scroll the window either.
        if (!next || !intact)
            return false;
        m_pendingTopNode = next;
        Invalidate();
    }

    int gone = 0;
    for (int index = 0; index < m_rows.GetSize(); ++index) {
        m_rows[index].Offset(-dy);
        if (m_rows[index].GetBottom() <= 0)
            gone = index + 1;
    }
    m_rows.DeleteFirst(gone);
    // With two rows gone, a current row 3 becomes 1, while a current row 1 becomes kRowAbove.
    if (m_currentRow >= 0)
        m_currentRow = m_currentRow < gone ? kRowAbove : m_currentRow - gone;
    return true;
}

void COutlineView::ScrollRowsDown(int dy)
{
    ShiftRowsDown(dy);
    ScrollWindow(0, dy, GetContentRect());
    UpdateScrollPosFromRows();
}

void COutlineView::ScrollRowsUp(int dy)
{
    if (!ShiftRowsUp(dy))
        return;
    ScrollWindow(0, -dy, GetContentRect());
    UpdateScrollPosFromRows();
}

bool COutlineView::InsertRowAbove(const CNodeRef& node)
{
    const CIntact intact(*this);
    std::unique_ptr<COutlineRow> row = MeasureNodeRow(node);
    if (!intact)
        return false;
    // The new row ends where the first one starts: with the first row at 0 and a height of 40, it
    // is moved by -40, out of sight until the caller scrolls. There must be a first row already.
    row->Offset(m_rows.GetFirst().GetTop() - row->GetHeight());
    m_rows.InsertFirst(std::move(row));
    if (m_currentRow >= 0)
        ++m_currentRow;
    return true;
}

bool COutlineView::EnsureRowAboveTop()
{
    // A first row that is partly hidden already has something to scroll into view, so no row is
    // added.
    if (m_rows.GetFirst().GetTop() < 0)
        return true;
    const CIntact intact(*this);
    bool notReady = false;
    const CNodeRef previous = GetPrevVisibleNodeEx(m_rows.GetFirst().GetNode(), notReady);
    return previous && intact && InsertRowAbove(previous);
}

void COutlineView::LineUp()
{
    // The flag turns away a second line scroll that arrives while one is still running. An empty
    // outline returns before the flag is set, so it needs no reset.
    if (m_rows.IsEmpty() || std::exchange(m_lineScrolling, true))
        return;
    const WeakRef<COutlineView> self = this;
    if (EnsureRowAboveTop()) {
        const COutlineRow& first = m_rows.GetFirst();
        ScrollRowsDown(first.GetNode()->GetLineUpStep(first.GetTop(), first.GetHeight(), first));
    }
    if (self)
        m_lineScrolling = false;
}

void COutlineView::LineDown()
{
    if (m_rows.IsEmpty() || std::exchange(m_lineScrolling, true))
        return;
    const WeakRef<COutlineView> self = this;
    const COutlineRow& first = m_rows.GetFirst();
    // A single row that ends above the window's bottom has nothing more to show, so it stays.
    if (m_rows.GetSize() > 1 || first.GetBottom() >= GetClientHeight())
        ScrollRowsUp(first.GetNode()->GetLineDownStep(first.GetTop(), first.GetHeight(), first));
    if (self)
        m_lineScrolling = false;
}

bool COutlineView::IsFirstRow(const CNodeRef& node) const
{
    return !m_rows.IsEmpty() && m_rows.GetFirst().GetNode() == node;
}

bool COutlineView::IsAtTop(const CNodeRef& node) const
{
    return IsFirstRow(node) && m_rows.GetFirst().GetTop() == 0;
}

void COutlineView::SetTopNode(CNodeRef node, TopMode mode)
{
    if (IsAtTop(node))
        return;
    // The old row index means nothing once the rows are gone, so the mode leaves a marker for
    // where the current node lies.
    m_currentRow = mode == TopMode::CurrentAbove ? kRowAbove : mode == TopMode::CurrentBelow ? kRowBelow : kNoRow;
    m_rows.DeleteAll();
    m_pendingTopNode = node;
    Invalidate();
    UpdateScrollPos(node, mode == TopMode::AtEnd);
}

void COutlineView::SelectAtNewTop(const CNodeRef& current, const CNodeRef& top, TopMode mode)
{
    const WeakRef<COutlineView> self = this;
    OnSelChanging();
    // OnSelChanging has to come first, while m_currentNode is still the old node.
    m_currentNode = current;
    SetTopNode(top, mode);
    if (self)
        OnSelChanged();
}

void COutlineView::MoveHighlight(CNodeRef node, int row)
{
    const CIntact intact(*this);
    // The old row is drawn without its highlight while it is still the current one; after
    // SetCurrent, the same call would reach the new row.
    RedrawRow({});
    if (!intact)
        return;
    SetCurrent(std::move(node), row);
    RedrawRow(RowState::CurrentFocused);
}

void COutlineView::PageDown(CNodeRef anchor, bool select)
{
    if (!anchor || m_deferredPageNode)
        return;
    // A lone row that is being paged from is scrolled within itself, since going on to the next
    // node would skip its hidden lines.
    if (m_rows.GetSize() == 1 && IsFirstRow(anchor) && (!select || anchor == m_currentNode)) {
        if (ShiftRowsUp(SumStepsDown(m_rows.GetFirst(), GetClientHeight()))) {
            Invalidate();
            UpdateScrollPosFromRows();
        }
        return;
    }

    const CIntact intact(*this);
    int bottom = m_rows.IsEmpty() ? 0 : std::min(m_rows.GetFirst().GetTop(), 0);
    CNodeRef last = anchor;
    int lastIndex = 0;
    bool notReady = false;
    CNodeRef node = anchor;
    for (int index = 0; node; ++index) {
        bottom += MeasureNodeRow(node)->GetHeight();
        // A row that ends exactly at the window's bottom counts as not fitting. With a window of
        // 300 and rows A, B and C of 100 each, paging from A at the top ends at B, index 1.
        if (!intact || bottom >= GetClientHeight())
            break;
        last = node;
        lastIndex = index;
        node = GetNextVisibleNodeEx(node, false, notReady);
    }

    if (!intact)
        return;
    // A page cut short by an unready link would end too early, so the whole step is tried again
    // later from the same anchor.
    if (notReady) {
        DeferPageDown(anchor, select);
    } else if (IsFirstRow(anchor) && m_rows.GetFirst().GetTop() <= 0) {
        if (select)
            MoveHighlight(last, lastIndex);
    } else if (select) {
        // The anchor moves to the top and the last node that fits becomes current: from B, with C
        // and D below and rows as above, B is the new top and C is selected.
        SelectAtNewTop(last, anchor, TopMode::Plain);
    } else {
        SetTopNode(anchor, m_currentRow == kRowBelow ? TopMode::CurrentBelow : TopMode::CurrentAbove);
    }
}

void COutlineView::DeferPageDown(const CNodeRef& anchor, bool select)
{
    m_deferredPageNode = anchor;
    m_deferredSelect = select;
    SetTimer(kDeferredPageTimer, kDeferredPageMs);
}

void COutlineView::CancelPageDownFrom(const COutlineNode& node)
{
    // The timer keeps running, but ResumePageDown then finds a null anchor, on which PageDown does
    // nothing.
    if (m_deferredPageNode == &node)
        m_deferredPageNode.Release();
}

void COutlineView::ResumePageDown()
{
    KillTimer(kDeferredPageTimer);
    // The pending node is cleared first, because PageDown returns at once while one is set. If a
    // link is still not ready, it is deferred anew.
    const CNodeRef anchor = std::exchange(m_deferredPageNode, {});
    if (HasModel() && !IsPainting())
        PageDown(anchor, m_deferredSelect);
}

CNodeRef COutlineView::FindTopOfPageEndingAt(const CNodeRef& last)
{
    const CIntact intact(*this);
    // Starting with `last` itself gives a row taller than the window a page of its own. For a null
    // `last` the loop does not run and the result is null.
    CNodeRef top = last;
    int height = 0;
    for (CNodeRef node = last; node; node = GetPrevVisibleNode(node)) {
        height += MeasureNodeRow(node)->GetHeight();
        if (!intact.IsBound() || height >= GetClientHeight())
            break;
        top = node;
    }
    return intact.IsBound() ? top : CNodeRef();
}

void COutlineView::PageUp(CNodeRef anchor, bool select)
{
    if (!anchor)
        return;
    // The hidden upper part of the first row is shown before the page moves on to earlier nodes.
    if (IsFirstRow(anchor) && m_rows.GetFirst().GetTop() < 0 && (!select || anchor == m_currentNode)) {
        ShiftRowsDown(SumStepsUp(m_rows.GetFirst(), GetClientHeight()));
        Invalidate();
        UpdateScrollPosFromRows();
        return;
    }

    // The new page ends just above the anchor. At the first node there is no previous one, and
    // nothing moves.
    const CNodeRef previous = GetPrevVisibleNode(anchor);
    const CNodeRef top = previous ? FindTopOfPageEndingAt(previous) : CNodeRef();
    if (!top)
        return;
    if (IsFirstRow(top) && m_rows.GetFirst().GetTop() <= 0) {
        if (select)
            MoveHighlight(top, 0);
    } else if (select) {
        SelectAtNewTop(top, top, TopMode::Plain);
    } else {
        SetTopNode(top, m_currentRow == kRowAbove ? TopMode::CurrentAbove : TopMode::CurrentBelow);
    }
}

void COutlineView::ShowCurrentNode()
{
    if (!VT_ASSERT(!IsPainting()) || !HasModel())
        return;
    const CNodeRef top = FindTopOfPageEndingAt(m_currentNode);
    if (!top)
        return;
    // Where the rows can stay as they are, only a repaint finds and highlights the current one.
    if (IsAtTop(top))
        Invalidate();
    SetTopNode(top);
}

void COutlineView::SelectNode(CNodeRef node, int row, bool upward)
{
    const CIntact intact(*this);
    // The highlight is taken off before SetCurrent, as in MoveHighlight. The given row then
    // decides how the node is brought into view.
    RedrawRow({});
    if (!intact)
        return;
    SetCurrent(node, row);
    if (row == kRowAbove) {
        RevealNodeAbove(node, upward);
    } else if (m_rows.IsValidIndex(row)) {
        RevealRow(row, upward);
    } else {
        VT_ASSERT(row >= kRowBelow);
        ShowCurrentNode();
    }
}

void COutlineView::RevealNodeAbove(const CNodeRef& node, bool upward)
{
    const CIntact intact(*this);
    const CNodeRef next = m_rows.IsEmpty() ? CNodeRef() : GetNextVisibleNode(node);
    if (!intact.IsBound())
        return;
    // Only a node directly above the first row can be reached by a small scroll; for one further
    // away, the rows are laid out anew.
    if (!next || !IsFirstRow(next)) {
        SetTopNode(node);
    } else if (upward) {
        LineUp();
    } else if (InsertRowAbove(node)) {
        // The inserted row is now the first. Its top is negative by its own height, so scrolling
        // by that amount shows the whole of it.
        m_currentRow = 0;
        ScrollRowsDown(-m_rows.GetFirst().GetTop());
    }
}

void COutlineView::RevealRow(int index, bool upward)
{
    const CIntact intact(*this);
    RedrawRow(RowState::CurrentFocused, index);
    if (!intact)
        return;

    const COutlineRow& row = m_rows[index];
    if (index == 0 && row.GetTop() < 0) {
        if (upward)
            LineUp();
        else
            ScrollRowsDown(-row.GetTop());
    } else if (index == m_rows.GetSize() - 1) {
        const bool fits = row.GetHeight() < GetClientHeight();
        // A row that fits is raised until its bottom shows; a taller one is raised only until its
        // top meets the window's top, so that reading starts at its first line.
        const int amount = fits ? GetAmountToReveal(row.GetBottom() - GetClientHeight()) : row.GetTop();
        if (amount > 0)
            ScrollRowsUp(amount);
    }
}

int COutlineView::GetAmountToReveal(int pixels) const
{
    // The scroll is rounded up so that the window's top falls on a line's edge: for 30 pixels and
    // lines of 16 in a first row at 0, the amount is 32. Rows that would go entirely are skipped,
    // and the count goes on from the next row's top.
    int index = 0;
    while (index < m_rows.GetSize() - 1 && m_rows[index].GetBottom() <= pixels)
        ++index;

    const COutlineRow& row = m_rows[index];
    int amount = std::max(row.GetTop(), 0);
    while (amount < pixels) {
        const int step = row.GetNode()->GetLineDownStep(row.GetTop() - amount, row.GetHeight(), row);
        if (step <= 0)
            return pixels;
        amount += step;
    }
    return amount;
}

void COutlineView::MoveDown()
{
    if (IsPainting() || !HasModel())
        return;
    if (!m_currentNode) {
        if (IsAtTop(m_model->GetRoot()))
            MoveHighlight(m_model->GetRoot(), 0);
        return;
    }
    // While the current row runs past the window's bottom, the key scrolls by a line, so that the
    // rest can be read before the next node is taken.
    if (m_rows.IsValidIndex(m_currentRow) && m_rows[m_currentRow].GetBottom() > GetClientHeight()) {
        LineDown();
        return;
    }

    const CIntact intact(*this);
    const CNodeRef next = GetNextVisibleNode(m_currentNode);
    if (!intact.IsBound() || !m_currentNode)
        return;
    // At the last node, the same node is selected again, which still brings it into view if it was
    // scrolled away.
    if (!next)
        SelectNode(m_currentNode, m_currentRow, false);
    else if (m_currentRow == kRowAbove)
        SelectNode(next, IsFirstRow(next) ? 0 : kRowAbove, false);
    else if (m_currentRow != kNoRow)
        SelectNode(next, m_currentRow >= 0 && m_rows.IsValidIndex(m_currentRow + 1) ? m_currentRow + 1 : kRowBelow,
                   false);
}

void COutlineView::MoveUp()
{
    if (IsPainting() || !HasModel() || !m_currentNode)
        return;
    if (m_rows.IsValidIndex(m_currentRow) && m_rows[m_currentRow].GetTop() < 0) {
        LineUp();
        return;
    }

    const CIntact intact(*this);
    const CNodeRef previous = GetPrevVisibleNode(m_currentNode);
    if (!intact.IsBound() || !m_currentNode)
        return;
    // When the current node lies below the rows, the previous one may be the last row shown, and
    // its real index spares a new layout.
    const bool isLastRow = !m_rows.IsEmpty() && m_rows.GetLast().GetNode() == previous;
    if (!previous)
        SelectNode(m_currentNode, m_currentRow, false);
    else if (m_currentRow == kRowBelow)
        SelectNode(previous, isLastRow ? m_rows.GetSize() - 1 : kRowBelow, true);
    else if (m_currentRow != kNoRow)
        SelectNode(previous, m_currentRow > 0 ? m_currentRow - 1 : kRowAbove, true);
}

void COutlineView::GoToNode(const CNodeRef& node, TopMode mode)
{
    if (!node)
        return;
    // With the node already at the top, SetTopNode would do nothing, so only the highlight has to
    // move.
    if (!IsAtTop(node))
        SelectAtNewTop(node, node, mode);
    else if (m_currentRow != 0)
        MoveHighlight(node, 0);
}

void COutlineView::GoToTop()
{
    if (HasModel() && !m_rows.IsEmpty())
        GoToNode(m_model->GetRoot(), TopMode::Plain);
}

void COutlineView::GoToEnd()
{
    if (m_rows.IsEmpty())
        return;
    // The last node is placed at the top of the window, and AtEnd asks for the thumb's last
    // position.
    if (const CNodeRef last = GetLastVisibleNode())
        GoToNode(last, TopMode::AtEnd);
}
