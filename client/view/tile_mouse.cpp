/*
 * Turns mouse input on the tile window into presses, clicks, item drags, context menus and drops.
 * A left press lives in m_press from button down until EndPress. Moving out of its drag rectangle
 * starts an item drag, while releasing over the same hit is a click and may change the level.
 * Dragging over the window keeps the last hit and its effect, and the drop takes its section from
 * that hit.
 */
#include "client/view/item_drag.h"
#include "client/view/message_list.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/vosk.h"

namespace {

constexpr int kTileDragDistance = 16;

} // namespace

TileHit CTileWnd::HitTest(CPoint point) const
{
    if (IsDead())
        return {};
    for (const auto& tile : m_tiles) {
        if (tile->GetRect().PtInRect(point))
            return {tile.get(), nullptr};
    }
    return m_strip.HitTest(point);
}

void CTileWnd::OnLButtonDown(UINT, CPoint point)
{
    EndPress();
    const TileHit hit = HitTest(point);
    if (m_busyCount > 0 || !hit.tile)
        return;

    // The drag rectangle reaches 16 pixels to each side: a press at (100, 50) gives 84 to 116
    // across and 34 to 66 down. PtInRect leaves out the right and bottom edges, so x = 115 is
    // still a press and x = 116 starts a drag.
    m_press = Press{hit, CRect(point, {}).Inflated(kTileDragDistance, kTileDragDistance)};
    SetLooksPressed(true);
    SetCapture();
}

void CTileWnd::SetLooksPressed(bool pressed)
{
    if (std::exchange(m_press->looksPressed, pressed) != pressed && m_press->hit.tile)
        RedrawNow(m_press->hit.tile->GetRect());
}

void CTileWnd::EndPress()
{
    if (!m_press)
        return;
    // Must come before the reset, because SetLooksPressed reads m_press.
    SetLooksPressed(false);
    m_press.reset();
    if (GetCapture() == this)
        ReleaseCapture();
}

void CTileWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_press)
        return;
    if (m_press->dragRect.PtInRect(point))
        return SetLooksPressed(m_press->hit.Contains(point));

    // Copied because EndPress empties m_press, while the drag still needs the tile and the
    // rectangle.
    const Press press = *m_press;
    EndPress();
    if (press.hit.tile && !IsDead())
        DragItem(*this, *m_vosk, *press.hit.tile->GetSection(), ClientToScreen(press.dragRect));
}

void CTileWnd::OnLButtonUp(UINT, CPoint point)
{
    CSectionTile* clicked = m_press && m_press->hit.Contains(point) ? m_press->hit.tile.Get() : nullptr;
    EndPress();
    if (clicked && !IsDead())
        OnTileClicked(*clicked);
}

void CTileWnd::OnCancelMode()
{
    EndPress();
    CParticipantWnd::OnCancelMode();
}

void CTileWnd::OnTileClicked(CSectionTile& tile)
{
    if (&tile == m_strip.GetPersonalTile())
        GoToPersonalLevel();
    else if (&tile == m_strip.GetEndTile())
        ReturnFromPersonalLevel();
    else if (&tile == FindSectionTile(m_tiles, *tile.GetSection()))
        GoDown(tile);
    else if (m_strip.GoUp(tile))
        ShowLevel();
}

void CTileWnd::OnRButtonDown(UINT, CPoint point)
{
    if (m_press || IsDead() || m_strip.GetLevels().empty())
        return;
    const TileHit hit = HitTest(point);
    ShowContextMenu(hit.tile ? hit : TileHit{m_strip.GetLevels().back().get(), nullptr}, point);
}

DROPEFFECT CTileWnd::OnDragOver(const COleDataObject& data, UINT keyState, CPoint point)
{
    if (m_dropTarget.Contains(point))
        return m_dropEffect;

    m_dropTarget = HitTest(point);
    m_dropEffect =
        m_dropTarget.tile ? GetDropEffect(*m_vosk, data, *m_dropTarget.tile->GetSection(), keyState) : DROPEFFECT_NONE;
    SetHighlight(m_dropEffect != DROPEFFECT_NONE ? m_dropTarget : TileHit{});
    return m_dropEffect;
}

void CTileWnd::OnDragLeave()
{
    m_dropTarget = {};
    SetHighlight({});
}

bool CTileWnd::OnDrop(const COleDataObject& data, DROPEFFECT, CPoint)
{
    // Taken before OnDragLeave, which clears m_dropTarget.
    CSection* const section = m_dropTarget.tile && !IsDead() ? m_dropTarget.tile->GetSection() : nullptr;
    OnDragLeave();
    return section && DropOnItem(*m_outline, *m_vosk, data, *section);
}
