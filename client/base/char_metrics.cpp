/*
 * Measures a font once into a table of byte-sized widths, from which FitTextToWidth then breaks
 * lines without a device context.
 */
#include "client/base/char_metrics.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/dc.h"

#include <algorithm>

namespace {

constexpr int kCharactersPerTab = 8;
constexpr int kWidestCharacter = UINT8_MAX;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

CharMetrics MeasureSelectedFont(const CDC& dc)
{
    CharMetrics metrics;
    metrics.tabWidth = dc.GetTextMetrics().tmAveCharWidth * kCharactersPerTab;
    metrics.textHeight = dc.GetTextExtent("a").cy;

    for (size_t code = 0; code < metrics.widths.size(); ++code) {
        const int width = dc.GetCharWidth(static_cast<char>(code));
        if (width > kWidestCharacter)
            DebugTrace(Format("Char %d width = %d", code, width));
        // Widths are kept in a byte, so 300 is stored as 255.
        metrics.widths[code] = static_cast<uint8_t>(std::min(width, kWidestCharacter));
    }

    const int tabbingWidth = dc.GetTextExtent(kLetters).cx * kCharactersPerTab / static_cast<int>(kLetters.size());
    if (tabbingWidth > kWidestCharacter)
        DebugTrace("t-error: tabbingWidth > 255");
    // Has to follow the loop, which has filled the tab's entry with the font's own width.
    metrics.widths['\t'] = static_cast<uint8_t>(std::min(tabbingWidth, kWidestCharacter));
    return metrics;
}

} // namespace

CharMetrics MeasureCharMetrics(const CFont& font, CDC* dc)
{
    if (!dc) {
        CScreenDC screen;
        return MeasureCharMetrics(font, &screen);
    }
    const CFont previous = dc->SelectObject(font);
    const CharMetrics metrics = MeasureSelectedFont(*dc);
    dc->SelectObject(previous);
    return metrics;
}

TextFit FitTextToWidth(std::string_view text, int width, const CharMetrics& metrics)
{
    TextFit fit;
    TextFit beforeBlank;
    for (const char character : text) {
        if (character == '\0' || character == '\r')
            break;
        // Remembers the fit up to this blank, leaving the blank itself out. With "ab cd", 10 per
        // character and a width of 40, "d" no longer fits and the result is 2 characters using 20.
        if (character == ' ')
            beforeBlank = fit;
        // A count of 0 means there was no blank, or just one at the start, so the word is cut
        // here.
        if (metrics.GetWidth(character) > width - fit.widthUsed)
            return beforeBlank.count > 0 ? beforeBlank : TextFit{fit.count, width};
        ++fit.count;
        fit.widthUsed += metrics.GetWidth(character);
    }
    return fit.count > 0 ? fit : TextFit{0, width};
}
