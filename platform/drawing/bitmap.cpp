/*
 * Creates, loads and converts pictures held as 32-bit images, with a flag on those that count as
 * monochrome. New pixels pass through Share, which turns a null image into a null bitmap, so the
 * creators report success by IsNull. The images are GetBitmapScale() times the size that callers
 * see.
 */
#include "platform/drawing/bitmap.h"

#include "platform/drawing/internal/dib.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/pictures.h"

#include <algorithm>

namespace {

std::shared_ptr<BitmapPixels> Share(QImage image, bool monochrome)
{
    if (image.isNull())
        return nullptr;
    image.setDevicePixelRatio(GetBitmapScale());
    return std::make_shared<BitmapPixels>(BitmapPixels{std::move(image), monochrome});
}

QImage MakeBlackImage(CSize size)
{
    QImage image(QSize(size.cx, size.cy) * GetBitmapScale(), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

bool CBitmap::CreateCompatibleBitmap(CSize size)
{
    m_pixels = Share(MakeBlackImage(size), false);
    return !IsNull();
}

bool CBitmap::CreateMonochromeBitmap(CSize size)
{
    m_pixels = Share(MakeBlackImage(size), true);
    return !IsNull();
}

bool CBitmap::LoadBitmap(uint16_t id, std::string_view module)
{
    return CreateDIBitmap(LoadDibResource(id, module));
}

bool CBitmap::CreateDIBitmap(std::span<const uint8_t> dib)
{
    auto [image, monochrome] = DecodeDib(dib);
    // An image that is finer already grows less: at scale 2, 32 pixels of ratio 1 become 64, while
    // 64 pixels of ratio 2 stay 64.
    if (!image.isNull())
        image = image.scaled(image.size() * GetBitmapScale() / image.devicePixelRatio());
    m_pixels = Share(std::move(image).convertToFormat(QImage::Format_RGB32), monochrome);
    return !IsNull();
}

CSize CBitmap::GetSize() const
{
    if (IsNull())
        return {};
    return {m_pixels->image.width() / GetBitmapScale(), m_pixels->image.height() / GetBitmapScale()};
}

int CBitmap::GetBitsPerPixel() const
{
    return m_pixels && m_pixels->monochrome ? 1 : kTrueColorBits;
}

// Only exact matches change. Copies of the bitmap share the pixels, so they change too.
void CBitmap::ReplaceColor(COLORREF from, COLORREF to)
{
    if (IsNull())
        return;
    QImage& image = m_pixels->image;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = GetRow(image, y);
        std::replace(row, row + image.width(), ToQRgb(from), ToQRgb(to));
    }
}

bool CBitmap::GetDIBits(std::span<uint8_t> dib) const
{
    // A null bitmap gives an empty size here, and the test below stops before its pixels are
    // touched.
    const CSize size = GetSize();
    return !IsNull() && EncodeDib(m_pixels->image.scaled(size.cx, size.cy), dib);
}
