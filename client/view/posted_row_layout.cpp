/*
 * Lays out the row of a posted item in the constructor and paints it from the stored coordinates
 * in Draw. The title, reply count and author's prefix fix where the body starts, a document's
 * version and lock owner claim the right side, and the attachment chips go below the text. Each
 * step reads positions or edges of m_frame that an earlier one has set, so their order is fixed.
 * What outlasts the layout, such as the wrapped lines and the chips' places, goes into the
 * CPostedRow.
 */
#include "client/view/posted_row_layout.h"

#include "client/base/preferences.h"
#include "client/base/reply_count.h"
#include "client/base/resources.h"
#include "client/view/message_list.h"
#include "client/view/row_text.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/user.h"
#include "platform/core/string_table.h"

#include <algorithm>

namespace {

constexpr int kVersionText = 23;
const CStringTable kStrings{{kVersionText, "version %u"}};

/// What the first line leaves free at the right, and what the further lines do.
constexpr int kFirstLineMargin = 15;
constexpr int kWrapMargin = 5;
constexpr int kMarkerGap = 3;
constexpr int kMarkerRoom = 10;
/// From the line on which the text stands to the marker's top.
constexpr int kMarkerRise = 10;

/// From the frame to the first chip.
constexpr int kChipIndent = 17;
// The text starts 20 pixels in, so this leaves 4 after it, or 7 in a chip that has moved to a new
// line.
constexpr int kChipPadding = 24;
constexpr int kWrappedChipPadding = 27;
constexpr CPoint kChipIconAt{4, 3};
constexpr CPoint kChipTextAt{20, 3};
constexpr int kBelowChips = 2;

/// Around the text of a version or a lock owner, and from their icon to that text.
constexpr int kRightPartPadding = 26;
constexpr int kRightPartTextIndent = 18;
constexpr int kLockOwnerGap = 8;

constexpr int kConnectorX = 7;
constexpr int kConnectorStub = 2;
constexpr int kConnectorBelowIcon = 12;

COLORREF ToColor(ItemColor color)
{
    switch (color) {
    case ItemColor::New:
        return GetPreferences().newColor;
    case ItemColor::Grey:
        return GetSysColor(COLOR_GRAYTEXT);
    case ItemColor::Black:
        return kBlack;
    case ItemColor::Text:
        break;
    }
    return GetPreferences().textColor;
}

std::string GetRowName(const CUser& user)
{
    return user.GetName().Format(NameStyle::InitialAndLast);
}

} // namespace

bool ContinuesChain(const CItem& item)
{
    const CItem* const parent = item.GetParentItem();
    return parent && parent->GetType() == ItemType::Message && parent->GetDepth() == item.GetDepth();
}

// All measuring is done when this returns, whatever the flags, so GetBottom can be used without a
// call of Draw. The base class comes first because m_fonts and GetLineFrame already serve the
// other initializers.
CPostedRowLayout::CPostedRowLayout(CMessageList& view, const CPostedItem& item, CPoint origin, RowFlags flags,
                                   CPostedRow& row)
    : CRowCanvas(view, item, origin, flags), m_item(item), m_document(dynamic_cast<const CFileDocument*>(&item)),
      m_row(row), m_title(item.GetTitleText()), m_body(item.GetBodyText()), m_frame(GetLineFrame()),
      m_textLeft(origin.x + kTextIndent), m_textBottom(origin.y + m_fonts.GetRowHeight() - m_fonts.GetTextOffset())
{
    if (row.highlightedLength != m_body.size()) {
        row.highlights = view.GetHighlightRanges(m_body);
        row.highlightedLength = m_body.size();
    }
    LayOutHeading();
    // The right part goes first, since its width is taken from the room for the body's first line.
    LayOutBody(m_document ? LayOutRightPart(*m_document) : 0);
    LayOutChips();
    // Comes last, because both the body and the chips can still move the right edge.
    row.SetRight(m_frame.right);
}

CItemFonts::Slot CPostedRowLayout::GetTitleFont() const
{
    return m_item.BoldTitle() ? CItemFonts::kBold : CItemFonts::kNormal;
}

void CPostedRowLayout::LayOutHeading()
{
    m_prefixX = m_textLeft;
    if (!m_title.empty()) {
        // The blank is measured in the title's font and counts as part of m_titleWidth, so the
        // reply count can be drawn right behind it. With m_textLeft at 40, a title of 100 and a
        // count of 25, each with its blank, the author's prefix starts at 165.
        m_titleWidth = MeasureText(m_title + ' ', GetTitleFont());
        if (m_item.GetChildCount() && m_item.ShowsReplyCount())
            m_replyCount = ReplyCountText(*m_item.GetChildCount());
        m_prefixX += m_titleWidth + (m_replyCount.empty() ? 0 : MeasureText(m_replyCount + ' '));
    }
    if (const UserRef author = m_item.GetShownAuthor())
        m_authorPrefix = m_item.FormatUserPrefix(GetRowName(*author));
    m_bodyX = m_prefixX + MeasureText(m_authorPrefix, CItemFonts::kSecond);
    // Without a shown author this rectangle has no width. For a locked document, LayOutRightPart
    // moves it to the lock owner's name.
    m_row.authorRect = {m_prefixX, m_origin.y, m_bodyX, m_textBottom};
}

/// Gives its width.
int CPostedRowLayout::LayOutRightPart(const CFileDocument& document)
{
    // The pattern is measured, not the number, so that the versions of all documents line up.
    m_versionX = m_area.cx - MeasureText(LoadString(kVersionText)) - kRightPartPadding;
    // Taken while m_frame is still one line high, so the button stays on the first line however
    // far the body wraps.
    m_row.button = {m_versionX - 2, m_frame.top, m_frame.right - 2, m_frame.bottom};
    if (!document.IsLocked())
        return m_area.cx - m_versionX;

    m_lockOwnerX =
        m_versionX - MeasureText(GetRowName(*document.GetLockOwner()), CItemFonts::kSecond) - kRightPartPadding;
    // This is exactly the width of the owner's name. With m_versionX at 514 and a name of 70,
    // m_lockOwnerX is 514 - 70 - 26 = 418, and the rectangle runs from 436 to 506. In an area 600
    // wide the whole part then takes 182.
    m_row.authorRect.left = m_lockOwnerX + kRightPartTextIndent;
    m_row.authorRect.right = m_versionX - kLockOwnerGap;
    return m_area.cx - m_lockOwnerX;
}

void CPostedRowLayout::LayOutBody(int rightPartWidth)
{
    // In an area of 600, with no right part and the body at 170, the room is 415. When there is
    // none, the first line takes nothing of the body.
    if (const int room = m_area.cx - rightPartWidth - m_bodyX - kFirstLineMargin; room > 0 && !m_body.empty())
        m_firstLine = FitTextToWidth(m_body, room, m_fonts.GetMetrics());
    int textRight = m_bodyX + m_firstLine.widthUsed;

    // The record may come from an earlier layout, whose marker would otherwise still be drawn.
    m_row.moreMarker.reset();
    if (!m_item.IsComplete() || m_firstLine.count < std::ssize(m_body) || m_item.HasAttachments()) {
        m_row.moreMarker = {textRight + kMarkerGap, m_textBottom};
        m_isInFull = IsPrinting() || m_view.IsMarkedInView(m_item);
        textRight = m_isInFull ? m_area.cx - kWrapMargin : textRight + kMarkerRoom;
    }
    if (m_isInFull) {
        WrapBody();
        // Counts from the line on which the first text stands: at 16, with three further lines of
        // 14, the text ends at 58. The maximum below keeps the frame of one line when there is
        // nothing to wrap.
        const int textEnd = m_textBottom + static_cast<int>(m_row.lines.size()) * m_fonts.GetFontHeight();
        m_frame.bottom = std::max(m_frame.bottom, textEnd);
    }
    // A document keeps the whole width, since its version stands at the right. Other frames shrink
    // to their text: one that ends at 300 and has a folded marker gives 300 + 10 + 4 = 314. Shown
    // in full in an area of 600, it is 600 - 5 + 4 = 599, the whole width again.
    if (!m_document)
        m_frame.right = textRight + kTextMargin;
}

void CPostedRowLayout::WrapBody()
{
    // The end of a summary's text is no place to break a line.
    const bool hasBody = m_item.IsComplete() || m_item.HasFetchFailed();
    // A start and a length: when the first line took 60 of 200 bytes, this is {60, 140}, or {60,
    // 0} without a body.
    const TextRange rest{m_firstLine.count, hasBody ? static_cast<int>(m_body.size()) - m_firstLine.count : 0};
    // The key of the stored lines. A new width, another font or a different split after the first
    // line makes them wrap again.
    const CPostedRow::Wrapping wrapping{rest, m_area.cx - kWrapMargin - m_textLeft, m_fonts.GetFont()};
    if (m_row.wrapping == wrapping)
        return;
    m_row.wrapping = wrapping;
    // The text is passed from its beginning although wrapping starts further on, so that the
    // ranges count from the start of m_body, as DrawBody needs them.
    m_row.lines =
        WrapText(std::string_view(m_body).substr(0, rest.GetEnd()), rest.start, wrapping.width, m_fonts.GetMetrics());
}

void CPostedRowLayout::LayOutChips()
{
    const int lineStart = m_frame.left + kChipIndent;
    const int lineHeight = m_fonts.GetAttachmentLineHeight();
    m_row.attachmentTop = m_frame.bottom;
    m_row.chips.clear();
    if (!m_item.HasAttachments())
        return;

    CPoint next{lineStart, m_frame.bottom};
    // The number of chips so far is the index of the next attachment. Chips and attachments thus
    // share their indexes, on which DrawAttachmentChips relies, and a null attachment ends the
    // loop.
    while (const CAttachment* attachment =
               m_item.HasAttachments() ? m_item.GetAttachment(m_row.chips.size()) : nullptr) {
        const int width = MeasureText(attachment->GetChipText());
        CRect chip(next, {width + kChipPadding, lineHeight});
        // With lines that start at 30 in an area of 300, chips of 124 stand at 30 and 154. A third
        // would end at 402 and moves down to 30. A chip that is too wide for any line stays at the
        // line's start, as moving it would only leave an empty line above.
        if (chip.right >= m_area.cx && chip.left != lineStart)
            chip = {{lineStart, chip.bottom}, {width + kWrappedChipPadding, lineHeight}};
        m_row.chips.push_back(chip);
        next = {chip.right, chip.top};
        // Clicks reach a row only within its frame.
        m_frame.right = std::max(m_frame.right, std::min(chip.right, m_area.cx - 1));
        m_frame.bottom = chip.bottom + kBelowChips;
    }
}

bool CPostedRowLayout::HasSelectedChip() const
{
    // The selected chip is known to the view, not to the row, so the current item has to be this
    // one as well.
    return m_view.GetSelectedChip() && m_view.GetCurrentItem() == &m_item;
}

void CPostedRowLayout::Draw()
{
    // A pass that only measures ends here. The rectangle starts at 0 and not at the row's indent,
    // because the jewel stands at the left edge of the window.
    if (IsMeasuring() || !m_dc.RectVisible({0, m_origin.y, m_area.cx, GetBottom()}))
        return;
    EraseRowFrame(m_frame);
    DrawHeading();
    DrawBody();
    DrawAttachmentChips();
    DrawJewel(m_item);
    DrawIcon(m_item.GetIcon(*m_view.GetVosk()), {m_origin.x, GetIconTop()});
    // A selected chip or button gets the frame instead, in its own drawing method.
    if (!HasSelectedChip() && !m_row.isButtonSelected)
        DrawRowFrame(m_frame);
    if (m_document)
        DrawRightPart(*m_document);
    // Comes after the frames, because its lines cross them.
    DrawConnector();
}

void CPostedRowLayout::DrawHeading()
{
    if (!m_title.empty()) {
        if (const MarkBrush brush = m_item.GetMarkBrush(); brush != MarkBrush::None) {
            const CRect behind(m_textLeft - 1, m_frame.top + 1, m_textLeft + m_titleWidth - 2,
                               m_frame.top + m_fonts.GetRowHeight() + 1);
            m_dc.FillRect(behind, brush == MarkBrush::Fyi ? GetItemStyles().fyiBrush : GetItemStyles().markBrush);
        }
        const bool isNew = m_item.HasNewItems() || m_item.IsNew();
        m_dc.SetTextColor(ToColor(m_item.GetTextColorOverride().value_or(isNew ? ItemColor::New : ItemColor::Text)));
        SelectFont(GetTitleFont());
        // Tab stops count from the title's left edge, so that a title with tabs takes the measured
        // width at any indent.
        m_dc.TabbedTextOut(m_textLeft, m_textBottom, m_title, {}, m_textLeft);
        SelectFont(CItemFonts::kNormal);
        m_dc.TextOut(m_textLeft + m_titleWidth, m_textBottom, m_replyCount);
    }
    m_dc.SetTextColor(GetPreferences().nameColor);
    SelectFont(CItemFonts::kSecond);
    m_dc.TextOut(m_prefixX, m_textBottom, m_authorPrefix);
}

void CPostedRowLayout::DrawBody()
{
    m_dc.SetTextColor(ToColor(m_item.GetTextColor()));
    SelectFont(CItemFonts::kNormal);
    DrawHighlightedText(m_dc, {m_bodyX, m_textBottom}, m_body, {0, m_firstLine.count}, m_row.highlights);
    if (m_row.moreMarker && !IsPrinting()) {
        const CRect place(*m_row.moreMarker - CPoint{0, kMarkerRise}, CPostedRow::kMarkerSize);
        CResources::Get()
            .GetBitmap(m_isInFull ? IDB_MORE_FULL : IDB_MORE_FOLDED)
            .Draw(m_dc, place, &m_view.GetMemoryDC());
    }
    if (!m_isInFull)
        return;

    int bottom = m_textBottom;
    for (const TextRange& line : m_row.lines) {
        // Here `bottom` still belongs to the line before, so once it is below the area no further
        // line can show. Lines above the area are counted but not drawn.
        if (bottom > m_area.cy)
            break;
        bottom += m_fonts.GetFontHeight();
        if (bottom > 0)
            DrawHighlightedText(m_dc, {m_textLeft, bottom}, m_body, line, m_row.highlights);
    }
}

// Selects neither font nor text color, and so depends on those that DrawBody has set.
void CPostedRowLayout::DrawAttachmentChips()
{
    const int textHeight = m_fonts.GetFontHeight() + m_fonts.GetTextOffset();
    for (size_t index = 0; index < m_row.chips.size(); ++index) {
        const CRect& chip = m_row.chips[index];
        const CAttachment* const attachment = m_item.GetAttachment(index);
        DrawIcon(ItemIcons::kFile, chip.TopLeft() + kChipIconAt + CPoint{0, m_fonts.GetIconOffset()});
        m_dc.TextOut(chip.left + kChipTextAt.x, chip.top + kChipTextAt.y + textHeight, attachment->GetChipText());
        // The frame is drawn inside the chip, since the next chip starts where this one ends.
        if (attachment == m_view.GetSelectedChip())
            DrawRowFrame(chip.Inflated(-1, -2));
    }
}

void CPostedRowLayout::DrawRightPart(const CFileDocument& document)
{
    DrawIcon(ItemIcons::kFile, {m_versionX, GetIconTop()});
    m_dc.SetTextColor(GetPreferences().textColor);
    m_dc.TextOut(m_versionX + kRightPartTextIndent, m_textBottom, FormatString(kVersionText, document.GetVersion()));
    if (m_row.isButtonSelected)
        DrawRowFrame(*m_row.button);
    if (!document.IsLocked())
        return;

    DrawIcon(ItemIcons::kLockOwner, {m_lockOwnerX, GetIconTop()});
    m_dc.SetTextColor(GetPreferences().nameColor);
    SelectFont(CItemFonts::kSecond);
    m_dc.TextOut(m_row.authorRect.left, m_textBottom, GetRowName(*document.GetLockOwner()));
}

// Rows join up in pieces: a message with replies draws from 12 pixels below its icon's top through
// the gap to the next row, and a reply in the same column carries the line on from its frame to
// its own icon.
void CPostedRowLayout::DrawConnector()
{
    const int x = m_origin.x + kConnectorX;
    const int iconTop = m_frame.top + m_fonts.GetIconOffset();
    const auto drawLine = [&](int top) {
        m_dc.MoveTo(x, top);
        m_dc.LineTo(x, GetBottom());
    };

    if (!m_item.IsMessage()) {
        // The view's line to the children crosses the frame, which may just have been taken away.
        if (m_flags.Has(RowState::Expanded) && m_item.IsDiscussionTop())
            drawLine(m_frame.bottom);
        return;
    }
    if (ContinuesChain(m_item) && !m_flags.Has(RowState::Printing)) {
        m_dc.MoveTo(x, m_frame.top);
        m_dc.LineTo(x, iconTop + kConnectorStub);
    }
    if (!m_flags.HasAny({RowState::Collapsed, RowState::PrintingSelection}) && !m_item.GetFirstChild().IsNull())
        drawLine(iconTop + kConnectorBelowIcon);
}
