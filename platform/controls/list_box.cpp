/*
 * Gives callers the operations of a list box by finding the ListBoxState that belongs to the
 * window handle and working on that. Without a list box window the state is an empty list, so the
 * getters need no check of their own. Changes of items or sizes first put the selection right,
 * then call Relayout, and only then tell the owner about deleted items. The shared pointer held
 * during a call keeps the state alive if the owner's handler destroys the window.
 */
#include "platform/controls/list_box.h"

#include "platform/controls/dialog_units.h"
#include "platform/controls/internal/list_box_state.h"
#include "platform/window/owner_draw.h"

#include <algorithm>
#include <utility>

bool CListBox::Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kListBoxClass, {}, style, rect, parent, id);
}

int CListBox::GetCount() const
{
    return ListBoxState::Of(m_hWnd)->items.GetCount();
}

int CListBox::AddString(std::string_view text, uintptr_t data)
{
    const auto list = ListBoxState::Of(m_hWnd);
    // The sorted place is chosen only here; InsertString puts an item where it is told, even in an
    // LBS_SORT list.
    return InsertString(list->Has(LBS_SORT) ? list->items.FindSortedPlace(text) : -1, text, data);
}

int CListBox::InsertString(int index, std::string_view text, uintptr_t data)
{
    const auto list = ListBoxState::Of(m_hWnd);
    // The window is checked so that nothing is added to the empty list that serves for no window.
    // On success index is the item's real place, also after an append.
    index = IsWindow(list->window) ? list->items.Insert(index, text, data) : LB_ERR;
    if (index == LB_ERR)
        return LB_ERR;
    // The selection stays with its item: inserting at 2 while 2 is selected makes it 3, and the
    // caret goes along.
    if (index <= list->selected)
        list->caret = ++list->selected;
    list->Relayout();
    return index;
}

int CListBox::DeleteString(int index)
{
    const auto list = ListBoxState::Of(m_hWnd);
    if (!list->items.Has(index))
        return LB_ERR;
    // Fetched before the removal, because the owner is told about the value afterwards.
    const uintptr_t data = list->items.Get(index).data;
    list->items.Remove(index);
    // Deleting the selected item selects no other one; deleting item 1 while 3 is selected makes
    // it 2.
    if (index == list->selected)
        list->selected = LB_ERR;
    else if (index < list->selected)
        list->caret = --list->selected;
    list->Relayout();
    list->TellDeleted(index, data);
    return list->items.GetCount();
}

void CListBox::ResetContent()
{
    const auto list = ListBoxState::Of(m_hWnd);
    // The items are taken out first, so a handler that looks at the list during the notifications
    // finds it already empty. The indexes reported are those from before the reset.
    const CItemList removed = std::exchange(list->items, {});
    list->selected = LB_ERR;
    list->Relayout();
    for (int index = 0; index < removed.GetCount(); ++index)
        list->TellDeleted(index, removed.Get(index).data);
}

std::string CListBox::GetText(int index) const
{
    return ListBoxState::Of(m_hWnd)->items.Get(index).text;
}

uintptr_t CListBox::GetItemData(int index) const
{
    return ListBoxState::Of(m_hWnd)->items.Get(index).data;
}

void CListBox::SetItemData(int index, uintptr_t data)
{
    const auto list = ListBoxState::Of(m_hWnd);
    list->items.SetData(index, data);
    list->InvalidateItem(index);
}

int CListBox::FindString(int after, std::string_view prefix) const
{
    return ListBoxState::Of(m_hWnd)->items.FindPrefix(after, prefix);
}

int CListBox::FindStringExact(int after, std::string_view text) const
{
    return ListBoxState::Of(m_hWnd)->items.FindExact(after, text);
}

int CListBox::SelectString(int after, std::string_view prefix)
{
    const int index = FindString(after, prefix);
    // Without a match the current selection stays, whereas SetCurSel with LB_ERR would clear it.
    return index == LB_ERR ? LB_ERR : SetCurSel(index);
}

int CListBox::GetCurSel() const
{
    return ListBoxState::Of(m_hWnd)->selected;
}

int CListBox::SetCurSel(int index)
{
    const auto list = ListBoxState::Of(m_hWnd);
    list->Select(index);
    return list->selected;
}

int CListBox::GetTopIndex() const
{
    return ListBoxState::Of(m_hWnd)->top;
}

void CListBox::SetTopIndex(int index)
{
    const auto list = ListBoxState::Of(m_hWnd);
    // ScrollTo limits the request: with 20 items and 5 showing in one column, 100 becomes 15.
    list->ScrollTo(index, list->left);
}

CRect CListBox::GetItemRect(int index) const
{
    const auto list = ListBoxState::Of(m_hWnd);
    return list->items.Has(index) ? list->GetItemRect(index) : CRect();
}

int CListBox::ItemFromPoint(CPoint point) const
{
    const int index = ListBoxState::Of(m_hWnd)->GetPlaceAt(point);
    // GetPlaceAt can name a place past the last item or take in the strip below the rows. The
    // item's rectangle rules out both, being empty for a missing item.
    return GetClientRect().PtInRect(point) && GetItemRect(index).PtInRect(point) ? index : LB_ERR;
}

int CListBox::GetItemHeight() const
{
    return ListBoxState::Of(m_hWnd)->itemHeight;
}

void CListBox::SetItemHeight(int height)
{
    const auto list = ListBoxState::Of(m_hWnd);
    // The height is a divisor in the layout, so zero must never get in; SetColumnWidth raises its
    // value to 1 for the same reason.
    if (height <= 0)
        return;
    list->itemHeight = height;
    list->itemHeightGiven = true;
    list->Relayout();
}

void CListBox::SetColumnWidth(int width)
{
    const auto list = ListBoxState::Of(m_hWnd);
    list->columnWidth = std::max(width, 1);
    list->Relayout();
}

void CListBox::SetTabStops(const std::vector<int>& stops)
{
    const auto list = ListBoxState::Of(m_hWnd);
    list->tabStops.clear();
    for (const int stop : stops)
        list->tabStops.push_back(MapDialogPoint({stop, 0}).x);
    Invalidate();
}

int CListBox::GetHorizontalExtent() const
{
    return ListBoxState::Of(m_hWnd)->extent;
}

void CListBox::SetHorizontalExtent(int width)
{
    const auto list = ListBoxState::Of(m_hWnd);
    list->extent = width;
    // Relayout also pulls left back when the extent shrinks: 300 pixels in a client area 200 wide
    // allow at most 100.
    list->Relayout();
}

bool CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(*FromParam<const DRAWITEMSTRUCT>(lParam));
        return true;
    case WM_MEASUREITEM:
        MeasureItem(*FromParam<MEASUREITEMSTRUCT>(lParam));
        return true;
    case WM_DELETEITEM:
        // For a deletion the structure is a local variable of TellDeleted, so a handler must not
        // keep its address.
        DeleteItem(*FromParam<const DELETEITEMSTRUCT>(lParam));
        return true;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    }
}
