#pragma once

#include "platform/drawing/bitmap.h"

/// The two looks of a small push button.
struct ButtonFaces {
    CBitmap released;
    CBitmap pressed;
};

/// Renders the faces with the bitmap `glyphId` in the middle: inside the frames of two of the system's bitmaps, or
/// with plain 3-D edges when both their ids are 0.
ButtonFaces DrawBitmapButton(uint16_t glyphId, CSize size, uint16_t releasedFaceId = 0, uint16_t pressedFaceId = 0);
