#pragma once

#include "toolkit/3d/dialog_3d.h"

/// A dialog that is nothing but its template, shown over the main window. Modal or modeless.
class CNoticeDlg : public CDialog3D {
public:
    using CDialog3D::CDialog3D;

protected:
    bool OnInitDialog() override;
};
