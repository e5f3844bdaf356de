#pragma once

#include "platform/controls/list_box.h"
#include "platform/dialogs/dialog.h"

/// The base of the program's dialogs. It leaves its frame to the 3-D library, and F1 opens the help at its template's
/// id.
class CDialog3D : public CDialog {
public:
    using CDialog::CDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

/// Every window object keeps the procedure that it replaced, so a plain list box can subclass one that has the 3-D
/// look already.
using CListBox3D = CListBox;
