#pragma once

#include "toolkit/toolbar/mini_border.h"

// A bar's style at each side of its frame: no border line is drawn towards the frame's edge.
inline constexpr uint32_t kDockedTop = CBRS_ALIGN_TOP | (CBRS_BORDER_ANY & ~CBRS_BORDER_TOP);
inline constexpr uint32_t kDockedBottom = CBRS_ALIGN_BOTTOM | (CBRS_BORDER_ANY & ~CBRS_BORDER_BOTTOM);
inline constexpr uint32_t kDockedLeft = CBRS_ALIGN_LEFT | (CBRS_BORDER_ANY & ~CBRS_BORDER_LEFT);
inline constexpr uint32_t kDockedRight = CBRS_ALIGN_RIGHT | (CBRS_BORDER_ANY & ~CBRS_BORDER_RIGHT);
inline constexpr uint32_t kFloating = 0;

constexpr bool IsHorizontalSide(uint32_t style)
{
    return style & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
}

constexpr bool IsVerticalSide(uint32_t style)
{
    return style & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
}

/// A bar of its own size that lies anywhere along a side of its frame, or floats over the client area.
class CDynBar : public CMiniBorder {
public:
    /// The alignment and border bits of its style.
    uint32_t GetSide() const { return GetStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY); }

    void OnSizeParent(CRect& layout) override;

protected:
    /// The space that the contents keep from each edge of the client area.
    CRect GetInsets(uint32_t side) const;

    int m_leftBorder = 6;
    int m_topBorder = 2;
    CPoint m_position; ///< In the frame's client area. Only the coordinate along its edge counts for a docked bar.
    CSize m_size;      ///< What it asks for; the layout may cut it.
};
