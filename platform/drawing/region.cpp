/*
 * Converts a polygon into runs one pixel high, row by row, and answers hit tests by searching
 * those runs. The edges that cross a row are sorted, and each pair of crossings encloses one run.
 */
#include "platform/drawing/region.h"

#include <algorithm>
#include <cmath>

namespace {

/// Where the edges cross row `y`, from left to right. An edge owns its upper end only.
std::vector<int> FindCrossings(std::span<const CPoint> corners, int y)
{
    std::vector<int> crossings;
    CPoint from = corners.back();
    for (const CPoint to : corners) {
        // True when the ends lie on different sides of the row, so a corner shared by two edges is
        // not counted twice. Horizontal edges never pass, which also rules out a division by zero.
        if ((from.y <= y) != (to.y <= y)) {
            // Rounds up to the first pixel at or right of the edge: from (0, 0) to (3, 2), row 1
            // is crossed at 1.5, giving 2.
            const double run = static_cast<double>(y - from.y) * (to.x - from.x) / (to.y - from.y);
            crossings.push_back(from.x + static_cast<int>(std::ceil(run)));
        }
        from = to;
    }
    std::ranges::sort(crossings);
    return crossings;
}

} // namespace

CRgn::CRgn(std::span<const CPoint> corners)
{
    if (corners.empty())
        return;
    const auto [highest, lowest] = std::ranges::minmax(corners, {}, &CPoint::y);
    // The lowest row is left out, so a polygon of no height has no runs.
    for (int y = highest.y; y < lowest.y; ++y) {
        const std::vector<int> crossings = FindCrossings(corners, y);
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            m_runs.emplace_back(crossings[i], y, crossings[i + 1], y + 1);
    }
}

bool CRgn::PtInRegion(CPoint point) const
{
    return std::ranges::any_of(m_runs, [point](const CRect& run) { return run.PtInRect(point); });
}
