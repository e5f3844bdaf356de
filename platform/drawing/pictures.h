#pragma once

#include "platform/drawing/bitmap.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

/// The icons of message boxes, which the layer provides.
inline constexpr uint16_t IDI_HAND = 32513;
inline constexpr uint16_t IDI_QUESTION = 32514;
inline constexpr uint16_t IDI_EXCLAMATION = 32515;
inline constexpr uint16_t IDI_ASTERISK = 32516;

enum class PictureKind { Bitmap, Icon, Cursor };

/// One picture as the picture compiler writes it.
struct PictureResource {
    PictureKind kind;
    uint16_t id;
    /// A deflated DIB at 96 dpi, and one at twice that where the source has finer detail to give.
    std::string_view normal;
    std::string_view fine;
    int hotspotX;
    int hotspotY;
};

/// Makes pictures loadable by id for as long as it lives. The build makes one for each `.pictures` file.
class CPictureTable {
public:
    CPictureTable(std::string_view module, std::span<const PictureResource> pictures);
    ~CPictureTable();
    CPictureTable(const CPictureTable&) = delete;
    CPictureTable& operator=(const CPictureTable&) = delete;

    static const PictureResource* Find(PictureKind kind, uint16_t id, std::string_view module = {});

private:
    std::string_view m_module;
    std::span<const PictureResource> m_pictures;
};

/// A bitmap resource as a DIB, empty when there is none. On a fine screen this may be the finer form, which says
/// so in its resolution fields: take the picture's size from the bitmap made of it.
PackedDib LoadDibResource(uint16_t id, std::string_view module = {});

/// The AND mask of the arrow cursor, top row first, leftmost pixel in the top bit; a set bit is transparent.
std::array<uint32_t, 32> GetCursorMask();
