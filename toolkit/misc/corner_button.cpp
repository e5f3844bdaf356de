#include "toolkit/misc/corner_button.h"

#include "platform/drawing/window_dc.h"

LRESULT CCornerButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const WeakRef<CCornerButton> self = this;
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    if (self && (message == WM_PAINT || message == WM_KILLFOCUS || message == BM_SETSTATE))
        FixCorners();
    return result;
}

void CCornerButton::FixCorners()
{
    const CPoint last = GetClientRect().BottomRight() - CPoint{1, 1};
    CClientDC dc(*this);
    for (const CPoint corner : {CPoint{0, 0}, CPoint{last.x, 0}, last, CPoint{0, last.y}})
        dc.SetPixel(corner, kBlack);
}
