/*
 * Keeps and draws a row of overlapping section tiles, from the outermost section down to the
 * present one, with at most one more tile at the right end. SetPath, GoDown and GoUp change the
 * row; entering the personal level swaps the end tile for a way back. New tiles stand at the
 * origin until LayOut places them, so it must run after a change and before Draw or HitTest.
 */
#include "client/view/level_strip.h"

#include "client/vosk/model/section.h"

#include <algorithm>

namespace {

constexpr CPoint kFirstPlace{6, 6};
constexpr int kEndTileTop = 5;
constexpr int kRightMargin = 7;
/// How far a level reaches over the one above it.
constexpr int kOverlap = 15;
constexpr int kGreatestStep = 14;
/// From the top of the first level to that of the last.
constexpr int kGreatestDescent = 28;
constexpr int kLevelTrimWidth = 58;
constexpr int kPersonalTrimWidth = 53;

std::unique_ptr<CSectionTile> MakeTile(CSection& section, int trimWidth = kLevelTrimWidth)
{
    return std::make_unique<CSectionTile>(section, kSmallForm, CPoint{},
                                          kSmallForm.MeasureName(section.GetName()) + trimWidth);
}

} // namespace

void CLevelStrip::SetPersonalSection(CSection& section)
{
    m_personalTile = MakeTile(section, kPersonalTrimWidth);
}

CSectionTile* CLevelStrip::GetEndTile() const
{
    // Null at the personal level if that was entered from the top level, as there was nothing
    // deeper to return to.
    return m_atPersonalLevel ? m_wayBack.get() : m_personalTile.get();
}

void CLevelStrip::SetPath(CSection& section)
{
    ForgetWayBack();
    m_levels.clear();
    // Walks upwards, so each parent goes in at the front. The first parent that is no section ends
    // the path.
    for (CSection* level = &section; level; level = dynamic_cast<CSection*>(level->GetParent()))
        m_levels.insert(m_levels.begin(), MakeTile(*level));
}

void CLevelStrip::GoDown(CSection& section)
{
    m_levels.push_back(MakeTile(section));
}

bool CLevelStrip::GoUp(const CSectionTile& level)
{
    if (m_levels.back().get() == &level)
        return false;
    // The tile must be one of m_levels, or the loop would run past an empty vector.
    while (m_levels.back().get() != &level)
        m_levels.pop_back();
    ForgetWayBack();
    return true;
}

void CLevelStrip::EnterPersonalLevel()
{
    m_atPersonalLevel = true;
    if (m_levels.size() > 1) {
        // Only the deepest tile is kept; resize then drops its emptied slot and the tiles between
        // it and the first.
        m_wayBack = std::move(m_levels.back());
        m_levels.resize(1);
    }
    GoDown(*m_personalTile->GetSection());
}

void CLevelStrip::ReturnFromPersonalLevel()
{
    // Read before SetPath, which destroys the way-back tile.
    const CNodeRef section = m_wayBack->GetSection();
    SetPath(*section.As<CSection>());
}

void CLevelStrip::ForgetWayBack()
{
    m_atPersonalLevel = false;
    m_wayBack.reset();
}

void CLevelStrip::LayOut(int width)
{
    if (CSectionTile* end = GetEndTile())
        end->MoveTo({width - kRightMargin - end->GetRect().Width() + 1, kEndTileTop});

    const int descents = static_cast<int>(m_levels.size()) - 1;
    // One or two descents step 14 pixels each; four step 28 / 4 = 7, so the whole descent never
    // exceeds 28.
    const int step = std::min(kGreatestStep, kGreatestDescent / std::max(descents, 1));
    CPoint place = kFirstPlace;
    for (const auto& level : m_levels) {
        level->MoveTo(place);
        place = {level->GetRect().right - kOverlap, place.y + step};
    }
    if (descents < 1)
        return;

    const CRect last = m_levels.back()->GetRect();
    const int overflow = last.right - 1 - (width - kRightMargin);
    // The first tile stays and the left edges of the others are scaled. With last.left 200 and an
    // overflow of 50, the last tile goes to 150 and one at 100 goes to 75.
    for (size_t i = 1; overflow > 0 && i < m_levels.size(); ++i) {
        const CRect& rect = m_levels[i]->GetRect();
        m_levels[i]->MoveTo({static_cast<int>(int64_t{rect.left} * (last.left - overflow) / last.left), rect.top});
    }
}

void CLevelStrip::Draw(CDC& dc, const CSectionTile* pressed) const
{
    for (const auto& level : m_levels)
        level->Draw(dc, level.get() == pressed);
    if (const CSectionTile* end = GetEndTile())
        end->Draw(dc, end == pressed);
}

TileHit CLevelStrip::HitTest(CPoint point) const
{
    CSectionTile* deeper = nullptr;
    // Deepest first, since later tiles are drawn over the ones before.
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level) {
        if ((*level)->GetRect().PtInRect(point))
            return {level->get(), deeper};
        deeper = level->get();
    }
    CSectionTile* end = GetEndTile();
    return {end && end->GetRect().PtInRect(point) ? end : nullptr, nullptr};
}

CSectionTile* CLevelStrip::FindTile(const CSection& section) const
{
    if (CSectionTile* level = FindSectionTile(m_levels, section))
        return level;
    CSectionTile* end = GetEndTile();
    return end && end->GetSection() == &section ? end : nullptr;
}
