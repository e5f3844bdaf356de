/*
 * Draws a picture's steps onto a transparent layer and packs the result as a DIB: header, colour
 * table, then the rows from the bottom up. Icons and cursors keep their alpha, while the other
 * kinds are flattened onto the background, and that decides which pixel formats ToDibPixels can
 * choose.
 */
#include "tools/picture_compiler/picture.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kLeastVisibleAlpha = 64;
// Indexed by scale - 1, so ToDib takes only scale 1 or 2.
constexpr int kPixelsPerMeter[] = {3780, 7559};

QImage Flatten(const QImage& layer, const QColor& background, const std::optional<QColor>& key)
{
    QImage flat(layer.size(), QImage::Format_RGB32);
    flat.fill(background);
    QPainter(&flat).drawImage(0, 0, layer);
    for (int y = 0; key && y < flat.height(); ++y) {
        for (int x = 0; x < flat.width(); ++x) {
            // A pixel with alpha 63 becomes exactly the key colour, while one with 64 stays
            // blended with the background.
            if (qAlpha(layer.pixel(x, y)) < kLeastVisibleAlpha)
                flat.setPixelColor(x, y, *key);
        }
    }
    return flat;
}

/// The colours in ascending order; none when there are too many for a table.
QList<QRgb> CollectColors(const QImage& image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    }
    QList<QRgb> table = colors.size() <= 256 ? colors.values() : QList<QRgb>();
    // QSet has no fixed order, so without sorting the same picture could give different bytes from
    // run to run.
    std::sort(table.begin(), table.end());
    return table;
}

QImage ToDibPixels(const QImage& image, Picture::Kind kind)
{
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    if (kind == Picture::Kind::Monochrome)
        return image.convertToFormat(QImage::Format_Mono, QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const QList<QRgb> colors = CollectColors(image);
    return colors.isEmpty() ? image.convertToFormat(QImage::Format_BGR888)
                            : image.convertToFormat(QImage::Format_Indexed8, colors);
}

} // namespace

QImage Picture::Render(int scale) const
{
    QImage layer(size * scale, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (const Step& step : steps) {
        // A new painter for each step keeps clip, pen and hints out of the next one. For a cell at
        // (16, 0) and scale 2, the step's point (1, 1) lands on pixel (34, 2).
        QPainter painter(&layer);
        painter.scale(scale, scale);
        painter.setClipRect(step.cell);
        painter.translate(step.cell.topLeft());
        step.draw(painter, scale);
    }
    return HasAlpha() ? layer : Flatten(layer, background, key);
}

QByteArray Picture::ToDib(int scale) const
{
    const QImage image = ToDibPixels(Render(scale), kind);
    const int rowBytes = (image.width() * image.depth() + 7) / 8;
    // DIB rows take a multiple of four bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    const int stride = (rowBytes + 3) / 4 * 4;

    QByteArray dib;
    QDataStream out(&dib, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    constexpr qint32 kHeaderSize = 40;
    constexpr qint16 kPlanes = 1;
    constexpr qint32 kUncompressed = 0;
    constexpr qint32 kAllColorsImportant = 0;
    out << kHeaderSize << image.width() << image.height() << kPlanes << static_cast<qint16>(image.depth())
        << kUncompressed << stride * image.height() << kPixelsPerMeter[scale - 1] << kPixelsPerMeter[scale - 1]
        << image.colorCount() << kAllColorsImportant;
    // The mask clears the alpha byte, which is reserved in a DIB's colour table. Above 8 bits the
    // table is empty.
    for (const QRgb color : image.colorTable())
        out << (color & RGB_MASK);
    for (int y = image.height() - 1; y >= 0; --y) {
        // Copies just the bytes in use, so that the padding is zero and not whatever the image
        // holds there.
        const QByteArray row(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
        out.writeRawData(row.leftJustified(stride, '\0').constData(), stride);
    }
    return dib;
}
