/*
 * Builds a black and white mask from a picture by comparing the grey value of each pixel with a
 * threshold.
 */
#include "platform/drawing/masks.h"

#include "platform/drawing/internal/pixels.h"

#include <algorithm>

CBitmap MaskDarkPixels(const CBitmap& source, int brightness)
{
    CBitmap mask;
    // A null source or a failed creation yields a null mask, so callers must check the result.
    if (source.IsNull() || !mask.CreateMonochromeBitmap(source.GetSize()))
        return mask;

    const QImage& from = source.GetPixels()->image;
    QImage& to = mask.GetPixels()->image;
    // Only the part common to both images is visited, so neither row is overrun if their sizes
    // differ.
    const int width = std::min(from.width(), to.width());
    for (int y = 0; y < std::min(from.height(), to.height()); ++y) {
        std::transform(GetRow(from, y), GetRow(from, y) + width, GetRow(to, y),
                       [brightness](QRgb pixel) { return ToQRgb(qGray(pixel) < brightness ? kBlack : kWhite); });
    }
    return mask;
}
