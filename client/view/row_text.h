#pragma once

#include "client/view/item_rows.h"

#include <string_view>

class CDC;
struct CharMetrics;

/// The lines of the text from `start` on. Blanks at the start of a line are left out.
TextRanges WrapText(std::string_view text, int start, int width, const CharMetrics& metrics);

/// Draws one line of the text, standing on `at`, with those parts of it that lie in `highlights` on yellow.
void DrawHighlightedText(CDC& dc, CPoint at, std::string_view text, TextRange line, const TextRanges& highlights);

/// Drops the leading names of a section path until it fits. The last name stays, however wide it is.
std::string_view ShortenSectionPath(const CDC& dc, std::string_view path, int width);
