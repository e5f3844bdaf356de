/*
 * Turns the item count, the sizes and the scroll position of a list box into rectangles, and keeps
 * selection, painting and scroll bars in step with them. Scrolling ends in ScrollTo, which limits
 * the position, repaints if it moved and then refreshes the bars. In a multi-column list items run
 * down each column and the view moves by whole columns, so positions are rounded to the number of
 * rows. The window is looked up by its handle at each use, and without one nothing is painted or
 * sent.
 */
#include "platform/controls/internal/list_box_state.h"

#include "platform/controls/internal/control_support.h"
#include "platform/controls/list_box.h"

#include <algorithm>

CRect ListBoxState::GetClientRect() const
{
    const CWnd* const list = CWnd::FromHandle(window);
    return list ? list->GetClientRect() : CRect();
}

int ListBoxState::GetRows() const
{
    return std::max(GetClientRect().Height() / itemHeight, 1);
}

int ListBoxState::GetStep() const
{
    return Has(LBS_MULTICOLUMN) ? GetRows() : 1;
}

int ListBoxState::GetPageItems() const
{
    return GetRows() * (Has(LBS_MULTICOLUMN) ? std::max(GetClientRect().Width() / columnWidth, 1) : 1);
}

// The items that do not fit are rounded up to a whole step, or the last column would stay out of
// reach: 17 items with 4 rows and 2 columns showing leave 9, which becomes 12.
int ListBoxState::GetLastTop() const
{
    const int step = GetStep();
    return (std::max(items.GetCount() - GetPageItems(), 0) + step - 1) / step * step;
}

CRect ListBoxState::GetItemRect(int index) const
{
    if (!Has(LBS_MULTICOLUMN))
        return {CPoint{-left, (index - top) * itemHeight}, CSize{GetClientRect().Width() + left, itemHeight}};
    const int rows = GetRows();
    return {CPoint{(index / rows - top / rows) * columnWidth, index % rows * itemHeight},
            CSize{columnWidth, itemHeight}};
}

int ListBoxState::GetPlaceAt(CPoint point) const
{
    const int row = point.y / itemHeight;
    if (!Has(LBS_MULTICOLUMN))
        return top + row;
    // The strip below the last whole row counts as that row, or it would run on into the next
    // column.
    return top + point.x / columnWidth * GetRows() + std::min(row, GetRows() - 1);
}

void ListBoxState::Select(int index)
{
    // The old places are repainted while the indexes still name them.
    InvalidateItem(selected);
    InvalidateItem(caret);
    selected = items.Has(index) ? index : CItemList::kNone;
    if (!items.Has(selected))
        return;
    caret = selected;
    ScrollIntoView(selected);
    // Only now, because the rectangle depends on the top that ScrollIntoView may have changed.
    InvalidateItem(selected);
}

// Moves no further than needed: with 5 rows showing, item 9 gives top 5 and becomes the lowest
// line.
void ListBoxState::ScrollIntoView(int index)
{
    if (index < top)
        ScrollTo(index, left);
    else if (index >= top + GetPageItems())
        ScrollTo(index - GetPageItems() + GetStep(), left);
}

void ListBoxState::ScrollTo(int newTop, int newLeft)
{
    newTop = std::clamp(newTop / GetStep() * GetStep(), 0, GetLastTop());
    newLeft = std::clamp(newLeft, 0, std::max(extent - GetClientRect().Width(), 0));
    if (newTop != top || newLeft != left) {
        top = newTop;
        left = newLeft;
        if (CWnd* const list = CWnd::FromHandle(window))
            list->Invalidate();
    }
    // Also when nothing moved, since Relayout relies on it after the items or sizes have changed.
    UpdateScrollBars();
}

void ListBoxState::Relayout()
{
    caret = std::clamp(caret, 0, std::max(items.GetCount() - 1, 0));
    if (CWnd* const list = CWnd::FromHandle(window))
        list->Invalidate();
    ScrollTo(top, left);
}

void ListBoxState::InvalidateItem(int index) const
{
    CWnd* const list = CWnd::FromHandle(window);
    if (list && index >= 0)
        list->InvalidateRect(GetItemRect(index));
}

void ListBoxState::TellDeleted(int index, uintptr_t data) const
{
    const CWnd* const list = CWnd::FromHandle(window);
    if (!list || !Has(LBS_OWNERDRAWFIXED))
        return;
    DELETEITEMSTRUCT item{ODT_LISTBOX, list->GetDlgCtrlID(), index, window, data};
    SendToParent(window, WM_DELETEITEM, item.CtlID, ToParam(&item));
}

void ListBoxState::UpdateScrollBars() const
{
    if (Has(LBS_MULTICOLUMN)) {
        // Here the bar counts columns: with 4 rows, a last top of 12 and a page of 8 items become
        // 3 and 2.
        if (Has(WS_HSCROLL | WS_VSCROLL))
            UpdateScrollBar(SB_HORZ, GetLastTop() / GetStep(), GetPageItems() / GetStep(), top / GetStep());
        return;
    }
    if (Has(WS_VSCROLL))
        UpdateScrollBar(SB_VERT, GetLastTop(), GetPageItems(), top);
    if (Has(WS_HSCROLL)) {
        const int width = GetClientRect().Width();
        UpdateScrollBar(SB_HORZ, extent - width, width, left);
    }
}

// With LBS_DISABLENOSCROLL the range stays at least 0 to 1, and a list that fits gets a disabled
// bar.
void ListBoxState::UpdateScrollBar(ScrollBarKind bar, int last, int page, int position) const
{
    CWnd* const list = CWnd::FromHandle(window);
    if (!list)
        return;
    list->SetScrollPage(bar, page);
    if (Has(LBS_DISABLENOSCROLL))
        list->EnableScrollBar(bar, last > 0);
    // A range that shows or hides the bar changes the client area, and the list is laid out again from inside this.
    list->SetScrollRange(bar, 0, std::max(last, Has(LBS_DISABLENOSCROLL) ? 1 : 0));
    list->SetScrollPos(bar, position);
}
