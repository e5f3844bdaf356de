#pragma once

#include "platform/core/geometry.h"

#include <string>
#include <vector>

class CDC;

using PixelRows = std::vector<std::string>;

/// The pixels of a rectangle, a letter each: "." white, "K" black, "L" light grey, "G" grey, "R" red, "B" blue,
/// "M" magenta, "?" any other colour.
PixelRows ReadPixels(const CDC& dc, const CRect& rect);

/// The smallest rectangle around what is not white in `rect`.
CRect FindInk(const CDC& dc, const CRect& rect);

/// The text of each page of a PDF file, with runs of white space as one blank.
std::vector<std::string> ReadPdfPages(const std::string& path);
