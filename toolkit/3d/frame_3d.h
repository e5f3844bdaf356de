#pragma once

#include "platform/frames/mdi_frame_wnd.h"

/// A frame that tells the 3-D library of new system colours.
class CFrameWnd3D : public CFrameWnd {
protected:
    void OnSysColorChange() override;
};

/// The same for an MDI frame. A double click on the system-menu box of its maximized child closes that child.
class CMDIFrameWnd3D : public CMDIFrameWnd {
protected:
    void OnSysColorChange() override;
    void OnNcLButtonDblClk(int hitCode, CPoint screenPoint) override;
};
