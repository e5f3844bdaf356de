#include "toolkit/toolbar/button_layout.h"

#include <algorithm>

namespace {

constexpr int kNoLimit = 0x7FFF;

int CountGroup(std::span<const ToolBarButton> buttons)
{
    return static_cast<int>(std::ranges::find_if(buttons, &ToolBarButton::IsSeparator) - buttons.begin());
}

} // namespace

std::vector<CRect> ButtonLayout::InRow() const
{
    std::vector<CRect> rects;
    CPoint at = origin;
    for (const ToolBarButton& button : buttons) {
        const int width = button.IsSeparator() ? button.image : buttonSize.cx;
        at.x = rects.emplace_back(at, CSize{width - 1, buttonSize.cy - 1}).right;
    }
    return rects;
}

std::vector<CRect> ButtonLayout::InColumn() const
{
    std::vector<CRect> rects;
    CPoint at = origin;
    for (const ToolBarButton& button : buttons) {
        const int height = button.IsSeparator() ? kSeparatorSize : buttonSize.cy;
        at.y = rects.emplace_back(at, CSize{buttonSize.cx - 1, height - 1}).bottom;
    }
    return rects;
}

std::vector<CRect> ButtonLayout::InRows(int widthLimit, int gap) const
{
    const CSize step{buttonSize.cx - 1, buttonSize.cy - 1};
    std::vector<CRect> rects;
    CPoint at = origin;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].IsSeparator()) {
            rects.emplace_back(at, CSize{});
            at.x += buttons[i].image - 1;
            continue;
        }
        const bool startsGroup = i == 0 || buttons[i - 1].IsSeparator();
        const int neededWidth = (startsGroup ? CountGroup(buttons.subspan(i)) : 1) * step.cx + 1;
        if (at.x != origin.x && at.x + neededWidth > widthLimit)
            at = {origin.x, at.y + (startsGroup ? buttonSize.cy + gap : step.cy)};
        at.x = rects.emplace_back(at, step).right;
    }
    return rects;
}

std::vector<CSize> ButtonLayout::GetShapes(int gap) const
{
    std::vector<CSize> shapes;
    for (int limit = kNoLimit;;) {
        const CSize shape = GetExtent(InRows(limit, gap));
        if (!shapes.empty() && shapes.back().cy == shape.cy)
            shapes.back() = shape;
        else
            shapes.push_back(shape);
        if (shape.cx < 2 * buttonSize.cx || shape.cx >= limit)
            return shapes;
        limit = shape.cx;
    }
}

CSize GetExtent(std::span<const CRect> rects)
{
    CSize extent;
    for (const CRect& rect : rects) {
        if (!rect.IsRectEmpty())
            extent = {std::max(extent.cx, rect.right), std::max(extent.cy, rect.bottom)};
    }
    return extent;
}
