/*
 * Gives the row layouts their common ground: the constructor picks the fonts and prepares the
 * view's device context, and the helpers measure text and draw icons, jewels and frames. The row's
 * flags decide whether a jewel or a frame appears and in which color. The selected font is state
 * of the shared context, so code that draws after measuring has to select its own again.
 */
#include "client/view/row_canvas.h"

#include "client/base/preferences.h"
#include "client/base/resources.h"
#include "client/view/message_list.h"
#include "client/view/print_style.h"

namespace {

constexpr int kIconWidth = 15;
constexpr int kFrameOutset = 2;
constexpr int kJewelSize = 11;
constexpr COLORREF kDropTargetColor = RGB(0, 255, 255);

// The values are cell numbers in the jewel bitmap, so their order has to match it: Changed is 2
// and starts 2 * 11 = 22 pixels down.
enum class Jewel { HasNewItems, New, Changed };

// The first state that applies wins, so an item that is both changed and new shows as changed.
std::optional<Jewel> GetJewel(const CItem& item)
{
    if (item.HasNewItems())
        return Jewel::HasNewItems;
    if (item.IsStateChanged())
        return Jewel::Changed;
    return item.IsNew() ? std::optional(Jewel::New) : std::nullopt;
}

// The drop target is tested last: a current row under a drag keeps its own color.
std::optional<COLORREF> GetFrameColor(RowFlags flags)
{
    if (flags.Has(RowState::CurrentFocused))
        return kBlack;
    if (flags.Has(RowState::CurrentUnfocused))
        return kLightGray;
    return flags.Has(RowState::DropTarget) ? std::optional(kDropTargetColor) : std::nullopt;
}

void DrawFrameRect(CDC& dc, const CRect& rect, COLORREF color)
{
    // Polyline does not close a figure, so the first corner is repeated.
    const CPoint corners[] = {
        rect.TopLeft(), {rect.right, rect.top}, rect.BottomRight(), {rect.left, rect.bottom}, rect.TopLeft()};
    const CPen previous = dc.SelectObject(CPen(PS_SOLID, 0, color));
    dc.Polyline(corners);
    dc.SelectObject(previous);
}

} // namespace

const CItemFonts& GetScreenFonts(const CItem& item)
{
    const ItemStyles& styles = GetItemStyles();
    switch (item.GetFonts()) {
    case ItemFontSet::Section:
        return styles.sectionFonts;
    case ItemFontSet::Message:
        return styles.messageFonts;
    case ItemFontSet::Reference:
        return styles.referenceFonts;
    case ItemFontSet::Default:
        break;
    }
    return styles.defaultFonts;
}

// A print style replaces the item's own font set for every kind of row. m_fonts refers to fonts
// kept elsewhere, so these have to outlive the canvas.
CRowCanvas::CRowCanvas(CMessageList& view, const CItem& item, CPoint origin, RowFlags flags)
    : m_view(view), m_dc(view.GetPaintDC()), m_origin(origin), m_flags(flags),
      m_fonts(view.GetPrintStyle() ? view.GetPrintStyle()->GetFonts() : GetScreenFonts(item)),
      m_area(view.GetRowAreaSize())
{
    SelectFont(CItemFonts::kNormal);
    m_dc.SetTextColor(GetPreferences().textColor);
}

CRect CRowCanvas::GetLineFrame() const
{
    // For an origin of (40, 100), an area 600 wide and a row step of 20, the frame runs from (38,
    // 100) to (599, 118).
    return {m_origin.x - kFrameOutset, m_origin.y, m_area.cx - 1, m_origin.y + m_fonts.GetRowStep() - kRowGap};
}

int CRowCanvas::MeasureText(std::string_view text, CItemFonts::Slot slot)
{
    SelectFont(slot);
    return m_dc.GetTabbedTextExtent(text).cx;
}

void CRowCanvas::DrawJewel(const CItem& item)
{
    if (IsPrinting())
        return;
    const CResources& resources = CResources::Get();
    // Centered on the first line: in a row height of 17 the jewel starts 3 pixels down. Without a
    // jewel the place is filled, which removes one drawn earlier.
    const CRect place({0, m_origin.y + (m_fonts.GetRowHeight() - kJewelSize) / 2}, {kJewelSize, kJewelSize});
    if (const std::optional<Jewel> jewel = GetJewel(item))
        resources.GetBitmap(IDB_JEWELS)
            .Draw(m_dc, place, &m_view.GetMemoryDC(), {0, kJewelSize * static_cast<int>(*jewel)});
    else
        m_dc.FillRect(place, resources.GetWindowBrush());
}

void CRowCanvas::DrawIcon(ItemIcon icon, CPoint at)
{
    if (icon.strip == IconStrip::None)
        return;
    // Printing swaps the item strip only. For the others the enum's value is the resource id.
    const CDrawBitmap& strip = icon.strip == IconStrip::Item && m_view.GetPrintStyle()
                                   ? m_view.GetPrintStyle()->GetItemStrip()
                                   : CResources::Get().GetBitmap(static_cast<uint16_t>(icon.strip));
    strip.Draw(m_dc, {at, {kIconWidth, icon.cellHeight}}, &m_view.GetMemoryDC(), {0, icon.cellOffset});
}

void CRowCanvas::EraseRowFrame(const CRect& rect)
{
    if (m_flags.Has(RowState::InPlace))
        DrawFrameRect(m_dc, rect, GetSysColor(COLOR_WINDOW));
}

void CRowCanvas::DrawRowFrame(const CRect& rect)
{
    if (const std::optional<COLORREF> color = GetFrameColor(m_flags))
        DrawFrameRect(m_dc, rect, *color);
}
