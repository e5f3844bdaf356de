/*
 * Makes ready-made brushes: solid ones from stock and system colours, and a checkerboard set pixel
 * by pixel in a small bitmap.
 */
#include "platform/drawing/brush.h"

#include "platform/drawing/dc.h"

CBrush GetStockObject(StockBrush brush)
{
    // Indexed by StockBrush, so the order must match that of the enumerators.
    constexpr COLORREF kColors[] = {kWhite, kLightGray, kGray, kBlack};
    return CBrush(kColors[brush]);
}

CBrush GetSysColorBrush(SysColor index)
{
    return CBrush(GetSysColor(index));
}

CBrush CreateDitherBrush(COLORREF first, COLORREF second)
{
    constexpr int kSide = 8;
    CBitmap pattern;
    pattern.CreateCompatibleBitmap({kSide, kSide});
    CMemoryDC dc(pattern);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            dc.SetPixel({x, y}, (x + y) % 2 == 0 ? first : second);
    }
    return CBrush(pattern);
}
