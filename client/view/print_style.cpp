/*
 * Prepares the fonts and the icon strip for printed rows, passing the printer's device context
 * when the three item fonts are created.
 */
#include "client/view/print_style.h"

#include "client/base/preferences.h"
#include "client/base/resources.h"
#include "platform/core/diagnostics.h"

namespace {

constexpr int kPrintPoints = 12;

} // namespace

CPrintStyle::CPrintStyle(CDC& printer) : m_headerFont(GetPrefFont("Header", "Arial", kPrintPoints, FW_BOLD))
{
    const LOGFONT normal = GetPrefFont("Printing", "Times New Roman", kPrintPoints);
    // Italic and bold start as copies of the one preferred font, so its face and size carry over
    // to both.
    LOGFONT italic = normal;
    italic.lfItalic = true;
    LOGFONT bold = normal;
    bold.lfWeight = FW_BOLD;
    m_fonts.CreateFontAt(normal, CItemFonts::kNormal, kItemIconHeight, &printer);
    m_fonts.CreateFontAt(italic, CItemFonts::kSecond, kItemIconHeight, &printer);
    m_fonts.CreateFontAt(bold, CItemFonts::kBold, kItemIconHeight, &printer);
    VT_ASSERT(m_itemStrip.LoadNamed(IDB_PRINTED_ITEMS));
}
