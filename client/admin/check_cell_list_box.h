#pragma once

#include "platform/controls/list_box.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/bitmaps.h"

/// An owner-drawn list whose rows have a text and some check boxes, which a click toggles. Bit n of a row's cells is
/// its box in column n.
class CCheckCellListBox : public CListBox {
public:
    using Cells = unsigned;

    /// For the template.
    static DialogControl Control(UINT id, int x, int y, int width, int height);

    /// Subclasses the control, and puts a column under each of the titles that are numbered from `firstTitleId`.
    void Attach(const CWnd& dialog, UINT id, UINT firstTitleId, int columnCount);

    Cells GetCells(int row) const { return static_cast<Cells>(GetItemData(row)); }
    /// In client coordinates.
    CRect GetCellRect(int row, int column) const;
    /// The row stays selected if it was.
    void ReplaceRow(int row, std::string_view text, Cells cells);

protected:
    /// What a row holds after a click has left it with these cells.
    virtual Cells Complete(Cells cells) const { return cells; }

    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    CRect GetCellRect(const CRect& row, int column) const;
    void ToggleCellAt(CPoint point);

    CDrawBitmap m_boxes;
    std::vector<int> m_columns;
};
