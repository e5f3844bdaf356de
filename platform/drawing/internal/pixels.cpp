/*
 * Holds the pixel helpers that need rounding, a loop or the screen's ratio; the simpler
 * conversions they build on are inline in the header.
 */
#include "platform/drawing/internal/pixels.h"

#include "platform/window/internal/surface.h"

int GetBitmapScale()
{
    // Settled by the first call and kept, so later bitmaps match earlier ones even if the screen's
    // ratio changes.
    static const int scale = GetScreenPixelRatio() > 1 ? 2 : 1;
    return scale;
}

QRect ScaleRect(const QRect& rect, qreal ratio)
{
    // `CRect` has exclusive right and bottom edges, so neighbours share a number. At ratio 1.5,
    // columns 0 to 3 and 3 to 5 both put the shared edge at 5, leaving neither gap nor overlap.
    const CRect edges = FromQRect(rect);
    return ToQRect({qRound(edges.left * ratio), qRound(edges.top * ratio), qRound(edges.right * ratio),
                    qRound(edges.bottom * ratio)});
}

void SplitColors(QImage& image, COLORREF key, COLORREF ifKey, COLORREF otherwise)
{
    const QRgb keyPixel = ToQRgb(key);
    const QRgb ifKeyPixel = ToQRgb(ifKey);
    const QRgb otherPixel = ToQRgb(otherwise);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = GetRow(image, y);
        for (int x = 0; x < width; ++x)
            row[x] = row[x] == keyPixel ? ifKeyPixel : otherPixel;
    }
}
