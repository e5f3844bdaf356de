#pragma once

#include "toolkit/3d/dialog_3d.h"

/// Shows the program's version and when it was built. Modal.
class CAboutDlg : public CDialog3D {
public:
    CAboutDlg();

protected:
    bool OnInitDialog() override;

private:
    void PlaceBelow(UINT pictureId, UINT aboveId);
};
