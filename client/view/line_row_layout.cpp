/*
 * Lays out one-line rows, for outline items and for search results in columns. The constructor
 * fixes the frame and the text rectangle; each piece of text then goes through AppendText, which
 * eats that rectangle from the left, and Finish closes the row and gives the next row's top.
 * Measuring and drawing take the same path, so both arrive at the same widths.
 */
#include "client/view/line_row_layout.h"

#include "client/base/date_text.h"
#include "client/base/preferences.h"
#include "client/view/message_list.h"
#include "client/view/row_text.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/user.h"

#include <algorithm>

namespace {

constexpr int kSectionColumn = 1;
constexpr int kDateColumn = 2;
constexpr int kColumnGap = 8;

} // namespace

// A row outside the clipping region is handled like one being measured: its geometry is worked
// out, but nothing is painted.
CLineRowLayout::CLineRowLayout(CMessageList& view, const CItem& item, CPoint origin, RowFlags flags)
    : CRowCanvas(view, item, origin, flags), m_frame(GetLineFrame()),
      m_text(origin.x + kTextIndent, origin.y, m_frame.right - kTextMargin,
             origin.y + m_fonts.GetFontHeight() + m_fonts.GetTextOffset() + 1),
      m_isDrawn(!IsMeasuring() && m_dc.RectVisible({0, origin.y, m_area.cx, m_frame.bottom + kRowGap}))
{
}

void CLineRowLayout::AppendText(std::string_view text, COLORREF color)
{
    if (m_isDrawn && !m_text.IsRectEmpty()) {
        m_dc.SetTextColor(color);
        m_dc.DrawText(text, m_text, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    }
    // The whole width is added even when the text was cut off, so the left edge can pass the right
    // one. The rectangle then counts as empty, later pieces are not drawn, and callers limit the
    // result with std::min.
    m_text.left += m_dc.GetTextExtent(text).cx;
}

int CLineRowLayout::Finish(const CItem& item, const CItem& iconItem, CItemRow& row)
{
    row.SetRight(m_frame.right);
    if (m_isDrawn) {
        EraseRowFrame(m_frame);
        DrawJewel(item);
        DrawIcon(iconItem.GetIcon(*m_view.GetVosk()), {m_origin.x, GetIconTop()});
        DrawRowFrame(m_frame);
    }
    return m_frame.bottom + kRowGap;
}

int CLineRowLayout::DrawItem(const COutlineItem& item, CItemRow& row)
{
    const COLORREF color = item.HasNewItems() ? GetPreferences().newColor : GetPreferences().textColor;
    if (const std::string headline = item.GetHeadline(); !headline.empty())
        AppendText(headline + ' ', color);
    AppendText(item.GetTitle(), color);
    // The frame shrinks to the text, but never grows beyond its first width.
    m_frame.right = std::min(m_text.left + kTextMargin, m_frame.right);
    return Finish(item, item, row);
}

int CLineRowLayout::DrawSearchResult(CReference& entry, CItemRectRow& row)
{
    const PrefSettings& preferences = GetPreferences();
    const CItem& found = entry.GetTarget();
    // Kept from before the first useColumn, which narrows m_text.right.
    const int rightLimit = m_text.right;
    const auto useColumn = [&](int left, int right) {
        m_text.left = left;
        m_text.right = std::min(right, rightLimit);
    };
    const int sectionX = m_view.GetColumnPosition(kSectionColumn);
    const int dateX = m_view.GetColumnPosition(kDateColumn);

    // With columns at 200 and 300, the title ends at 192, the section path runs from 200 to 292,
    // and the date starts at 308.
    useColumn(m_text.left, sectionX - kColumnGap);
    if (!entry.GetReferenceText().empty())
        AppendText(entry.GetReferenceText() + ' ', preferences.textColor);
    row.authorRect = {};
    if (const UserRef author = found.GetShownAuthor()) {
        row.authorRect = m_text;
        AppendText(author->GetName().Format(NameStyle::InitialAndLast) + ':', preferences.nameColor);
        // AppendText has moved the left edge to the end of the name, which may lie beyond the
        // column.
        row.authorRect.right = std::min(m_text.left, m_text.right);
        m_text.left += m_dc.GetCharWidth('x');
    }
    AppendText(found.GetTitle(),
               entry.IsNew() || entry.IsStateChanged() ? preferences.newColor : preferences.textColor);

    useColumn(sectionX, dateX - kColumnGap);
    AppendText(ShortenSectionPath(m_dc, entry.GetShownLocation(), m_text.Width()), preferences.textColor);

    useColumn(dateX + kColumnGap, rightLimit);
    if (found.GetPostedTime() > kNoItemTime)
        AppendText(FormatDatePart(found.GetPostedTime(), DatePart::Date), preferences.textColor);
    // The jewel comes from the reference, the icon from the item it points to.
    return Finish(entry, found, row);
}
