#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr uint16_t TBBS_SEPARATOR = 0x0001;
inline constexpr uint16_t TBBS_CHECKBOX = 0x0002;
inline constexpr uint16_t TBBS_CHECKED = 0x0100;
inline constexpr uint16_t TBBS_INDETERMINATE = 0x0200;
inline constexpr uint16_t TBBS_DISABLED = 0x0400;
inline constexpr uint16_t TBBS_PRESSED = 0x0800;

inline constexpr int kSeparatorSize = 8;

struct ToolBarButton {
    UINT id = 0;
    uint16_t style = 0;
    int image = 0; ///< Its index in the image well; for a separator, its width.

    bool IsSeparator() const { return style & TBBS_SEPARATOR; }
    bool operator==(const ToolBarButton&) const = default;
};

/// Places the buttons of a toolbar, which it borrows, from `origin` on. Neighbours share a line of pixels, so each
/// rectangle ends on the button's last column and row and not beyond them.
struct ButtonLayout {
    std::span<const ToolBarButton> buttons;
    CSize buttonSize;
    CPoint origin;

    std::vector<CRect> InRow() const;
    std::vector<CRect> InColumn() const;
    /// Rows that end at or before `widthLimit`. A group that does not fit starts a new one, `gap` lower.
    /// Separators get empty rectangles.
    std::vector<CRect> InRows(int widthLimit, int gap) const;
    /// The extents that InRows can give, from the widest to the narrowest; of those of one height, the narrowest.
    std::vector<CSize> GetShapes(int gap) const;
};

/// The largest right and bottom edge.
CSize GetExtent(std::span<const CRect> rects);
