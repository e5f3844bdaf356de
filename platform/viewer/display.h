#pragma once

#include "platform/core/geometry.h"
#include "platform/viewer/viewer_api.h"

class CDC;
class CPrinterDC;

/// One way of showing a file. It lays itself out in steps, which are what its window scrolls by.
class CDisplay {
public:
    virtual ~CDisplay() = default;

    /// For a window of that many pixels. Gives the extent in steps, and may move the origin to keep its place.
    virtual CSize Layout(CSize window, CPoint& origin) = 0;
    /// How many whole steps fit in that window.
    virtual CSize GetPage(CSize window) const = 0;
    virtual void Draw(CDC& dc, const CRect& window, CPoint origin) const = 0;

    /// Coordinates are pixels of the screen. False when the printer fails.
    virtual bool Print(CPrinterDC& dc, CSize page) = 0;
    virtual void Copy() const = 0;
};
