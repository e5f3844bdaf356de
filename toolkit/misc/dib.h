#pragma once

#include "platform/drawing/bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

// Helpers over packed DIBs, with either the 40-byte header or the older core one. A field that lies beyond the end
// of the block reads as 0.

using DibView = std::span<const uint8_t>;

/// Empty for none. The screen shows true colour, so a palette is kept but never changes what is drawn.
using DibPalette = std::vector<COLORREF>;

int DibNumColors(DibView dib);
/// In bytes.
size_t DibPaletteSize(DibView dib);
DibView DibBits(DibView dib);
int DibWidth(DibView dib);
int DibHeight(DibView dib);

/// These two tell the user when they fail. A DIB without a colour table has no palette, which is no failure.
DibPalette CreateDibPalette(DibView dib);
CBitmap DibToBitmap(DibView dib);

/// A header alone, with the depth rounded up to one that DIBs have.
PackedDib InitBitmapInfoHeader(int width, int height, int bitsPerPixel);
/// The size of the pixel rows as the header gives it.
uint32_t DibImageSize(DibView dib);
/// Empty when that fails.
PackedDib BitmapToDib(const CBitmap& bitmap);

void DibErrorBox(int index);
