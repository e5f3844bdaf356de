#pragma once

#include "platform/drawing/font.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <memory>
#include <string_view>

/// The glyphs and whole-pixel advances of one font description, looked up on first use. Text is drawn from this
/// table without shaping, so it is exactly as wide as the sum of its characters.
///
/// A program uses a handful of fonts, so typefaces are shared by description and kept until it ends.
class CTypeface {
public:
    static CTypeface& Get(const LOGFONT& description);

    const LOGFONT& GetDescription() const { return m_description; }
    const QFont& GetQFont() { return GetGlyphs().font; }
    const TEXTMETRIC& GetMetrics() { return GetGlyphs().metrics; }
    int GetWidth(std::string_view text);

    /// The glyphs of `text` along a baseline from (0, 0), as far as they touch the columns `left` to `right`.
    QGlyphRun Layout(std::string_view text, int left, int right);

private:
    /// A character's glyph is looked up when it is first measured, as that runs the glyph's hints.
    struct Glyphs {
        static constexpr int kUnmeasured = -1;

        QFont font;
        QRawFont rawFont;
        TEXTMETRIC metrics;
        std::array<quint32, 256> indexes;
        std::array<int, 256> advances;

        int GetAdvance(unsigned char code)
        {
            const int advance = advances[code];
            return advance != kUnmeasured ? advance : Measure(code);
        }
        int Measure(unsigned char code);
    };

    explicit CTypeface(const LOGFONT& description) : m_description(description) {}
    Glyphs& GetGlyphs();

    LOGFONT m_description;
    std::unique_ptr<Glyphs> m_glyphs;
};
