/*
 * Centres the dialog once the base class has set it up.
 */
#include "client/base/notice_dlg.h"

#include "toolkit/misc/window_helpers.h"

bool CNoticeDlg::OnInitDialog()
{
    const bool setFocus = CDialog3D::OnInitDialog();
    CenterOverMainWindow(*this);
    return setFocus;
}
