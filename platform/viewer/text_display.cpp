#include "platform/viewer/text_display.h"

#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/drawing/printing.h"
#include "platform/window/clipboard.h"

#include <algorithm>

namespace {

constexpr int kFontPoints = 10;
constexpr int kMargin = 4;
constexpr int kFewestColumns = 16;
constexpr size_t kSearchBlock = 65536;
constexpr COLORREF kMarkColor = RGB(255, 255, 0);

} // namespace

CTextDisplay::CTextDisplay(std::unique_ptr<CRowDocument> document)
    : m_document(std::move(document)), m_font({"Courier New", PointsToFontHeight(kFontPoints)})
{
    CScreenDC dc;
    dc.SelectObject(m_font);
    m_cell = dc.GetTextExtent("0");
}

CSize CTextDisplay::Layout(CSize window, CPoint& origin)
{
    const size_t top = origin.y > 0 ? m_document->GetRowStart(origin.y) : 0;
    m_columns = std::max(GetPage(window).cx, kFewestColumns);
    const int columns = m_document->FitRowsTo(m_columns);
    origin.y = m_document->GetRowAt(top);
    return {columns, m_document->GetRowCount()};
}

CSize CTextDisplay::GetPage(CSize window) const
{
    return {(window.cx - 2 * kMargin) / m_cell.cx, (window.cy - kMargin) / m_cell.cy};
}

void CTextDisplay::Draw(CDC& dc, const CRect& window, CPoint origin) const
{
    dc.FillSolidRect(window, GetSysColor(COLOR_WINDOW));
    dc.SelectObject(m_font);
    CPoint at{kMargin - origin.x * m_cell.cx, kMargin};
    for (int row = origin.y; row < m_document->GetRowCount() && at.y < window.bottom; ++row, at.y += m_cell.cy)
        DrawRow(dc, row, at);
}

void CTextDisplay::DrawRow(CDC& dc, int row, CPoint at) const
{
    const std::string cells = ExpandRow(m_document->GetRow(row));
    const auto draw = [&](Range range, SysColor text, COLORREF background) {
        const int first = GetColumn(row, range.start);
        dc.SetTextColor(GetSysColor(text));
        dc.SetBkColor(background);
        dc.TextOut(at.x + first * m_cell.cx, at.y, cells.substr(first, GetColumn(row, range.end) - first));
    };

    const Range whole{m_document->GetRowStart(row), m_document->GetRowStart(row + 1)};
    draw(whole, COLOR_WINDOWTEXT, GetSysColor(COLOR_WINDOW));
    for (auto mark = std::ranges::upper_bound(m_marks, whole.start, {}, &Range::end);
         mark != m_marks.end() && mark->start < whole.end; ++mark)
        draw(*mark, COLOR_WINDOWTEXT, kMarkColor);
    draw(GetSelection(), COLOR_HIGHLIGHTTEXT, GetSysColor(COLOR_HIGHLIGHT));
}

int CTextDisplay::GetColumn(int row, size_t position) const
{
    const size_t start = m_document->GetRowStart(row);
    return static_cast<int>(ExpandRow(m_document->GetRow(row).substr(0, std::max(position, start) - start)).size());
}

bool CTextDisplay::Print(CPrinterDC& dc, CSize page)
{
    m_document->FitRowsTo(page.cx / m_cell.cx);
    dc.SelectObject(m_font);
    dc.SetBkMode(TRANSPARENT);
    bool printed = true;
    for (int row = 0; printed && row < m_document->GetRowCount();) {
        printed = dc.StartPage();
        for (int y = 0; row < m_document->GetRowCount() && (y == 0 || y + m_cell.cy <= page.cy); y += m_cell.cy)
            dc.TextOut(0, y, ExpandRow(m_document->GetRow(row++)));
        printed = printed && dc.EndPage();
    }
    m_document->FitRowsTo(m_columns);
    return printed;
}

void CTextDisplay::Copy() const
{
    if (const auto [start, end] = GetSelection(); start != end)
        SetClipboardText(ReplaceAll(m_document->GetText(start, end - start), "\n", "\r\n"));
}

void CTextDisplay::SelectAt(CPoint point, CPoint origin, bool extend)
{
    const int row = std::max(origin.y + (point.y - kMargin) / m_cell.cy, 0);
    const int wanted = origin.x + (point.x - kMargin + m_cell.cx / 2) / m_cell.cx;
    m_caret = m_document->GetRowStart(row);
    int column = 0;
    for (const char character : m_document->GetRow(row)) {
        column = AdvanceColumn(column, character);
        m_caret += column <= wanted;
    }
    if (!extend)
        m_anchor = m_caret;
}

void CTextDisplay::SelectAll()
{
    Select({0, m_document->GetLength()});
}

CRect CTextDisplay::GetSelectionPlace() const
{
    const auto [start, end] = GetSelection();
    const int row = m_document->GetRowAt(start);
    return {GetColumn(row, start), row, GetColumn(row, end), row + 1};
}

CTextDisplay::Range CTextDisplay::GetSelection() const
{
    return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
}

void CTextDisplay::Select(Range range)
{
    m_anchor = range.start;
    m_caret = range.end;
}

bool CTextDisplay::Find(const ViewerSearch& search)
{
    size_t from = search.direction == FindDirection::Down ? GetSelection().end : GetSelection().start;
    if (search.start != FindStart::Current)
        from = search.start == FindStart::Top ? 0 : m_document->GetLength();

    const std::optional<size_t> found = search.text.empty() ? std::nullopt : FindText(search, from);
    if (found)
        Select({*found, *found + search.text.size()});
    return found.has_value();
}

/// The first match that begins at or after `from`, or the last that begins before it.
std::optional<size_t> CTextDisplay::FindText(const ViewerSearch& search, size_t from) const
{
    const auto fold = [&](std::string text) { return search.matchCase ? text : AnsiLower(text); };
    const std::string wanted = fold(search.text);
    const bool down = search.direction == FindDirection::Down;

    while (down ? from < m_document->GetLength() : from > 0) {
        const size_t start = down ? from : from - std::min(from, kSearchBlock);
        const size_t end = down ? from + kSearchBlock : from;
        const std::string block = fold(m_document->GetText(start, end - start + wanted.size() - 1));
        if (const size_t at = down ? block.find(wanted) : block.rfind(wanted); at != std::string::npos)
            return start + at;
        from = down ? end : start;
    }
    return std::nullopt;
}

bool CTextDisplay::GoToMark(MarkStep step)
{
    const Range selection = GetSelection();
    auto mark = m_marks.begin();
    if (step == MarkStep::Next) {
        mark = std::ranges::lower_bound(m_marks, selection.end, {}, &Range::start);
    } else if (step == MarkStep::Previous) {
        mark = std::ranges::lower_bound(m_marks, selection.start, {}, &Range::start);
        mark = mark == m_marks.begin() ? m_marks.end() : mark - 1;
    }
    if (mark == m_marks.end())
        return false;
    Select(*mark);
    return true;
}
