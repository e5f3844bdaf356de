#pragma once

#include "platform/drawing/bitmap.h"

class CDC;

/// The images of a toolbar, side by side in one bitmap, and the drawing of its buttons.
class CImageWell {
public:
    /// Black, the two greys and white become the system's button colours.
    bool Load(uint16_t bitmapId);
    /// Takes the system colours again.
    void Reload();
    bool IsLoaded() const { return !m_images.IsNull(); }

    /// `style` has the TBBS_ bits.
    void DrawButton(CDC& dc, const CRect& rect, uint16_t style, int image, CSize imageSize) const;

private:
    uint16_t m_bitmapId = 0;
    CBitmap m_images;
    CBitmap m_outlines; ///< Black where an image is dark: what a disabled button shows embossed.
    CBitmap m_ground;   ///< White where an image lets the button's face through.
};
