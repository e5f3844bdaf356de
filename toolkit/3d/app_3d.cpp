#include "toolkit/3d/app_3d.h"

#include "platform/controls/ctl3d.h"

bool CWinApp3D::InitInstance()
{
    Ctl3dRegister();
    Ctl3dAutoSubclass();
    return true;
}

int CWinApp3D::ExitInstance()
{
    Ctl3dUnregister();
    return CWinApp::ExitInstance();
}
