/*
 * Translates between the bytes of a DIB and Qt images. Both directions start with ReadLayout,
 * whose checks let the row loops index the bytes without testing each access. Decoding then splits
 * by depth: above 8 bits the pixels hold their own colours, otherwise they are looked up in a
 * table. Encoding takes the header as given and overwrites what follows it.
 */
#include "platform/drawing/internal/dib.h"

#include "platform/core/byte_order.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
/// 192 dots an inch.
constexpr uint32_t kFinePixelsPerMeter = 7559;

/// Where the parts of a DIB lie, all of them checked to be inside it.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool fine = false;
    size_t tableOffset = 0;
    size_t entrySize = 0;
    size_t colorCount = 0;
    size_t stride = 0;

    size_t GetBitsOffset() const { return tableOffset + colorCount * entrySize; }
    /// The bottom row comes first.
    size_t GetRowOffset(int y) const { return GetBitsOffset() + (height - 1 - y) * stride; }
};

std::optional<DibLayout> ReadLayout(std::span<const uint8_t> dib)
{
    const auto u16 = [dib](size_t at) { return GetLittleEndian<uint16_t>(dib.subspan(at)); };
    const auto u32 = [dib](size_t at) { return GetLittleEndian<uint32_t>(dib.subspan(at)); };
    // The first test must come before the second, which already reads four bytes. Once the stated
    // header size is known to fit, the longer header's fields can be read too.
    if (dib.size() < kCoreHeaderSize || dib.size() < u32(0))
        return {};

    DibLayout layout;
    layout.tableOffset = u32(0);
    if (layout.tableOffset == kInfoHeaderSize) {
        const bool compressed = u32(16) != 0;
        if (compressed)
            return {};
        layout.width = static_cast<int32_t>(u32(4));
        layout.height = static_cast<int32_t>(u32(8));
        layout.bitCount = u16(14);
        layout.fine = u32(24) == kFinePixelsPerMeter;
        layout.colorCount = u32(32);
        layout.entrySize = 4;
    } else {
        layout.width = static_cast<int16_t>(u16(4));
        layout.height = static_cast<int16_t>(u16(6));
        layout.bitCount = u16(10);
        layout.entrySize = 3;
    }

    constexpr int kDepths[] = {1, 4, 8, 24, 32};
    // A negative height would mean that the top row comes first. It is refused here because
    // GetRowOffset counts rows from the bottom.
    if (layout.width <= 0 || layout.height <= 0 || std::ranges::count(kDepths, layout.bitCount) == 0)
        return {};
    // A count of zero stands for a full table, so 4 bits give 16 entries. Above 8 bits it means
    // that there is no table.
    if (layout.colorCount == 0 && layout.bitCount <= 8)
        layout.colorCount = size_t{1} << layout.bitCount;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits make 120 bits, and (120 +
    // 31) / 32 * 4 = 16 bytes.
    layout.stride = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    // The first test keeps the subtraction in the second from wrapping around. Dividing by the
    // stride avoids a product of stride and height that could overflow.
    if (layout.GetBitsOffset() > dib.size() ||
        (dib.size() - layout.GetBitsOffset()) / layout.stride < static_cast<size_t>(layout.height))
        return {};
    return layout;
}

QRgb ReadColor(const uint8_t* bytes)
{
    return qRgb(bytes[2], bytes[1], bytes[0]);
}

void WriteColor(QRgb color, uint8_t* bytes)
{
    bytes[0] = qBlue(color);
    bytes[1] = qGreen(color);
    bytes[2] = qRed(color);
}

/// Pixel by pixel: Qt's own conversion of these rows takes many times as long.
QImage DecodeDirectRows(std::span<const uint8_t> dib, const DibLayout& layout)
{
    // At 32 bits the fourth byte is kept as alpha, and the little-endian value is already in
    // QRgb's order. At 24 bits ReadColor makes the pixel opaque.
    const bool withAlpha = layout.bitCount == 32;
    QImage image(layout.width, layout.height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* bytes = &dib[layout.GetRowOffset(y)];
        QRgb* row = GetRow(image, y);
        for (int x = 0; x < layout.width; ++x, bytes += layout.bitCount / 8)
            row[x] = withAlpha ? GetLittleEndian<uint32_t>({bytes, sizeof(QRgb)}) : ReadColor(bytes);
    }
    return image;
}

QImage DecodeIndexedRows(std::span<const uint8_t> dib, const DibLayout& layout, const std::vector<QRgb>& colors)
{
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    const int indexMask = (1 << layout.bitCount) - 1;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* indexes = &dib[layout.GetRowOffset(y)];
        QRgb* row = GetRow(image, y);
        if (layout.bitCount == 8) {
            std::transform(indexes, indexes + layout.width, row, [&](uint8_t index) { return colors[index]; });
            continue;
        }
        for (int x = 0; x < layout.width; ++x) {
            const size_t bit = static_cast<size_t>(x) * layout.bitCount;
            // The leftmost pixel lies in the highest bits. With 4 bits a pixel, x = 3 starts at
            // bit 12: byte 1, shifted by 8 - 4 - 4 = 0.
            row[x] = colors[indexes[bit / 8] >> (8 - layout.bitCount - bit % 8) & indexMask];
        }
    }
    return image;
}

} // namespace

BitmapPixels DecodeDib(std::span<const uint8_t> dib)
{
    const std::optional<DibLayout> layout = ReadLayout(dib);
    if (!layout)
        return {};

    BitmapPixels pixels;
    if (layout->bitCount > 8) {
        pixels.image = DecodeDirectRows(dib, *layout);
    } else {
        // There is an entry for every index the depth can express, so a pixel that points past a
        // short table turns black instead of reading out of range.
        std::vector<QRgb> colors(size_t{1} << layout->bitCount, ToQRgb(kBlack));
        for (size_t i = 0; i < std::min(colors.size(), layout->colorCount); ++i)
            colors[i] = ReadColor(&dib[layout->tableOffset + i * layout->entrySize]);
        pixels.image = DecodeIndexedRows(dib, *layout, colors);
        // The order counts: a table with white first, or with other colours, is not monochrome.
        pixels.monochrome = colors == std::vector{ToQRgb(kBlack), ToQRgb(kWhite)};
    }
    pixels.image.setDevicePixelRatio(layout->fine ? 2 : 1);
    return pixels;
}

bool EncodeDib(const QImage& image, std::span<uint8_t> dib)
{
    const std::optional<DibLayout> layout = ReadLayout(dib);
    if (!layout || QSize(layout->width, layout->height) != image.size())
        return false;
    const bool monochrome = layout->bitCount == 1 && layout->colorCount == 2;
    if (!monochrome && layout->bitCount != kTrueColorBits)
        return false;

    // Clearing all that follows the header makes table entry 0 black, zeroes the row padding and
    // gives the monochrome loop clear bits to set.
    std::ranges::fill(dib.subspan(layout->tableOffset), 0);
    if (monochrome)
        WriteColor(ToQRgb(kWhite), &dib[layout->tableOffset + layout->entrySize]);
    for (int y = 0; y < layout->height; ++y) {
        const QRgb* row = GetRow(image, y);
        uint8_t* bytes = &dib[layout->GetRowOffset(y)];
        for (int x = 0; x < layout->width; ++x) {
            if (!monochrome)
                WriteColor(row[x], bytes + 3 * x);
            else if (row[x] == ToQRgb(kWhite))
                bytes[x / 8] |= 0x80 >> x % 8;
        }
    }
    return true;
}
