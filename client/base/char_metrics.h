#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class CDC;
class CFont;

/// The widths of a font's characters, so that lines can be filled without asking a device.
struct CharMetrics {
    /// Eight average characters.
    int tabWidth = 0;
    int textHeight = 0;
    /// The tab character's is that of eight average letters.
    std::array<uint8_t, 256> widths{};

    int GetWidth(char character) const { return widths[static_cast<uint8_t>(character)]; }
};

/// Measures on the screen unless a context is given, whose own font stays selected.
CharMetrics MeasureCharMetrics(const CFont& font, CDC* dc = nullptr);

struct TextFit {
    int count = 0;
    int widthUsed = 0;

    bool operator==(const TextFit&) const = default;
};

/// How much of the text's first line fits, broken before a blank where there is one. An empty line, and a word that
/// has to be cut, use the whole width.
TextFit FitTextToWidth(std::string_view text, int width, const CharMetrics& metrics);
