#pragma once

#include "platform/drawing/bitmap.h"

#include <string>

/// "BMP", "PNG" or "JPEG", by how the contents of a file begin; empty for anything else.
std::string GetPictureFormat(std::string_view contents);

/// What is transparent becomes white. Null when the picture is damaged or too large.
CBitmap DecodePicture(std::string_view contents);

void SetClipboardPicture(const CBitmap& picture);
