/*
 * Creates the fonts of a row and derives from one of them the row's height and the offsets that
 * centre text and icon.
 */
#include "client/base/item_fonts.h"

#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

constexpr int kLeastFontHeight = 3;
constexpr int kGreatestFontHeight = 99;
constexpr int kChipPadding = 6;

} // namespace

void CItemFonts::CreateFontAt(const LOGFONT& description, Slot slot, int minimumHeight, CDC* dc)
{
    m_fonts[slot] = CFont(description);
    m_metrics[slot] = MeasureCharMetrics(m_fonts[slot], dc);
    // The second and bold fonts pass 0, so they join the set without disturbing the heights taken
    // from the normal one.
    if (minimumHeight == 0)
        return;

    m_fontHeight = m_metrics[slot].textHeight;
    VT_ASSERT(m_fontHeight >= kLeastFontHeight && m_fontHeight <= kGreatestFontHeight);
    m_rowHeight = std::max(m_fontHeight, minimumHeight);
    // With a minimum of 14, a font height of 20 gives row 20, text offset 0 and icon offset 3.
    m_textOffset = (m_rowHeight - m_fontHeight) / 2;
    m_iconOffset = (m_rowHeight - minimumHeight) / 2;
}

void CItemFonts::CreateRowFonts(const LOGFONT& description)
{
    LOGFONT bold = description;
    bold.lfWeight = FW_BOLD;
    CreateFontAt(description, kNormal, kItemIconHeight);
    CreateFontAt(description, kSecond, 0);
    CreateFontAt(bold, kBold, 0);
}

int CItemFonts::GetAttachmentLineHeight() const
{
    // For a row with a minimum of 14, a font height of 20 gives 26 and one of 12 gives 20.
    return (m_iconOffset != 0 ? m_fontHeight : kItemIconHeight) + kChipPadding;
}
