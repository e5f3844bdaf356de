#pragma once

#include "toolkit/misc/bitmaps.h"

#include <array>

/// The two sizes in which the sections' icons come.
enum class IconSize { Small, Large };

/// Draws the icons that sections carry. Their pictures come from the library vt_icons, each size at its first use.
class CIconManager {
public:
    static CIconManager& Get();

    explicit CIconManager(std::string_view library) : m_library(library) {}

    static constexpr int GetCellSize(IconSize size) { return size == IconSize::Small ? 22 : 32; }

    /// 0 until a strip has been loaded, which start-up sees to.
    int GetCount() const { return m_count; }
    CRect GetCellRect(int index, IconSize size) const;
    /// Null when it cannot be loaded.
    const CDrawBitmap* GetStrip(IconSize size);
    /// The cell is opaque, with the colour of a button's face around the icon.
    void Draw(CDC& dc, int x, int y, int index, IconSize size);

private:
    std::unique_ptr<CDrawBitmap> LoadStrip(IconSize size);

    std::string m_library;
    std::array<std::unique_ptr<CDrawBitmap>, 2> m_strips;
    int m_count = 0;
};
