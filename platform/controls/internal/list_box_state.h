#pragma once

#include "platform/controls/internal/item_list.h"
#include "platform/window/window.h"

/// What a list box holds and which part of it shows. Shared by the control and whatever call is under way, so that it
/// outlasts an owner's handler that destroys the window.
struct ListBoxState {
    /// Never null: for another window, or none, it is an empty list that nobody sees.
    static std::shared_ptr<ListBoxState> Of(HWND window);

    bool Has(uint32_t styles) const { return (style & styles) != 0; }
    CRect GetClientRect() const;
    /// The whole rows that fit; at least one.
    int GetRows() const;
    /// By how many items the view moves at a time: a row, or a column.
    int GetStep() const;
    int GetPageItems() const;
    int GetLastTop() const;
    CRect GetItemRect(int index) const;
    /// Also beyond the last item.
    int GetPlaceAt(CPoint point) const;

    void Select(int index);
    void ScrollIntoView(int index);
    void ScrollTo(int newTop, int newLeft);
    /// After any change of the items or of their size.
    void Relayout();
    void InvalidateItem(int index) const;
    void TellDeleted(int index, uintptr_t data) const;

    HWND window = kNoWindow;
    /// As it was at creation.
    uint32_t style = 0;
    CItemList items;
    int selected = CItemList::kNone;
    /// The item with the focus rectangle, which stays when the selection is taken away.
    int caret = 0;
    int top = 0;
    /// In pixels, for a list with a horizontal extent.
    int left = 0;
    int extent = 0;
    int itemHeight = 1;
    /// Whether the owner has decided the height, so that it no longer follows the font.
    bool itemHeightGiven = false;
    int columnWidth = 100;
    std::vector<int> tabStops;

private:
    void UpdateScrollBars() const;
    void UpdateScrollBar(ScrollBarKind bar, int last, int page, int position) const;
};
