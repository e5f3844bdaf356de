/*
 * Shows one level of sections at a time: the path to it in the strip, its subsections as tiles,
 * and the outline below. Navigation changes the strip first and then calls ShowLevel, which
 * updates m_current, loads and places the tiles and has the outline display the section. Loading
 * may wait for the server, and the window may be destroyed or moved to another level meanwhile.
 * The code therefore holds a WeakRef to itself across such calls and compares the level
 * afterwards.
 */
#include "client/view/tile_wnd.h"

#include "client/view/message_list.h"
#include "client/view/section_map.h"
#include "client/view/tile_grid.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/drawing/window_dc.h"
#include "platform/frames/mdi_child_wnd.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/misc/zoom_rect.h"

namespace {

constexpr uint16_t kBadSubsection = 1080;

const CStringTable kStrings{
    {kBadSubsection, "The server responded improperly to a client request.  Session has been closed. "
                     "[diagnostic: bad subsection]"},
};

constexpr COLORREF kHighlightColor = RGB(0, 255, 255);

} // namespace

CTileWnd::CTileWnd(CVosk& vosk)
    : CParticipantWnd(kLevelStripBottom), m_vosk(&vosk), m_outline(std::make_unique<CMessageList>())
{
    SetClient(*m_outline);
    AddSectionCommands();
    if (CSection* personal = vosk.GetConnection().GetPersonalSection())
        m_strip.SetPersonalSection(*personal);
    vosk.SetTileWindow(this);
}

CTileWnd::~CTileWnd()
{
    // From here on weak references to this window read null, even while the outline is being
    // destroyed below.
    RevokeWeakRefs();
    if (m_vosk)
        m_vosk->SetTileWindow(nullptr);
    // The outline asks for the current section until it has gone.
    m_outline.reset();
}

CTileWnd* CTileWnd::Of(const CVosk& vosk)
{
    return dynamic_cast<CTileWnd*>(vosk.GetTileWindow());
}

bool CTileWnd::PreCreateWindow(CREATESTRUCT& create)
{
    // The second half of a double click is to be lost, or it would go down another level.
    create.className = RegisterWndClassOnce("viewer", CS_DBLCLKS, IDC_ARROW, COLOR_BTNFACE);
    return true;
}

int CTileWnd::OnCreate(const CREATESTRUCT& create)
{
    if (!m_outline->Create(WS_CHILD | WS_VISIBLE, {}, this, kClientOutlineId) ||
        CParticipantWnd::OnCreate(create) == -1)
        return -1;

    m_outline->AttachVosk(*m_vosk);
    Register(*this);
    GoToRootLevel();
    return 0;
}

bool CTileWnd::IsDead() const
{
    // True before the window is created as well as after it is destroyed, so navigation does
    // nothing outside that span.
    return !IsWindow(m_hWnd) || !m_vosk || m_vosk->IsClosing();
}

CSection* CTileWnd::GetCurrentSection() const
{
    return m_current.As<CSection>();
}

void CTileWnd::SelectSection(const CNodeRef& section)
{
    CSection* const selected = section.As<CSection>();
    if (!selected || IsDead())
        return;
    // The Personal section has a level of its own and is not reached by a path. If it is already
    // shown, it is only laid out again.
    if (const CSectionTile* personal = m_strip.GetPersonalTile(); personal && personal->GetSection() == selected)
        return m_strip.IsAtPersonalLevel() ? ShowLevel() : GoToPersonalLevel();

    m_strip.SetPath(*selected);
    ShowLevel();
}

void CTileWnd::GoToFirstSubsection()
{
    if (!m_tiles.empty())
        SelectSection(m_tiles.front()->GetSection());
}

void CTileWnd::GoToParentSection()
{
    if (m_current)
        SelectSection(m_current->GetParent());
}

void CTileWnd::GoToNextSection()
{
    // The Personal level has no next section to go to, and asking the Vosk for a sibling may wait.
    if (!IsDead() && m_current && !m_strip.IsAtPersonalLevel())
        SelectSection(m_vosk->GetNextSibling(CNodeRef(m_current)));
}

void CTileWnd::GoToPrevSection()
{
    if (m_current)
        SelectSection(m_current->GetPrevSibling());
}

void CTileWnd::GoToRootLevel()
{
    if (!IsDead())
        SelectSection(m_vosk->GetFirstSubsection(nullptr));
}

void CTileWnd::GoToPersonalLevel()
{
    if (IsDead() || !m_strip.GetPersonalTile() || m_strip.IsAtPersonalLevel())
        return;
    m_strip.EnterPersonalLevel();
    ShowLevel(m_strip.GetPersonalTile()->GetRect());
}

void CTileWnd::GoBack()
{
    if (IsDead() || m_strip.GetLevels().empty())
        return;
    // Without an end tile there is nowhere to return to, so this goes to the first level of the
    // strip. With one, it acts only at the Personal level.
    if (!m_strip.GetEndTile())
        SelectSection(m_strip.GetLevels().front()->GetSection());
    else if (m_strip.IsAtPersonalLevel())
        ReturnFromPersonalLevel();
}

void CTileWnd::ReturnFromPersonalLevel()
{
    // Copied first, because the strip changes before the zoom is drawn from this place.
    const CRect from = m_strip.GetEndTile()->GetRect();
    m_strip.ReturnFromPersonalLevel();
    ShowLevel(from);
}

void CTileWnd::GoDown(CSectionTile& tile)
{
    m_strip.GoDown(*tile.GetSection());
    // The rectangle is passed by value: ShowLevel clears m_tiles, which destroys the tile that was
    // clicked.
    ShowLevel(tile.GetRect());
}

void CTileWnd::ShowLevel(std::optional<CRect> from)
{
    const int width = GetClientRect().Width();
    // Laid out before the zoom, which ends at the new place of the deepest tile.
    m_strip.LayOut(width);
    const CSectionTile& level = *m_strip.GetLevels().back();
    if (from) {
        CClientDC dc(*this);
        DrawZoomRect(dc, *from, level.GetRect().TopLeft());
        DebugTrace("zoom ended");
    }
    InvalidateRect({0, 0, width, kLevelStripBottom});

    if (!m_strip.IsAtPersonalLevel())
        GetParticipantList().Hide();
    else if (!GetParticipantList().IsShown())
        GetParticipantList().Show(width);

    // When the same section is shown again, the tiles are laid out anew but the outline keeps its
    // contents.
    const bool isOtherSection = m_current != level.GetSection();
    if (isOtherSection) {
        m_current = level.GetSection();
        // Neither is to be seen, or worked on, under the new section's name while its own are waited for.
        m_tiles.clear();
        m_outline->ClearOutline();
    }

    const WeakRef<CTileWnd> self = this;
    // Level changes can nest, since another may begin during the wait. An inner one raises the
    // count from 1 to 2 and brings it back to 1, so the arrow returns only when the outer one
    // reaches 0. While the count is above 0, OnLButtonDown starts no press.
    ++m_busyCount;
    if (LayOutTiles() && isOtherSection)
        m_outline->DisplayItem(GetCurrentSection());
    // The WeakRef is tested before the count, because m_busyCount is gone if the window was
    // destroyed during the wait.
    if (self && --m_busyCount == 0)
        SetCursorIfInside(*this, IDC_ARROW);
}

void CTileWnd::Relayout()
{
    if (auto* map = dynamic_cast<CSectionMapWnd*>(m_vosk ? m_vosk->GetSectionMap() : nullptr))
        map->Refresh();
    Invalidate();
    LayoutClient(GetClientRect().Size());
}

void CTileWnd::RefreshSections()
{
    // Selecting the current section again rebuilds the path in the strip. It may also wait, so
    // Relayout runs only if the window is still there.
    const WeakRef<CTileWnd> self = this;
    SelectSection(CNodeRef(m_current));
    if (self)
        Relayout();
}

void CTileWnd::LayoutClient(CSize size)
{
    m_strip.LayOut(size.cx);
    InvalidateRect({0, 0, size.cx, kLevelStripBottom});
    LayOutTiles();
}

bool CTileWnd::LayOutTiles()
{
    const WeakRef<CTileWnd> self = this;
    // Remembered so that subsections loaded for one level are not placed under another that was
    // chosen during the wait.
    const CNodeRef level = m_current;
    const std::vector<CNodeRef> sections = LoadSubsections();
    if (!self || IsDead())
        return false;
    // Whoever changed the level during the wait has laid that one out.
    if (m_current == level)
        PlaceTiles(sections);
    return true;
}

std::vector<CNodeRef> CTileWnd::LoadSubsections()
{
    std::vector<CNodeRef> sections;
    // An empty list is a normal result here: the Personal level shows the participant list instead
    // of tiles.
    if (IsDead() || !m_current || m_strip.IsAtPersonalLevel())
        return sections;

    CVosk& vosk = *m_vosk;
    // Each step may wait for the server. After the first call the loop uses only locals and no
    // members, as this window may be gone by then.
    for (CNodeRef child = vosk.GetFirstSubsection(GetCurrentSection()); child; child = vosk.GetNextSibling(child)) {
        if (!child.As<CSection>()) {
            vosk.CloseAll(kBadSubsection, CloseReason::SessionLost);
            break;
        }
        sections.push_back(child);
    }
    return sections;
}

void CTileWnd::PlaceTiles(const std::vector<CNodeRef>& sections)
{
    // One width serves the whole grid, so it is taken from the longest name. It stays 0 when there
    // are no sections.
    int nameWidth = 0;
    for (const CNodeRef& section : sections)
        nameWidth = std::max(nameWidth, m_form->MeasureName(section.As<CSection>()->GetName()));

    const CSize size = GetClientRect().Size();
    const int count = static_cast<int>(sections.size());
    const CTileGrid grid(*m_form, size, count, nameWidth);
    m_tiles.clear();
    for (int i = 0; i < count; ++i) {
        CSection& section = *sections[i].As<CSection>();
        // The grid has one width for all tiles. When that is narrower than the names ask, each
        // name is cut to fit.
        m_tiles.push_back(std::make_unique<CSectionTile>(section, *m_form, grid.GetPlace(i), grid.GetTileWidth()));
        if (grid.IsSqueezed())
            m_tiles.back()->CutName();
    }

    // The grid can give a height only for at least one tile. Without tiles the area ends below the
    // participant list, or just under the strip. In the latter case m_areaHeight - 1 equals
    // kLevelStripBottom, so the two lines that Draw makes fall on each other and look like one.
    if (count > 0)
        m_areaHeight = grid.GetAreaHeight();
    else
        m_areaHeight = m_strip.IsAtPersonalLevel() ? GetParticipantList().GetBottom() : kLevelStripBottom + 1;
    InvalidateRect({0, kLevelStripBottom, size.cx, m_areaHeight});
    PlaceClient(size, m_areaHeight);
}

void CTileWnd::OnItemChanged(CItem* item, ItemChanges changes)
{
    if (const auto* section = dynamic_cast<const CSection*>(item)) {
        // A section can stand in the strip, among the tiles or in neither, so both lookups may
        // give null.
        for (const CSectionTile* tile : {m_strip.FindTile(*section), FindSectionTile(m_tiles, *section)}) {
            if (tile)
                InvalidateRect(tile->GetRect());
        }
    }
    m_outline->OnItemChanged(item, changes);
}

void CTileWnd::BringUp()
{
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParent()))
        ShowMDIChild(*frame, *frame->GetMDIFrame());
}

void CTileWnd::PostClose()
{
    if (const CWnd* frame = GetParent())
        frame->PostMessage(WM_CLOSE);
}

bool CTileWnd::IsDiscussionPane(const CWnd& window) const
{
    return &window == m_outline.get();
}

CItemView* CTileWnd::GetLinkedView()
{
    return m_outline.get();
}

void CTileWnd::OnPaint()
{
    CPaintDC dc(*this);
    Draw(dc);
}

void CTileWnd::OnSysColorChange()
{
    Invalidate();
}

void CTileWnd::Draw(CDC& dc) const
{
    dc.SelectObject(GetStockObject(BLACK_PEN));
    for (const int y : {kLevelStripBottom, m_areaHeight - 1}) {
        dc.MoveTo(0, y);
        dc.LineTo(GetClientRect().right, y);
    }
    if (IsDead())
        return;

    // Null when nothing is pressed or the pointer has left the pressed tile, so that no tile is
    // drawn as pressed.
    const CSectionTile* pressed = m_press && m_press->looksPressed ? m_press->hit.tile.Get() : nullptr;
    m_strip.Draw(dc, pressed);
    for (const auto& tile : m_tiles)
        tile->Draw(dc, tile.get() == pressed);
    if (GetParticipantList().IsShown())
        GetParticipantList().PaintLabel(dc);

    if (!m_highlight.tile)
        return;
    // Keeps the highlight frame from painting over the tile that overlaps the target.
    if (m_highlight.overlap)
        dc.ExcludeClipRect(m_highlight.overlap->GetRect());
    dc.FrameRect(m_highlight.tile->GetHighlightRect(), CBrush(kHighlightColor));
}

/// UpdateWindow would also paint the outline, which may wait.
void CTileWnd::RedrawNow(const CRect& rect) const
{
    CClientDC dc(*this);
    dc.IntersectClipRect(rect);
    // Draw does not erase, so the old look must be filled over first. The clip keeps both to this
    // rectangle.
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    Draw(dc);
}

void CTileWnd::SetHighlight(TileHit hit)
{
    // The new highlight is stored before anything is redrawn. The previous tile is then painted
    // without its frame, and the new one with it.
    const TileHit previous = std::exchange(m_highlight, std::move(hit));
    for (const CSectionTile* tile : {previous.tile.Get(), m_highlight.tile.Get()}) {
        if (tile)
            RedrawNow(tile->GetHighlightRect());
    }
}
