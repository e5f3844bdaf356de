#pragma once

#include "client/base/icon_manager.h"
#include "toolkit/outline/node_ref.h"

class CSection;

/// What sets small tiles apart from large ones.
struct TileForm {
    IconSize iconSize;
    int height;
    /// The width that a tile needs besides its name.
    int trimWidth;
    int minimumAreaHeight;

    bool IsLarge() const { return iconSize == IconSize::Large; }
    const CFont& GetFont() const;
    /// The least that the name needs: a large tile can break it into two lines.
    int MeasureName(std::string_view name) const;
};

inline constexpr TileForm kSmallForm{IconSize::Small, 28, 40, 140};
inline constexpr TileForm kLargeForm{IconSize::Large, 38, 50, 160};

/// The raised button that stands for a section, which it keeps in the cache. Its owner replaces it at any layout.
class CSectionTile : public CWeakTarget {
public:
    CSectionTile(CSection& section, const TileForm& form, CPoint place, int width);

    /// Null once the Vosk has gone.
    CSection* GetSection() const;
    const CRect& GetRect() const { return m_rect; }
    void MoveTo(CPoint place);

    /// Has a small tile show no more of the name than fits.
    void CutName();
    std::string GetShownName() const;

    /// Covers whatever was there.
    void Draw(CDC& dc, bool pressed) const;
    /// The frame around a tile at which a command or a drop is aimed.
    CRect GetHighlightRect() const;

private:
    void DrawSmallName(CDC& dc, const CSection& section, const CRect& face) const;

    CNodeRef m_section;
    const TileForm& m_form;
    CRect m_rect;
    /// 0 for the whole name.
    size_t m_cutLength = 0;
};

using SectionTiles = std::vector<std::unique_ptr<CSectionTile>>;

/// Null when none of them shows it.
CSectionTile* FindSectionTile(const SectionTiles& tiles, const CSection& section);

/// A tile under the pointer, with the deeper level tile that covers part of it.
struct TileHit {
    WeakRef<CSectionTile> tile;
    WeakRef<CSectionTile> overlap;

    bool Contains(CPoint point) const;
};
