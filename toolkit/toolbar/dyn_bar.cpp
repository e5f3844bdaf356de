#include "toolkit/toolbar/dyn_bar.h"

#include <algorithm>

namespace {

constexpr int kFloatingInset = 3;

/// So much of a bar stays inside its frame, to be dragged back by.
constexpr int kLeastVisible = 24;

/// At the start of its edge, a docked bar has its outer border line outside the frame.
int PlaceAlongEdge(int position)
{
    return position <= 0 ? -1 : position;
}

} // namespace

void CDynBar::OnSizeParent(CRect& layout)
{
    if (!(GetStyle() & WS_VISIBLE))
        return;

    const CSize size{std::min(m_size.cx, std::max(layout.Width(), 0)),
                     std::min(m_size.cy, std::max(layout.Height(), 0))};
    CPoint at{std::min(m_position.x, layout.right - kLeastVisible),
              std::min(m_position.y, layout.bottom - kLeastVisible)};
    const uint32_t side = GetSide();
    if (side & CBRS_ALIGN_LEFT) {
        at = {layout.left, PlaceAlongEdge(at.y)};
        layout.left += size.cx;
    } else if (side & CBRS_ALIGN_TOP) {
        at = {PlaceAlongEdge(at.x), layout.top};
        layout.top += size.cy;
    } else if (side & CBRS_ALIGN_RIGHT) {
        layout.right -= size.cx;
        at = {layout.right, PlaceAlongEdge(at.y)};
    } else if (side & CBRS_ALIGN_BOTTOM) {
        layout.bottom -= size.cy;
        at = {PlaceAlongEdge(at.x), layout.bottom};
    }

    // A floating bar must show above the MDI client; a docked one stays below the bars that it may reach under.
    SetWindowPos(side & CBRS_ALIGN_ANY ? HWND_BOTTOM : HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
}

CRect CDynBar::GetInsets(uint32_t side) const
{
    CSize inset{kFloatingInset, kFloatingInset};
    if (IsHorizontalSide(side))
        inset = {m_leftBorder, m_topBorder};
    else if (IsVerticalSide(side))
        inset = {m_topBorder, m_leftBorder};

    const auto line = [side](uint32_t border) { return side & border ? 1 : 0; };
    return {inset.cx + line(CBRS_BORDER_LEFT), inset.cy + line(CBRS_BORDER_TOP), inset.cx + line(CBRS_BORDER_RIGHT),
            inset.cy + line(CBRS_BORDER_BOTTOM)};
}
