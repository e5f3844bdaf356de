#pragma once

#include "toolkit/3d/frame_3d.h"

class CDynToolBar;

/// An MDI frame for dockable toolbars. It paints what they leave of their rows, and floating ones follow its
/// activation.
class CMDIFrameWndTB : public CMDIFrameWnd3D {
public:
    /// A right click on a toolbar, at a client point of the frame. Does nothing here.
    virtual void OnToolBarContextMenu(CDynToolBar& toolBar, CPoint point);

protected:
    virtual void PaintBarArea(CDC& dc);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnNcActivate(bool active) override;
    void OnPaint() override;

private:
    bool RealizePalette();
};

/// The same for a frame with a single view.
class CFrameWndTB : public CFrameWnd3D {
protected:
    virtual void PaintBarArea(CDC& dc);

    bool OnNcActivate(bool active) override;
    void OnPaint() override;
};
