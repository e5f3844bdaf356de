#pragma once

#include "platform/core/geometry.h"

#include <span>
#include <vector>

/// The inside of a polygon by the alternate rule, without its right and bottom edges.
class CRgn {
public:
    explicit CRgn(std::span<const CPoint> corners);

    bool PtInRegion(CPoint point) const;
    /// The region as runs of pixels, one row high.
    const std::vector<CRect>& GetRuns() const { return m_runs; }

private:
    std::vector<CRect> m_runs;
};
