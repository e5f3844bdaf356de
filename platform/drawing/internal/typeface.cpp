/*
 * Turns a font description into a Qt font and a table of glyphs and advances for the 256 character
 * codes, from which text is measured and laid out. `Get` finds or makes the shared typeface, and
 * the first call that needs font data fills in the font and its metrics through `GetGlyphs`.
 * Single characters are measured later still, on first use. Measuring and layout add up the same
 * rounded advances, so their widths agree.
 */
#include "platform/drawing/internal/typeface.h"

#include "platform/core/code_page.h"
#include "platform/window/internal/surface.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kDefaultPixelSize = 13;
constexpr int kLargestPixelSize = 500;
/// The height of a character as a share of that of its cell.
constexpr double kCharacterShare = 0.87;

constexpr char kSans[] = "Liberation Sans";
constexpr char kSerif[] = "Liberation Serif";
constexpr char kMono[] = "Liberation Mono";

// An entry wins even where the named face is installed, because this table is searched before the
// font database. Entries without a third value get 0, which sets no minimum.
struct Substitute {
    const char* face;
    const char* family;
    /// The screen faces come in no size below 8 points, which layouts rely on.
    int smallestPixelSize;
};

constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", kSans, 11},
    {"Helv", kSans, 11},
    {"System", kSans, 11},
    {"Small Fonts", kSans},
    {"Arial", kSans},
    {"Symbol", kSans},
    {"MS Serif", kSerif},
    {"Times New Roman", kSerif},
    {"Courier", kMono},
    {"Courier New", kMono},
    {"Fixedsys", kMono},
};

QFont MakeQFont(const LOGFONT& description)
{
    // A negative height is that of the characters, a positive one that of the cell, and 0 asks for
    // the default. So -13 gives 13 pixels, and 16 gives 16 * 0.87 = 13.92, rounded to 14.
    int pixelSize = -description.lfHeight;
    if (description.lfHeight >= 0)
        pixelSize = description.lfHeight == 0 ? kDefaultPixelSize : qRound(description.lfHeight * kCharacterShare);

    QString family = QString::fromStdU16String(AnsiToUtf16(description.lfFaceName));
    const auto* substitute = std::ranges::find_if(kSubstitutes, [&](const Substitute& candidate) {
        return family.compare(QLatin1String(candidate.face), Qt::CaseInsensitive) == 0;
    });
    if (substitute != std::end(kSubstitutes)) {
        family = substitute->family;
        pixelSize = std::max(pixelSize, substitute->smallestPixelSize);
    } else if (!QFontDatabase::hasFamily(family)) {
        family = kSans;
    }

    QFont font(family);
    // Qt accepts only pixel sizes above 0, and a cell height of 1 is the least that rounds to one;
    // the upper bound keeps extreme descriptions from asking for huge glyphs.
    font.setPixelSize(std::clamp(pixelSize, 1, kLargestPixelSize));
    // Qt's font is either bold or not here, so weights are split halfway between 400 and 700: 550
    // is still normal, 551 is bold.
    font.setBold(description.lfWeight > (FW_NORMAL + FW_BOLD) / 2);
    font.setItalic(description.lfItalic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
    return font;
}

/// Control characters, and those that the font lacks, show as blanks.
quint32 FindGlyph(const QRawFont& font, char character)
{
    const QChar wanted(AnsiToUnicode(character));
    const bool shows = wanted.category() != QChar::Other_Control && font.supportsCharacter(wanted);
    return font.glyphIndexesForString(shows ? wanted : QChar(' ')).value(0);
}

} // namespace

CTypeface& CTypeface::Get(const LOGFONT& description)
{
    // Never destroyed: Qt's font engines may be gone before static objects are.
    static auto& typefaces = *new std::vector<std::unique_ptr<CTypeface>>;
    // Typefaces are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    for (const auto& typeface : typefaces) {
        if (typeface->m_description == description)
            return *typeface;
    }
    return *typefaces.emplace_back(new CTypeface(description));
}

int CTypeface::Glyphs::Measure(unsigned char code)
{
    // The index is stored along with the advance, so a code whose advance is known also has a
    // valid glyph index. `Layout` relies on this.
    indexes[code] = FindGlyph(rawFont, static_cast<char>(code));
    advances[code] = qRound(rawFont.advancesForGlyphIndexes({indexes[code]}).value(0).x());
    return advances[code];
}

CTypeface::Glyphs& CTypeface::GetGlyphs()
{
    if (m_glyphs)
        return *m_glyphs;

    EnsureApplication();
    // `m_glyphs` must be set, and the raw font and the unmeasured marks in place, before the
    // average width is taken below: `GetWidth` calls back into this method and would otherwise
    // recurse without end.
    m_glyphs = std::make_unique<Glyphs>();
    Glyphs& glyphs = *m_glyphs;
    glyphs.font = MakeQFont(m_description);
    glyphs.rawFont = QRawFont::fromFont(glyphs.font);
    glyphs.advances.fill(Glyphs::kUnmeasured);

    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRIC& metrics = glyphs.metrics;
    metrics.tmAscent = static_cast<int>(std::ceil(glyphs.rawFont.ascent()));
    metrics.tmDescent = static_cast<int>(std::ceil(glyphs.rawFont.descent()));
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    // At least 1, so that callers can divide by it.
    metrics.tmAveCharWidth = std::max(qRound(static_cast<double>(GetWidth(kLetters)) / kLetters.size()), 1);
    return glyphs;
}

int CTypeface::GetWidth(std::string_view text)
{
    Glyphs& glyphs = GetGlyphs();
    int width = 0;
    // Unsigned, because codes from 128 up would be negative as `char` and index outside the
    // tables.
    for (const unsigned char code : text)
        width += glyphs.GetAdvance(code);
    return width;
}

QGlyphRun CTypeface::Layout(std::string_view text, int left, int right)
{
    Glyphs& glyphs = GetGlyphs();
    // Glyphs may reach beyond their advance, as slanted ones do, so one text height is allowed on
    // both sides. With a height of 15 and `left` at 100, a character that ends at 85 is still
    // included.
    const int overhang = glyphs.metrics.tmHeight;
    QList<quint32> indexes;
    QList<QPointF> positions;
    const qsizetype expected = std::min<qsizetype>(text.size(), right - left);
    indexes.reserve(expected);
    positions.reserve(expected);

    int x = 0;
    for (const unsigned char code : text) {
        if (x > right + overhang)
            break;
        // The advance is taken even for characters left of the range: it moves `x` on, and it
        // fills in the index read below.
        const int next = x + glyphs.GetAdvance(code);
        if (next >= left - overhang) {
            indexes.append(glyphs.indexes[code]);
            positions.append(QPointF(x, 0));
        }
        x = next;
    }

    QGlyphRun run;
    run.setRawFont(glyphs.rawFont);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}
