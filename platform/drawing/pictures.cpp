/*
 * Keeps a list of the living picture tables and serves bitmaps, icons and cursors from it. A table
 * enters itself on construction and leaves on destruction; `Find` walks the list by module, kind
 * and id, and `Inflate` unpacks the form that suits the screen. Bitmaps are returned as DIBs,
 * while icons and cursors are also decoded and brought to the bitmap scale.
 */
#include "platform/drawing/pictures.h"

#include "platform/drawing/internal/dib.h"
#include "platform/drawing/internal/qt_bridge.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const CPictureTable*>& GetTables()
{
    // Made on first use, so tables that are static objects of other files can register in any
    // order of initialisation. It is complete before the first such table is, and hence destroyed
    // after it.
    static std::vector<const CPictureTable*> tables;
    return tables;
}

PackedDib Inflate(const PictureResource* picture)
{
    if (!picture)
        return {};
    const std::string_view packed = GetBitmapScale() > 1 && !picture->fine.empty() ? picture->fine : picture->normal;
    // `qUncompress` expects the unpacked length in four bytes ahead of the deflated data. On
    // damaged data it returns an empty array, and so the DIB is empty.
    const QByteArray bytes = qUncompress(reinterpret_cast<const uchar*>(packed.data()), std::ssize(packed));
    const auto* first = reinterpret_cast<const uint8_t*>(bytes.constData());
    return {first, first + bytes.size()};
}

/// Repeats the pixels of a picture that has no finer form, before Qt would blur them.
QImage DecodeForScreen(const PictureResource& picture)
{
    QImage image = DecodeDib(Inflate(&picture)).image;
    // The target is the logical size times the bitmap scale. At scale 2, 32 pixels of ratio 1
    // become 64, while 64 pixels of ratio 2 stay 64. Qt's default fast scaling repeats pixels.
    image = image.scaled(image.size() * GetBitmapScale() / image.devicePixelRatio());
    image.setDevicePixelRatio(GetBitmapScale());
    return image;
}

} // namespace

CPictureTable::CPictureTable(std::string_view module, std::span<const PictureResource> pictures)
    : m_module(module), m_pictures(pictures)
{
    GetTables().push_back(this);
}

CPictureTable::~CPictureTable()
{
    std::erase(GetTables(), this);
}

const PictureResource* CPictureTable::Find(PictureKind kind, uint16_t id, std::string_view module)
{
    // The first match in order of registration wins when tables share a module and an id.
    for (const CPictureTable* table : GetTables()) {
        if (table->m_module != module)
            continue;
        for (const PictureResource& picture : table->m_pictures) {
            if (picture.kind == kind && picture.id == id)
                return &picture;
        }
    }
    return nullptr;
}

PackedDib LoadDibResource(uint16_t id, std::string_view module)
{
    return Inflate(CPictureTable::Find(PictureKind::Bitmap, id, module));
}

std::array<uint32_t, 32> GetCursorMask()
{
    // The desktop's cursor theme cannot be read back, so this is the outline of a usual arrow.
    constexpr size_t kArrowHeight = 20;
    constexpr size_t kArrowWidth = 12;
    std::array<uint32_t, 32> mask;
    mask.fill(UINT32_MAX);
    // Shifting brings in zeros from the left, which are the opaque pixels. Row 0 has one, row 5
    // has six, and rows 11 to 19 have twelve; the rows below keep all bits set and stay
    // transparent.
    for (size_t row = 0; row < kArrowHeight; ++row)
        mask[row] >>= std::min(row + 1, kArrowWidth);
    return mask;
}

QImage GetIconImage(uint16_t id)
{
    const PictureResource* picture = CPictureTable::Find(PictureKind::Icon, id);
    return picture ? DecodeForScreen(*picture) : QImage();
}

std::optional<CursorImage> FindCursorImage(uint16_t id)
{
    const PictureResource* picture = CPictureTable::Find(PictureKind::Cursor, id);
    if (!picture)
        return {};
    // The hotspot is passed on as stored, not multiplied by the bitmap scale.
    return CursorImage{DecodeForScreen(*picture), {picture->hotspotX, picture->hotspotY}};
}
