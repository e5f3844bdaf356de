/*
 * Gives an MDI frame and a single-view frame the same behaviour around toolbars: both fill the
 * area that needs painting with the button colour and pass changes of activation on to their
 * descendants. PaintBarArea is virtual, so a derived frame can paint something else while OnPaint
 * still supplies the paint context. The MDI frame also handles the palette messages.
 */
#include "toolkit/toolbar/toolbar_frame.h"

#include "platform/drawing/window_dc.h"
#include "toolkit/misc/bitmaps.h"

namespace {

void FillWithButtonFace(CDC& dc)
{
    dc.FillSolidRect(dc.GetClipBox(), GetSysColor(COLOR_BTNFACE));
}

void PassActivationToBars(const CWnd& frame, bool active)
{
    frame.SendMessageToDescendants(WM_NCACTIVATE, active, 0, false);
}

} // namespace

void CMDIFrameWndTB::OnToolBarContextMenu(CDynToolBar&, CPoint) {}

void CMDIFrameWndTB::PaintBarArea(CDC& dc)
{
    FillWithButtonFace(dc);
}

LRESULT CMDIFrameWndTB::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYNEWPALETTE:
        return RealizePalette();
    case WM_PALETTECHANGED:
        // Realizing a palette can itself send this message to all top-level windows, so the frame
        // ignores the one it caused and avoids an endless round.
        if (static_cast<HWND>(wParam) != m_hWnd)
            RealizePalette();
        return 0;
    default:
        return CMDIFrameWnd3D::WindowProc(message, wParam, lParam);
    }
}

bool CMDIFrameWndTB::RealizePalette()
{
    const bool changed = queryNewPalette(*this);
    // The colours behind the MDI children have changed, so the client area is drawn again.
    if (changed)
        GetMDIClient().Invalidate();
    return changed;
}

bool CMDIFrameWndTB::OnNcActivate(bool active)
{
    PassActivationToBars(*this, active);
    return CMDIFrameWnd3D::OnNcActivate(active);
}

void CMDIFrameWndTB::OnPaint()
{
    CPaintDC dc(*this);
    PaintBarArea(dc);
}

void CFrameWndTB::PaintBarArea(CDC& dc)
{
    FillWithButtonFace(dc);
}

bool CFrameWndTB::OnNcActivate(bool active)
{
    PassActivationToBars(*this, active);
    return CFrameWnd3D::OnNcActivate(active);
}

void CFrameWndTB::OnPaint()
{
    CPaintDC dc(*this);
    PaintBarArea(dc);
}
