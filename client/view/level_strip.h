#pragma once

#include "client/view/section_tile.h"

/// The strip lies above this line.
inline constexpr int kLevelStripBottom = 68;

/// The top of a tile window: a staircase of tiles from a root-level section down to the current one, and at the right
/// end the way to the Personal section or, from there, the way back.
class CLevelStrip {
public:
    /// For a user who has a Personal section.
    void SetPersonalSection(CSection& section);

    const SectionTiles& GetLevels() const { return m_levels; }
    /// Null when there is none.
    CSectionTile* GetEndTile() const;
    /// Null for a user who has none.
    CSectionTile* GetPersonalTile() const { return m_personalTile.get(); }
    bool IsAtPersonalLevel() const { return m_atPersonalLevel; }

    // These leave the tiles for `LayOut` to place.

    /// The section, which is not the Personal one, with all above it.
    void SetPath(CSection& section);
    void GoDown(CSection& section);
    /// False when there is no deeper level.
    bool GoUp(const CSectionTile& level);
    /// Keeps only the first level above it.
    void EnterPersonalLevel();
    /// Needs an end tile, which shows the level to return to.
    void ReturnFromPersonalLevel();

    void LayOut(int width);
    void Draw(CDC& dc, const CSectionTile* pressed) const;
    TileHit HitTest(CPoint point) const;
    CSectionTile* FindTile(const CSection& section) const;

private:
    void ForgetWayBack();

    SectionTiles m_levels;
    std::unique_ptr<CSectionTile> m_personalTile;
    bool m_atPersonalLevel = false;
    /// The level that was shown before the Personal one, unless that was the first.
    std::unique_ptr<CSectionTile> m_wayBack;
};
