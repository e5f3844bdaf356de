#pragma once

#include "platform/drawing/color.h"

enum PenStyle { PS_SOLID, PS_DOT, PS_NULL };

/// How lines and outlines are drawn. A plain value; the default one draws nothing.
class CPen {
public:
    constexpr CPen() = default;
    /// Width 0 is the thinnest line, one pixel.
    constexpr CPen(PenStyle style, int width, COLORREF color) : m_style(style), m_width(width), m_color(color) {}

    constexpr PenStyle GetStyle() const { return m_style; }
    constexpr int GetWidth() const { return m_width; }
    constexpr COLORREF GetColor() const { return m_color; }
    constexpr bool operator==(const CPen&) const = default;

private:
    PenStyle m_style = PS_NULL;
    int m_width = 0;
    COLORREF m_color = kBlack;
};

enum StockPen { WHITE_PEN, BLACK_PEN };

constexpr CPen GetStockObject(StockPen pen)
{
    return {PS_SOLID, 0, pen == WHITE_PEN ? kWhite : kBlack};
}
