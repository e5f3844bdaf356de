#include "toolkit/3d/dialog_3d.h"

#include "platform/controls/ctl3d.h"

LRESULT CDialog3D::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT || message == WM_NCACTIVATE || message == WM_SETTEXT)
        return Ctl3dDlgFramePaint(m_hWnd, message, wParam, lParam);
    return CDialog::WindowProc(message, wParam, lParam);
}
