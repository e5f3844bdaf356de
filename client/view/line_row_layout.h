#pragma once

#include "client/view/item_rows.h"
#include "client/view/row_canvas.h"

class COutlineItem;
class CReference;

/// Measures and draws a row that is always one line high.
class CLineRowLayout : private CRowCanvas {
public:
    CLineRowLayout(CMessageList& view, const CItem& item, CPoint origin, RowFlags flags);

    /// Both give the top of the next row.
    int DrawItem(const COutlineItem& item, CItemRow& row);
    int DrawSearchResult(CReference& entry, CItemRectRow& row);

private:
    /// Draws at the left of what remains of the text's rectangle, and takes that part from it.
    void AppendText(std::string_view text, COLORREF color);
    int Finish(const CItem& item, const CItem& iconItem, CItemRow& row);

    CRect m_frame;
    CRect m_text;
    const bool m_isDrawn;
};
