/*
 * Paints list rows as a picture followed by text, using two copies of the picture coloured in
 * advance for the normal and the selected background. The derived class supplies the text and
 * passes the row height and extent on to its control.
 */
#include "toolkit/misc/bmp_list_box.h"

#include "platform/core/diagnostics.h"
#include "platform/window/owner_draw.h"
#include "toolkit/misc/toolkit_rsrc.h"

#include <algorithm>

namespace {

constexpr int kIndent = 2;
constexpr size_t kMaxShownCharacters = 40;

} // namespace

CBmpListItems::CBmpListItems(uint16_t bitmapId)
{
    VT_ASSERT(m_normal.Load(bitmapId, COLOR_WINDOW) && m_selected.Load(bitmapId, COLOR_HIGHLIGHT));
    // Only the field is set, because the derived class's SetRowHeight cannot be reached from a
    // base constructor; SetItemSize tells the control.
    m_itemHeight = m_normal.GetSize().cy;
}

void CBmpListItems::SetItemSize(int width, int height)
{
    if (width != 0)
        SetRowExtent(width + kIndent);
    m_itemHeight = height != 0 ? height : m_normal.GetSize().cy;
    SetRowHeight(m_itemHeight);
}

void CBmpListItems::DrawItem(const DRAWITEMSTRUCT& item) const
{
    CDC& dc = *item.dc;
    const CRect& row = item.rcItem;
    // DrawFocusRect inverts pixels, so a second call removes the rectangle and the row need not be
    // repainted.
    if (item.itemAction == ODA_FOCUS)
        return dc.DrawFocusRect(row);

    const bool selected = item.itemState & ODS_SELECTED;
    const CSysColorBitmap& bitmap = selected ? m_selected : m_normal;
    dc.FillSolidRect(row, GetSysColor(bitmap.GetColorIndex()));
    const CRect picture = CRect(row.TopLeft() + CPoint{kIndent, 0}, bitmap.GetSize());
    // The source size follows the destination, so a picture too tall for its row is cut off, not
    // squeezed: a row of 12 pixels shows the top 12 lines of a 16-pixel picture.
    bitmap.Draw(dc, {picture.left, picture.top, picture.right, std::min(picture.bottom, row.bottom)});

    dc.SelectObject(GetItemFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.DrawText(GetRowText(item.itemID).substr(0, kMaxShownCharacters),
                CRect(picture.right, row.top, row.right, row.bottom),
                DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
}

void CBmpListItems::MeasureItem(MEASUREITEMSTRUCT& item) const
{
    item.itemHeight = m_itemHeight;
}

CFont CBmpListItems::GetItemFont() const
{
    return CToolkitRsrc::Get().GetFont();
}
