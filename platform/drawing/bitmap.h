#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/color.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct BitmapPixels;

/// A header, a colour table and the pixel rows, in one block.
using PackedDib = std::vector<uint8_t>;

/// The bitmaps that the layer itself provides: a scroll bar's up arrow, pressed and released, and check boxes
/// (four across: clear, checked, and both pressed; three down: check box, radio button, three-state box).
inline constexpr uint16_t OBM_UPARROWD = 32743;
inline constexpr uint16_t OBM_UPARROW = 32753;
inline constexpr uint16_t OBM_CHECKBOXES = 32759;

/// A picture in memory. Copies share their pixels, which live as long as any copy or memory context has them.
/// Sizes are in 96-dpi pixels; on a finer screen the bitmap holds finer pixels.
class CBitmap {
public:
    /// Each of these lets go of the previous pixels; on failure the bitmap is null. New bitmaps are black.
    bool CreateCompatibleBitmap(CSize size);
    /// Copying into a monochrome bitmap gives white where the source has its context's background colour. Copying
    /// from one gives the target's background colour for white and its text colour for black.
    bool CreateMonochromeBitmap(CSize size);
    /// `module` names the run-time library whose picture this is; the program's own need none.
    bool LoadBitmap(uint16_t id, std::string_view module = {});
    bool CreateDIBitmap(std::span<const uint8_t> dib);

    bool IsNull() const { return !m_pixels; }
    CSize GetSize() const;
    int GetBitsPerPixel() const;

    void ReplaceColor(COLORREF from, COLORREF to);

    /// Fills the colour table and rows of a DIB whose header gives this bitmap's size and depth.
    bool GetDIBits(std::span<uint8_t> dib) const;

    /// For the layer's own use.
    BitmapPixels* GetPixels() const { return m_pixels.get(); }

private:
    std::shared_ptr<BitmapPixels> m_pixels;
};
