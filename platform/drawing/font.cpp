/*
 * Builds font values from descriptions and converts them to and from Qt fonts, with the system
 * font standing in wherever a value holds no typeface.
 */
#include "platform/drawing/font.h"

#include "platform/core/code_page.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/drawing/internal/typeface.h"

CFont::CFont(const LOGFONT& description) : m_typeface(&CTypeface::Get(description)) {}

const LOGFONT& CFont::GetLogFont() const
{
    return GetTypeface().GetDescription();
}

CTypeface& CFont::GetTypeface() const
{
    return m_typeface ? *m_typeface : GetStockObject(SYSTEM_FONT).GetTypeface();
}

CFont GetStockObject(StockFont)
{
    static const CFont systemFont(LOGFONT{"System", PointsToFontHeight(10), FW_BOLD});
    return systemFont;
}

QFont ToQFont(const CFont& font)
{
    return font.GetTypeface().GetQFont();
}

LOGFONT FromQFont(const QFont& font)
{
    // Qt reports a pixel size of -1 for a font sized in points, so 10 points become -(10 * 96) /
    // 72 = -13.
    const int height = font.pixelSize() > 0 ? -font.pixelSize() : PointsToFontHeight(qRound(font.pointSizeF()));
    return {Utf8ToAnsi(font.family().toStdString()), height, font.bold() ? FW_BOLD : FW_NORMAL, font.italic()};
}
