#pragma once

#include "platform/drawing/bitmap.h"

/// A monochrome bitmap that is black where `source` is darker than `brightness`, which runs from 0 to 255.
CBitmap MaskDarkPixels(const CBitmap& source, int brightness);
