/*
 * Draws on an image in two ways: by raster operation, row by row, and through a QPainter. Fill and
 * Blit cut their rectangles by the clip, turn them into the image's own pixels and pass them to
 * Combine. Glyphs go through BeginPainter and EndPainter, which share one painter, so such pairs
 * cannot be nested. OnDrawn then receives the affected area in the context's coordinates.
 */
#include "platform/drawing/internal/image_canvas.h"

#include "platform/drawing/internal/pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

/// A pattern laid out over the columns of one rectangle of an image.
class CPatternRows {
public:
    // Picks out the tile's columns once for the whole rectangle, so that Get merely returns a
    // pointer to a finished row. The tile is held by reference and must outlive this object.
    CPatternRows(const Pattern& pattern, const QRect& pixels, QPoint origin, qreal ratio)
        : m_tile(pattern.tile), m_width(pixels.width()), m_originY(origin.y()), m_ratio(ratio)
    {
        if (m_tile.isNull()) {
            m_rows.assign(m_width, pattern.color);
            return;
        }
        m_rows.resize(static_cast<size_t>(m_width) * m_tile.height());
        for (int x = 0; x < m_width; ++x) {
            const int column = ToTile(pixels.left() + x - origin.x(), m_tile.width());
            for (int y = 0; y < m_tile.height(); ++y)
                m_rows[y * m_width + x] = GetRow(m_tile, y)[column];
        }
    }

    const QRgb* Get(int y) const
    {
        // A solid colour has a single row, which serves every y.
        return m_rows.data() + (m_tile.isNull() ? 0 : ToTile(y - m_originY, m_tile.height()) * m_width);
    }

private:
    int ToTile(int offset, int period) const
    {
        // Samples at the pixel's centre. With a tile of ratio 1 on an image of ratio 2, offsets 0
        // and 1 give 0.25 and 0.75, so both show tile pixel 0. The offset must not be negative, or
        // the remainder would be no valid index.
        return static_cast<int>(std::floor((offset + 0.5) * m_tile.devicePixelRatio() / m_ratio)) % period;
    }

    const QImage& m_tile;
    int m_width;
    int m_originY;
    qreal m_ratio;
    std::vector<QRgb> m_rows;
};

/// Combines into `pixels` of the image. The corner of `source`, if there is one, lies at `sourceAt`.
void Combine(QImage& image, const QRect& pixels, QPoint origin, const QImage* source, QPoint sourceAt,
             const Pattern& pattern, RasterOp op)
{
    if (pixels.isEmpty())
        return;
    const CPatternRows patternRows(pattern, pixels, origin, image.devicePixelRatio());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        // If the source's corner is at x = 10 and the drawn part begins at 14, reading starts at
        // source column 4.
        const QRgb* sourceRow = source ? GetRow(*source, y - sourceAt.y()) + pixels.left() - sourceAt.x() : nullptr;
        CombineRow(op, GetRow(image, y) + pixels.left(), sourceRow, patternRows.Get(y), pixels.width());
    }
}

/// Blending would spoil a mask, and blur a picture whose pixels can simply be repeated.
QImage Resize(const QImage& source, QSize size, RasterOp op)
{
    // Going from 16x16 to 32x48 repeats pixels, while 24x24 is blended if the operation is
    // SRCCOPY. The source must not be null, as its size is the divisor.
    const bool wholeMultiple = size.width() % source.width() == 0 && size.height() % source.height() == 0;
    const bool blend = op == SRCCOPY && !wholeMultiple;
    return source.scaled(size, Qt::IgnoreAspectRatio, blend ? Qt::SmoothTransformation : Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

QRect CImageCanvas::Target::ToPixels(const QRect& rect) const
{
    // The shift comes first because the area is in 96-dpi pixels, as the rectangle is.
    return ScaleRect(rect.translated(area.topLeft()), image->devicePixelRatio());
}

QRect CImageCanvas::GetReadableArea() const
{
    const Target target = GetTarget();
    // An empty area also empties the clip, which is what keeps Fill, Blit and BeginPainter from
    // using a null image.
    if (!target.image)
        return {};
    const QRect image({}, target.image->deviceIndependentSize().toSize());
    return (target.area & image).translated(-target.area.topLeft());
}

QRegion CImageCanvas::GetDrawableRegion() const
{
    return GetReadableArea();
}

void CImageCanvas::Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op)
{
    const QRegion clip = GetClip();
    if (clip.isEmpty())
        return;
    const Target target = GetTarget();
    // Tiles are aligned to the context's corner rather than to each rectangle, so neighbouring
    // fills join without a seam.
    const QPoint origin = target.ToPixels({0, 0, 1, 1}).topLeft();
    QRect drawn;
    for (const CRect& rect : rects) {
        for (const QRect& visible : clip) {
            const QRect part = visible & ToQRect(rect);
            if (part.isEmpty())
                continue;
            // Combine does no bounds check of its own, hence the cut to the image.
            Combine(*target.image, target.ToPixels(part) & target.image->rect(), origin, nullptr, {}, pattern, op);
            drawn |= part;
        }
    }
    if (!drawn.isEmpty())
        OnDrawn(drawn);
}

void CImageCanvas::Blit(const CRect& rect, const QImage& source, const Pattern& pattern, RasterOp op)
{
    const QRegion clip = GetClip() & ToQRect(rect);
    if (clip.isEmpty() || source.isNull())
        return;
    const Target target = GetTarget();
    const QPoint origin = target.ToPixels({0, 0, 1, 1}).topLeft();
    const QRect pixels = target.ToPixels(ToQRect(rect));
    // The source is fitted to the whole rectangle, not to its visible part, so the clip has no
    // influence on the scaling.
    const QImage fitted = source.size() == pixels.size() ? source : Resize(source, pixels.size(), op);
    if (fitted.isNull())
        return;
    for (const QRect& part : clip) {
        Combine(*target.image, target.ToPixels(part) & target.image->rect(), origin, &fitted, pixels.topLeft(), pattern,
                op);
    }
    OnDrawn(clip.boundingRect());
}

void CImageCanvas::DrawGlyphs(const QRect& bounds, QPoint baseline, const QGlyphRun& glyphs, QRgb color)
{
    if (QPainter* painter = BeginPainter(bounds)) {
        painter->setPen(QColor(color));
        painter->drawGlyphRun(baseline, glyphs);
        EndPainter(bounds);
    }
}

QPainter* CImageCanvas::BeginPainter(const QRect& bounds)
{
    const QRegion clip = GetClip() & bounds;
    if (clip.isEmpty())
        return nullptr;
    const Target target = GetTarget();
    if (!m_painter.begin(target.image))
        return nullptr;
    // This must precede the clip, which is given in the context's coordinates.
    m_painter.translate(target.area.topLeft());
    if (clip.rectCount() == 1)
        m_painter.setClipRect(clip.boundingRect());
    else
        m_painter.setClipRegion(clip);
    return &m_painter;
}

void CImageCanvas::EndPainter(const QRect& bounds)
{
    // The painter is ended first, so that it is no longer active on the image when OnDrawn runs.
    m_painter.end();
    OnDrawn(bounds & GetReadableArea());
}

QImage CImageCanvas::Grab(const QRect& rect) const
{
    const Target target = GetTarget();
    // The rectangle must lie within the readable area: QImage::copy takes a null rectangle to mean
    // the whole image.
    return target.image->copy(target.ToPixels(rect) & target.image->rect());
}

int CImageCanvas::GetDeviceCaps(DeviceCap cap) const
{
    switch (cap) {
    case BITSPIXEL:
        return IsMonochrome() ? 1 : kTrueColorBits;
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kScreenPixelsPerInch;
    default:
        return 0;
    }
}

CBitmap CBitmapCanvas::Select(const CBitmap& bitmap)
{
    // The caller gets the previous bitmap back and can select it again later. Selecting a null one
    // leaves nothing to draw on.
    return std::exchange(m_bitmap, bitmap);
}

bool CBitmapCanvas::IsMonochrome() const
{
    return !m_bitmap.IsNull() && m_bitmap.GetPixels()->monochrome;
}

CImageCanvas::Target CBitmapCanvas::GetTarget() const
{
    if (m_bitmap.IsNull())
        return {};
    return {&m_bitmap.GetPixels()->image, ToQRect({{}, m_bitmap.GetSize()})};
}
