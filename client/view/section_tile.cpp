/*
 * Measures and paints the raised buttons that stand for sections, in a small form with one-line
 * names and a large form whose names may wrap. A TileForm supplies the font and the width that a
 * name needs; CutName then shortens a small tile's name to the room there is. Draw paints the face
 * first, then marks, icon and name, and sets the font and background mode that the name helpers
 * count on.
 */
#include "client/view/section_tile.h"

#include "client/base/preferences.h"
#include "client/base/resources.h"
#include "client/vosk/model/section.h"

#include <algorithm>

namespace {

constexpr int kInset = 3;
constexpr int kSmallNameLeft = 32;
constexpr int kLargeNameLeft = 42;
constexpr CSize kMarkSize{5, 5};
constexpr COLORREF kNewBelowColor = RGB(0, 0, 255);
constexpr std::string_view kEllipsis = "...";

/// With none but these, the user can only look at the tile.
constexpr uint16_t kOnlookerRights = 0x0301;

void DrawFrame(CDC& dc, const CRect& rect, const CPen& topLeft, const CPen& bottomRight)
{
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    dc.SelectObject(topLeft);
    // LineTo leaves out its end point. For a rectangle from 0,0 to 10,10 the first pen covers the
    // left edge from 8 up and the top edge up to 8; the second takes the right edge from 0 and the
    // bottom row from 9 back to 0, and so gets both corners there.
    dc.MoveTo(rect.left, bottom - 1);
    dc.LineTo(rect.left, rect.top);
    dc.LineTo(right, rect.top);
    dc.SelectObject(bottomRight);
    dc.LineTo(right, bottom);
    dc.LineTo(rect.left - 1, bottom);
}

void DrawMarks(CDC& dc, const CSection& section, const CRect& face)
{
    const CResources& resources = CResources::Get();
    const int x = face.right - kInset - kMarkSize.cx;
    // A user who may not read the section is not shown that it has new items.
    if (section.GetRights().Has(SectionRight::Read) && section.HasNewItems())
        resources.GetBitmap(IDB_TILE_JEWEL).Draw(dc, CRect({x, face.top + kInset}, kMarkSize));

    if (!section.HasSubsections())
        return;
    const bool hasNew = section.HasNewInSubsections();
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.SetTextColor(hasNew ? kNewBelowColor : kGray);
    const CRect mark({x, face.bottom - kInset - kMarkSize.cy}, kMarkSize);
    // The bitmap holds two marks, one above the other: offset 0 for new items further down, 5 for
    // none.
    resources.GetBitmap(IDB_SUBSECTIONS).Draw(dc, mark, nullptr, {0, hasNew ? 0 : kMarkSize.cy});
}

void DrawLargeName(CDC& dc, const CSection& section, const CRect& face)
{
    constexpr unsigned kFormat = DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP;
    // The box starts without height, and DT_CALCRECT stretches it to fit the wrapped name.
    CRect box(face.left + kLargeNameLeft, face.top + kInset, face.right - 7, face.top + kInset);
    dc.DrawText(section.GetName(), box, kFormat | DT_CALCRECT);
    // Centres the name on the icon: in a cell 32 high, a text of 26 moves down by 3, and one of 38
    // moves up by 3.
    box.OffsetRect(0, (CIconManager::GetCellSize(IconSize::Large) - box.Height()) / 2);

    if (section.GetTrackLevel() != TrackLevel::None)
        dc.FillRect(box, GetItemStyles().markBrush);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(section.GetName(), box, kFormat);
}

} // namespace

const CFont& TileForm::GetFont() const
{
    return IsLarge() ? CResources::Get().GetLargeBoldFont() : CResources::Get().GetBoldFont();
}

int TileForm::MeasureName(std::string_view name) const
{
    CScreenDC dc;
    dc.SelectObject(GetFont());
    const int whole = dc.GetTextExtent(name).cx;
    if (!IsLarge())
        return whole;

    int narrowest = whole;
    // Tries a break at each blank and keeps the one whose longer line is shortest. With a whole
    // width of 100, a first line of 30 and a blank of 5, the second line is 65, so 65 is needed.
    // The search starts at 1 so that a leading blank does not make an empty first line. A name
    // without blanks needs its whole width.
    for (size_t blank = name.find(' ', 1); blank != std::string_view::npos; blank = name.find(' ', blank + 1)) {
        const int firstLine = dc.GetTextExtent(name.substr(0, blank)).cx;
        const int secondLine = whole - firstLine - CResources::Get().GetLargeBoldBlankWidth();
        narrowest = std::min(narrowest, std::max(firstLine, secondLine));
    }
    return narrowest;
}

// The form is kept by reference and must outlive the tile, as the two shared constants do.
CSectionTile::CSectionTile(CSection& section, const TileForm& form, CPoint place, int width)
    : m_section(&section), m_form(form), m_rect(place, {width, form.height})
{
}

CSection* CSectionTile::GetSection() const
{
    return m_section.As<CSection>();
}

void CSectionTile::MoveTo(CPoint place)
{
    m_rect = CRect(place, m_rect.Size());
}

// Needs a section that is still there. A small tile 120 wide leaves 79 for the name; if the
// ellipsis takes 9, the name is cut from its end until it fits into 70.
void CSectionTile::CutName()
{
    const std::string_view name = GetSection()->GetName();
    const int available = m_rect.Width() - 1 - m_form.trimWidth;
    if (m_form.IsLarge() || m_form.MeasureName(name) <= available)
        return;

    const int besideEllipsis = available - m_form.MeasureName(kEllipsis);
    m_cutLength = name.size();
    // Stops at one character, since a length of 0 stands for the whole name.
    while (m_cutLength > 1 && m_form.MeasureName(name.substr(0, m_cutLength)) > besideEllipsis)
        --m_cutLength;
}

std::string CSectionTile::GetShownName() const
{
    const std::string& name = GetSection()->GetName();
    return m_cutLength == 0 ? name : name.substr(0, m_cutLength).append(kEllipsis);
}

CRect CSectionTile::GetHighlightRect() const
{
    // Lies one pixel outside the tile on each side, so drawing the tile again does not cover it.
    return m_rect.Inflated(1, 1);
}

void CSectionTile::Draw(CDC& dc, bool pressed) const
{
    const CSection* section = GetSection();
    if (!section || !dc.RectVisible(m_rect))
        return;

    const CPen& light = CResources::Get().GetButtonHighlightPen();
    const CPen& shadow = CResources::Get().GetButtonShadowPen();
    dc.FillSolidRect(m_rect, GetSysColor(COLOR_BTNFACE));
    DrawFrame(dc, m_rect, pressed ? shadow : light, pressed ? light : shadow);

    // The contents shift by a pixel when pressed, while the frame stays in place with its two pens
    // exchanged.
    const CRect face = pressed ? m_rect + CPoint{1, 1} : m_rect;
    DrawMarks(dc, *section, face);
    CIconManager::Get().Draw(dc, face.left + kInset, face.top + kInset, section->GetIconIndex(), m_form.iconSize);

    dc.SelectObject(m_form.GetFont());
    // The mark brush is painted before the name and has to show through behind it.
    dc.SetBkMode(TRANSPARENT);
    if (m_form.IsLarge())
        DrawLargeName(dc, *section, face);
    else
        DrawSmallName(dc, *section, face);
}

void CSectionTile::DrawSmallName(CDC& dc, const CSection& section, const CRect& face) const
{
    const std::string name = GetShownName();
    const CSize size = dc.GetTextExtent(name);
    const CRect box({face.left + kSmallNameLeft, face.top + (face.Height() - 1 - size.cy) / 2}, size);
    if (section.GetTrackLevel() != TrackLevel::None)
        dc.FillRect(box.Inflated(1, 1), GetItemStyles().markBrush);

    // Grey if no right is left beyond the onlooker's: 0x0001 leaves nothing, 0x0005 leaves 0x0004
    // and gives the normal colour. A user without any rights gets grey too.
    const bool isOnlooker = (section.GetRights().GetBits() & ~kOnlookerRights) == 0;
    dc.SetTextColor(isOnlooker ? kGray : GetSysColor(COLOR_BTNTEXT));
    dc.TextOut(box.left, box.top, name);
}

CSectionTile* FindSectionTile(const SectionTiles& tiles, const CSection& section)
{
    // Compares addresses, so a tile whose section has gone yields null and cannot match.
    const auto found = std::ranges::find(tiles, &section, &CSectionTile::GetSection);
    return found != tiles.end() ? found->get() : nullptr;
}

bool TileHit::Contains(CPoint point) const
{
    // Where the deeper tile covers this one, the point belongs to the deeper one. Both references
    // are weak: without a tile nothing is hit, and without an overlap the rectangle alone decides.
    return tile && tile->GetRect().PtInRect(point) && !(overlap && overlap->GetRect().PtInRect(point));
}
