#pragma once

#include "platform/drawing/bitmap.h"
#include "platform/drawing/color.h"

/// How areas are filled. A cheap value; the default one fills nothing.
class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) : m_color(color), m_solid(true) {}
    /// Repeats the bitmap from the origin of the device context. A monochrome one takes the context's text colour
    /// for its black pixels and the background colour for its white ones.
    explicit CBrush(const CBitmap& pattern) : m_pattern(pattern) {}

    bool IsNull() const { return !m_solid && m_pattern.IsNull(); }
    COLORREF GetColor() const { return m_color; }
    const CBitmap& GetPattern() const { return m_pattern; }

private:
    CBitmap m_pattern;
    COLORREF m_color = kBlack;
    bool m_solid = false;
};

enum StockBrush { WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH };

CBrush GetStockObject(StockBrush brush);
CBrush GetSysColorBrush(SysColor index);

/// An 8 by 8 checkerboard whose top-left pixel has the first colour.
CBrush CreateDitherBrush(COLORREF first, COLORREF second);
