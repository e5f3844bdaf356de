#include "toolkit/3d/frame_3d.h"

#include "platform/controls/ctl3d.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/window/metrics.h"

void CFrameWnd3D::OnSysColorChange()
{
    Ctl3dColorChange();
}

void CMDIFrameWnd3D::OnSysColorChange()
{
    CMDIFrameWnd::OnSysColorChange();
    Ctl3dColorChange();
}

void CMDIFrameWnd3D::OnNcLButtonDblClk(int hitCode, CPoint screenPoint)
{
    const CRect systemMenuBox(0, -GetSystemMetrics(SM_CYMENU), GetSystemMetrics(SM_CXSIZE) + 1, 0);
    const CMDIChildWnd* child = MDIGetActive();
    if (hitCode == HTMENU && child && child->IsZoomed() && systemMenuBox.PtInRect(ScreenToClient(screenPoint)))
        child->SendMessage(WM_CLOSE);
    else
        CMDIFrameWnd::OnNcLButtonDblClk(hitCode, screenPoint);
}
