#pragma once

#include "client/base/item_fonts.h"
#include "toolkit/misc/bitmaps.h"

/// What rows are printed with. Owned by the list, for the length of one printing.
class CPrintStyle {
public:
    explicit CPrintStyle(CDC& printer);

    const CItemFonts& GetFonts() const { return m_fonts; }
    const CFont& GetHeaderFont() const { return m_headerFont; }
    const CDrawBitmap& GetItemStrip() const { return m_itemStrip; }

private:
    CItemFonts m_fonts;
    CFont m_headerFont;
    CDib m_itemStrip;
};
