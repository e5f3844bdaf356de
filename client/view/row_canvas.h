#pragma once

#include "client/base/item_fonts.h"
#include "client/vosk/model/item.h"
#include "platform/drawing/dc.h"

class CMessageList;

/// The fonts with which the item's row is shown on the screen.
const CItemFonts& GetScreenFonts(const CItem& item);

/// One row while it is measured or drawn: its place, and the parts that all kinds of row have.
class CRowCanvas {
public:
    /// From the row's indent to its text.
    static constexpr int kTextIndent = 19;
    /// From the end of the text to the frame.
    static constexpr int kTextMargin = 4;
    /// From the frame to the next row.
    static constexpr int kRowGap = 2;

protected:
    CRowCanvas(CMessageList& view, const CItem& item, CPoint origin, RowFlags flags);

    bool IsPrinting() const { return m_flags.HasAny({RowState::Printing, RowState::PrintingSelection}); }
    bool IsMeasuring() const { return m_flags.Has(RowState::MeasureOnly); }
    /// The frame of a row of one line that takes the whole width.
    CRect GetLineFrame() const;

    void SelectFont(CItemFonts::Slot slot) { m_dc.SelectObject(m_fonts.GetFont(slot)); }
    /// Leaves that font selected.
    int MeasureText(std::string_view text, CItemFonts::Slot slot = CItemFonts::kNormal);

    void DrawJewel(const CItem& item);
    void DrawIcon(ItemIcon icon, CPoint at);
    /// Where a line's icon stands.
    int GetIconTop() const { return m_origin.y + m_fonts.GetIconOffset() + 1; }
    /// For a row that is redrawn in place, of which the view has erased only what lies right of the icon. It comes
    /// before the jewel, which the frame overlaps.
    void EraseRowFrame(const CRect& rect);
    /// Around the selected part of the current row, or of the row under a drag.
    void DrawRowFrame(const CRect& rect);

    CMessageList& m_view;
    CDC& m_dc;
    const CPoint m_origin;
    const RowFlags m_flags;
    const CItemFonts& m_fonts;
    /// Of the window or the page.
    const CSize m_area;
};
