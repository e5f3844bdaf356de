#pragma once

#include "platform/drawing/internal/pixels.h"

#include <cstdint>
#include <span>

/// Reads an uncompressed DIB of either header form. The image is null when the bytes are no such DIB. It has alpha
/// when the DIB has 32 bits a pixel, and pixel ratio 2 when the DIB's resolution is that of a fine screen.
BitmapPixels DecodeDib(std::span<const uint8_t> dib);

/// Fills the colour table and rows of a DIB of 1 or 24 bits a pixel whose header gives the size of `image`.
bool EncodeDib(const QImage& image, std::span<uint8_t> dib);
