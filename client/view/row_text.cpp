/*
 * Breaks text into lines that fit a width, paints one such line with its marked parts, and
 * shortens section paths. Ranges are offsets into the whole text, so DrawHighlightedText must get
 * the same string that its line and highlights were measured on.
 */
#include "client/view/row_text.h"

#include "client/base/char_metrics.h"
#include "platform/drawing/dc.h"

#include <algorithm>

namespace {

constexpr COLORREF kHighlightColor = RGB(255, 255, 0);

// `position` must lie inside the text. At most one line break is skipped per call, "\r\n" counting
// as one, so a second break in a row is left to make an empty line.
size_t SkipToLineStart(std::string_view text, size_t position)
{
    if (text[position] == '\r')
        position += text.substr(position).starts_with("\r\n") ? 2 : 1;
    return std::min(text.find_first_not_of(' ', position), text.size());
}

} // namespace

TextRanges WrapText(std::string_view text, int start, int width, const CharMetrics& metrics)
{
    TextRanges lines;
    size_t position = start;
    while (position < text.size() && (position = SkipToLineStart(text, position)) < text.size()) {
        // However narrow the window is, a line that is not empty takes a character.
        const int least = text[position] == '\r' ? 0 : 1;
        // An empty line adds nothing to the position, but the next pass starts on its '\r' and
        // skips it, so the loop still ends.
        const int length = std::max(FitTextToWidth(text.substr(position), width, metrics).count, least);
        lines.push_back({static_cast<int>(position), length});
        position += length;
    }
    return lines;
}

void DrawHighlightedText(CDC& dc, CPoint at, std::string_view text, TextRange line, const TextRanges& highlights)
{
    // Moves only forward, so highlights must be in ascending order. A line from 10 to 20 with a
    // highlight from 14 to 17 is drawn as 10-14 plain, 14-17 yellow, 17-20 plain.
    int position = line.start;
    const auto drawUpTo = [&](int end, bool highlighted) {
        end = std::min(end, line.GetEnd());
        if (end <= position)
            return;
        const std::string_view run = text.substr(position, end - position);
        if (highlighted) {
            const CSize size = dc.GetTabbedTextExtent(run);
            dc.FillSolidRect({{at.x, at.y - size.cy}, size}, kHighlightColor);
        }
        at.x += dc.TabbedTextOut(at.x, at.y, run, {}, at.x).cx;
        position = end;
    };

    for (const TextRange& highlight : highlights) {
        drawUpTo(highlight.start, false);
        drawUpTo(highlight.GetEnd(), true);
    }
    drawUpTo(line.GetEnd(), false);
}

// The result points into the caller's text. "A:B:C" is tried first, then "B:C", then "C".
std::string_view ShortenSectionPath(const CDC& dc, std::string_view path, int width)
{
    while (dc.GetTextExtent(path).cx > width) {
        const size_t colon = path.find(':');
        if (colon == std::string_view::npos)
            break;
        path.remove_prefix(colon + 1);
    }
    return path;
}
