/*
 * Measures text, breaks it into lines and draws it in the context's font. The output calls work
 * out a cell for each line and pass it to DrawLineOfText, which paints the background and hands
 * the text to DrawRun, whole or in the runs between tabs. DrawText first has a CTextBlock strip
 * the prefixes and split the lines. Measuring and drawing walk the tabs through the same
 * ForEachTabbedRun, so their widths agree.
 */
#include "platform/drawing/dc.h"

#include "platform/drawing/internal/canvas.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/typeface.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCharactersPerTab = 8;
constexpr size_t kNowhere = std::string::npos;

/// The first stop right of `x`. Beyond the last of several stops the standard ones go on.
int NextTabStop(int x, std::span<const int> stops, CTypeface& typeface)
{
    int interval = kCharactersPerTab * typeface.GetMetrics().tmAveCharWidth;
    // A single stop replaces the interval. Of several, the first one beyond `x` is the answer, and
    // if there is none the standard interval applies.
    if (stops.size() == 1 && stops[0] > 0)
        interval = stops[0];
    else if (const auto stop = std::ranges::find_if(stops, [x](int at) { return at > x; }); stop != stops.end())
        return *stop;
    // Adding the interval keeps the remainder from being negative when `x` lies left of the
    // origin: with an interval of 40, -10 goes to 0. A position on a stop moves on to the next, so
    // 40 goes to 80.
    return x - (x % interval + interval) % interval + interval;
}

/// Calls `visit(x, run)` for each stretch between tabs, and returns where the text ends.
template <class Visit>
int ForEachTabbedRun(std::string_view text, int x, std::span<const int> stops, CTypeface& typeface, Visit visit)
{
    for (;;) {
        const std::string_view run = text.substr(0, text.find('\t'));
        visit(x, run);
        x += typeface.GetWidth(run);
        // No tab is left, so this was the last run. After a tab at the very end, it is an empty
        // one.
        if (run.size() == text.size())
            return x;
        x = NextTabStop(x, stops, typeface);
        text.remove_prefix(run.size() + 1);
    }
}

int FindTabbedEnd(std::string_view text, int x, std::span<const int> stops, CTypeface& typeface)
{
    return ForEachTabbedRun(text, x, stops, typeface, [](int, std::string_view) {});
}

/// A text as `DrawText` shows it: without its prefixes, and broken into lines.
class CTextBlock {
public:
    // The prefixes have to go before the lines are cut, as the lines are views into `m_text` and
    // must not see it change.
    CTextBlock(std::string_view text, int width, unsigned format, CTypeface& typeface)
        : m_typeface(typeface), m_format(format)
    {
        if (format & DT_NOPREFIX)
            m_text = text;
        else
            RemovePrefixes(text);

        if (format & DT_SINGLELINE)
            m_lines.push_back(m_text);
        else
            BreakLines(width);
    }

    // The lines of a copy would still point into the text of the original.
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;

    const std::vector<std::string_view>& GetLines() const { return m_lines; }

    int Measure(std::string_view text) const
    {
        // Tabs count from the start of the line, which is also the origin that DrawText draws them
        // from.
        return m_format & DT_EXPANDTABS ? FindTabbedEnd(text, 0, {}, m_typeface) : m_typeface.GetWidth(text);
    }

    /// The place of the mnemonic in one of the lines.
    size_t FindMnemonic(std::string_view line) const
    {
        // Works only for a view that GetLines returned, since its address gives its offset in the
        // text. Without a mnemonic, kNowhere lies beyond the end of any line.
        const size_t start = line.data() - m_text.data();
        return m_mnemonic >= start && m_mnemonic < start + line.size() ? m_mnemonic - start : kNowhere;
    }

private:
    void RemovePrefixes(std::string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            // The increment steps over the ampersand, so the character after it is the one added:
            // "&File" becomes "File" with its mnemonic at 0, and "A&&B" becomes "A&B" with none.
            // An ampersand at the very end stays. Of several mnemonics the last one counts.
            if (text[i] == '&' && i + 1 < text.size() && text[++i] != '&')
                m_mnemonic = m_text.size();
            m_text += text[i];
        }
    }

    void BreakLines(int width)
    {
        std::string_view rest = m_text;
        // Runs at least once, so an empty text still has one line. A break at the very end adds no
        // further line.
        do {
            const std::string_view paragraph = rest.substr(0, rest.find_first_of("\r\n"));
            rest.remove_prefix(paragraph.size());
            // A carriage return with its line feed is one break; either of them alone is one too.
            // At the end of the text there is nothing to remove.
            rest.remove_prefix(rest.starts_with("\r\n") ? 2 : std::min<size_t>(rest.size(), 1));
            if (m_format & DT_WORDBREAK)
                Wrap(paragraph, width);
            else
                m_lines.push_back(paragraph);
        } while (!rest.empty());
    }

    /// A word wider than the line stands alone on it, unbroken.
    void Wrap(std::string_view paragraph, int width)
    {
        // Skips spaces first, so that a call from the end of one word finds the end of the next.
        // At the end of the paragraph it gives the paragraph's length.
        const auto endOfWord = [&](size_t from) {
            return std::min(paragraph.find(' ', paragraph.find_first_not_of(' ', from)), paragraph.size());
        };
        do {
            // The first word is taken without measuring, so each round makes progress even if the
            // width is zero.
            size_t length = endOfWord(0);
            while (length < paragraph.size() && Measure(paragraph.substr(0, endOfWord(length))) <= width)
                length = endOfWord(length);
            m_lines.push_back(paragraph.substr(0, length));
            // The spaces at a break belong to neither line. Those at the end of the paragraph are
            // dropped here too, rather than making an empty line.
            paragraph.remove_prefix(std::min(paragraph.find_first_not_of(' ', length), paragraph.size()));
        } while (!paragraph.empty());
    }

    CTypeface& m_typeface;
    unsigned m_format;
    std::string m_text;
    size_t m_mnemonic = kNowhere;
    std::vector<std::string_view> m_lines;
};

// The vertical flags count only together with DT_SINGLELINE; otherwise lines start from the top. A
// line wider than the rectangle sticks out on both sides when centred.
CPoint PlaceLine(const CRect& rect, CSize line, unsigned format)
{
    CPoint at = rect.TopLeft();
    if (format & DT_CENTER)
        at.x += (rect.Width() - line.cx) / 2;
    else if (format & DT_RIGHT)
        at.x = rect.right - line.cx;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        at.y += (rect.Height() - line.cy) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        at.y = rect.bottom - line.cy;
    return at;
}

} // namespace

TEXTMETRIC CDC::GetTextMetrics() const
{
    return m_font.GetTypeface().GetMetrics();
}

int CDC::GetCharWidth(char character) const
{
    return m_font.GetTypeface().GetWidth({&character, 1});
}

CSize CDC::GetTextExtent(std::string_view text) const
{
    CTypeface& typeface = m_font.GetTypeface();
    return {typeface.GetWidth(text), typeface.GetMetrics().tmHeight};
}

CSize CDC::GetTabbedTextExtent(std::string_view text, std::span<const int> tabStops) const
{
    CTypeface& typeface = m_font.GetTypeface();
    return {FindTabbedEnd(text, 0, tabStops, typeface), typeface.GetMetrics().tmHeight};
}

CRect CDC::AlignText(CPoint point, int width) const
{
    const int height = GetTextMetrics().tmHeight;
    return {point - CPoint{m_textAlign & TA_RIGHT ? width : 0, m_textAlign & TA_BOTTOM ? height : 0}, {width, height}};
}

void CDC::DrawRun(const CRect& cell, std::string_view text)
{
    // Italics and accents reach a little beyond their cell.
    CTypeface& typeface = m_font.GetTypeface();
    const int overhang = cell.Height() / 4;
    // Limiting the area to the clip box means that only the visible stretch of a long line is
    // passed to Layout, as offsets from the start of the cell.
    const QRect bounds = ToQRect(cell.Inflated(overhang, overhang) & GetClipBox());
    if (text.empty() || bounds.isEmpty())
        return;
    const QGlyphRun glyphs = typeface.Layout(text, bounds.left() - cell.left, bounds.right() - cell.left);
    // Glyphs are placed by their baseline, which is the ascent below the top of the cell.
    m_canvas->DrawGlyphs(bounds, {cell.left, cell.top + typeface.GetMetrics().tmAscent}, glyphs, ToQRgb(m_textColor));
}

void CDC::DrawLineOfText(const CRect& cell, std::string_view text, const TabStops* tabs)
{
    // The whole cell is filled before any run is drawn. This covers the gaps at the tabs, and no
    // fill can cut off the overhang of a neighbouring run.
    if (m_bkMode == OPAQUE)
        FillSolidRect(cell, m_bkColor);
    if (!tabs) {
        DrawRun(cell, text);
        return;
    }
    // The runs are placed relative to the tab origin, which is added back for drawing.
    ForEachTabbedRun(text, cell.left - tabs->origin, tabs->stops, m_font.GetTypeface(),
                     [&](int x, std::string_view run) {
                         DrawRun({CPoint{tabs->origin + x, cell.top}, GetTextExtent(run)}, run);
                     });
}

void CDC::TextOut(int x, int y, std::string_view text)
{
    DrawLineOfText(AlignText({x, y}, GetTextExtent(text).cx), text, nullptr);
}

void CDC::ExtTextOut(int x, int y, unsigned options, const CRect& rect, std::string_view text)
{
    if (options & ETO_OPAQUE)
        FillSolidRect(rect, m_bkColor);
    // Has to live until the text is drawn. The opaque fill above is done before it.
    const CClipScope clip(*m_canvas, rect, options & ETO_CLIPPED);
    TextOut(x, y, text);
}

CSize CDC::TabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    // The width of a tab depends on where it falls, so the text is measured from its real distance
    // to the origin and that distance is then taken off.
    const int start = x - tabOrigin;
    const CRect cell = AlignText({x, y}, FindTabbedEnd(text, start, tabStops, m_font.GetTypeface()) - start);
    const TabStops tabs{tabStops, tabOrigin};
    DrawLineOfText(cell, text, &tabs);
    return cell.Size();
}

int CDC::DrawText(std::string_view text, CRect& rect, unsigned format)
{
    // The cast selects the overload for a constant rectangle; without it this function would call
    // itself without end.
    if (!(format & DT_CALCRECT))
        return DrawText(text, std::as_const(rect), format);

    // Wraps at the width that the rectangle has on entry; afterwards it shrinks or grows to the
    // widest line.
    const CTextBlock block(text, rect.Width(), format, m_font.GetTypeface());
    int width = 0;
    for (const std::string_view line : block.GetLines())
        width = std::max(width, block.Measure(line));
    rect = {rect.TopLeft(), CSize{width, static_cast<int>(block.GetLines().size()) * GetTextMetrics().tmHeight}};
    return rect.Height();
}

int CDC::DrawText(std::string_view text, const CRect& rect, unsigned format)
{
    const CTextBlock block(text, rect.Width(), format, m_font.GetTypeface());
    const TEXTMETRIC metrics = GetTextMetrics();
    const int height = static_cast<int>(block.GetLines().size()) * metrics.tmHeight;
    // With a constant rectangle, DT_CALCRECT just returns the height and draws nothing.
    if (format & DT_CALCRECT)
        return height;

    const CClipScope clip(*m_canvas, rect, !(format & DT_NOCLIP));
    CPoint lineOffset;
    for (const std::string_view line : block.GetLines()) {
        const CSize size{block.Measure(line), metrics.tmHeight};
        const CRect cell(PlaceLine(rect, size, format) + lineOffset, size);
        const TabStops tabs{{}, cell.left};
        DrawLineOfText(cell, line, format & DT_EXPANDTABS ? &tabs : nullptr);
        // Comes after the line itself, whose opaque background could otherwise paint over the
        // underline.
        if (const size_t mnemonic = block.FindMnemonic(line); mnemonic != kNowhere) {
            // Starts where the text before the mnemonic ends, one row below the baseline: for
            // "Save As" with the mnemonic at 5, after the width of "Save ".
            const CPoint underline{cell.left + block.Measure(line.substr(0, mnemonic)),
                                   cell.top + metrics.tmAscent + 1};
            FillSolidRect({underline, CSize{GetCharWidth(line[mnemonic]), 1}}, m_textColor);
        }
        lineOffset.y += metrics.tmHeight;
    }
    return height;
}
