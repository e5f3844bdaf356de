/*
 * Draws a list box whose rows hold a text and a line of check boxes, with the state of the boxes
 * kept in the row's item data, one bit for each column. Attach has to come first, as it finds the
 * columns that drawing and clicking depend on. Both use GetCellRect, so a click lands on the box
 * that is seen.
 */
#include "client/admin/check_cell_list_box.h"

#include "platform/window/owner_draw.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kTextIndent = 4;
constexpr int kCellInset = 2;
constexpr CSize kImageGrid{4, 3};

} // namespace

DialogControl CCheckCellListBox::Control(UINT id, int x, int y, int width, int height)
{
    return ListBox(id, x, y, width, height).With(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
}

void CCheckCellListBox::Attach(const CWnd& dialog, UINT id, UINT firstTitleId, int columnCount)
{
    SubclassWindow(dialog.GetDlgItem(id)->GetSafeHwnd());
    SetItemHeight(kRowHeight);
    m_boxes.LoadBitmap(OBM_CHECKBOXES);
    for (int column = 0; column < columnCount; ++column) {
        // The titles need consecutive ids. Both rectangles are in screen coordinates, so a title
        // at 300 over a list at 100 puts its column at 198.
        const CRect title = dialog.GetDlgItem(firstTitleId + column)->GetWindowRect();
        m_columns.push_back(title.left - GetWindowRect().left - kCellInset);
    }
}

CRect CCheckCellListBox::GetCellRect(int row, int column) const
{
    return GetCellRect(GetItemRect(row), column);
}

CRect CCheckCellListBox::GetCellRect(const CRect& row, int column) const
{
    const CSize images = m_boxes.GetSize();
    const int left = m_columns[column];
    const int top = row.top + kCellInset;
    // One image of the grid gives the cell's size: a bitmap of 52 by 39 makes cells of 13 by 13.
    return {left, top, left + images.cx / kImageGrid.cx, top + images.cy / kImageGrid.cy};
}

void CCheckCellListBox::ReplaceRow(int row, std::string_view text, Cells cells)
{
    const int selection = GetCurSel();
    const int top = GetTopIndex();
    // Deleting the row can lose the selection and the scroll position, so both were noted above
    // and are put back.
    DeleteString(row);
    InsertString(row, text, cells);
    SetTopIndex(top);
    SetCurSel(selection);
}

void CCheckCellListBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    CDC& dc = *item.dc;
    CRect inside = item.rcItem;
    inside.InflateRect(-1, -1);
    // Drawing a focus rectangle a second time erases it, so a change of focus needs no other
    // painting.
    if (item.itemID < 0 || item.itemAction == ODA_FOCUS)
        return dc.DrawFocusRect(inside);

    const bool enabled = IsWindowEnabled();
    dc.FillSolidRect(item.rcItem, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const CRect text{item.rcItem.left + kTextIndent, item.rcItem.top, m_columns.front() - kCellInset,
                     item.rcItem.bottom};
    dc.DrawText(GetText(item.itemID), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    for (int column = 0; column < std::ssize(m_columns); ++column) {
        const CRect cell = GetCellRect(item.rcItem, column);
        // Item data of 5 checks columns 0 and 2. The checked image lies one cell to the right of
        // the unchecked one.
        const bool checked = (item.itemData >> column) & 1;
        m_boxes.Draw(dc, cell, nullptr, {checked ? cell.Width() : 0, 0});
    }
    if (item.itemState & ODS_SELECTED)
        dc.FrameRect(item.rcItem, CBrush(GetSysColor(COLOR_WINDOWTEXT)));
}

void CCheckCellListBox::OnLButtonDown(UINT flags, CPoint point)
{
    ToggleCellAt(point);
    CListBox::OnLButtonDown(flags, point);
}

void CCheckCellListBox::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second press of a quick pair arrives here and not in OnLButtonDown; without this call it
    // would flip nothing.
    ToggleCellAt(point);
    CListBox::OnLButtonDblClk(flags, point);
}

void CCheckCellListBox::ToggleCellAt(CPoint point)
{
    const int row = ItemFromPoint(point);
    for (int column = 0; row != LB_ERR && column < std::ssize(m_columns); ++column) {
        if (GetCellRect(row, column).PtInRect(point)) {
            // Complete has the last word on the flipped set. Cells of 5 with a click in column 1
            // reach it as 7.
            SetItemData(row, Complete(GetCells(row) ^ (1U << column)));
            InvalidateRect(GetItemRect(row));
        }
    }
}
