#pragma once

#include "client/view/section_tile.h"

/// The rows and columns in which the tiles of one level stand.
class CTileGrid {
public:
    static constexpr int kTop = 74;

    /// For `count` tiles in a window of that client size, the widest of their names taking `nameWidth`.
    CTileGrid(const TileForm& form, CSize window, int count, int nameWidth);

    int GetTileWidth() const { return m_tileWidth; }
    /// Whether the tiles are narrower than their names ask, so that something is left of the outline.
    bool IsSqueezed() const { return m_squeezed; }
    CPoint GetPlace(int index) const;
    /// Down to where the outline starts. Needs at least one tile.
    int GetAreaHeight() const;

private:
    int GetRowStep() const;
    void Squeeze(CSize window);

    const TileForm& m_form;
    int m_count;
    int m_columns;
    int m_tileWidth;
    bool m_squeezed = false;
};
