#pragma once

#include "platform/frames/status_bar.h"
#include "tests/support/ui_driver.h"
#include "toolkit/3d/app_3d.h"
#include "toolkit/toolbar/tool_tip_bar.h"
#include "toolkit/toolbar/toolbar_frame.h"

#include <gtest/gtest.h>

/// The commands of the buttons count up from this one, which has a prompt, as have the next two.
inline constexpr UINT kFirstCommand = 20101;

class CToolBarFrame : public CMDIFrameWndTB {
public:
    CToolBarFrame();

    void OnToolBarContextMenu(CDynToolBar&, CPoint point) override { contextMenus.push_back(point); }

    std::vector<UINT> commands;
    std::vector<CPoint> contextMenus;
    UINT disabledCommand = 0;
};

/// A main window with a status bar and, at the top, a toolbar with two groups of five buttons of 24 by 22.
class CToolBarFixture : public testing::Test {
protected:
    CToolBarFixture();

    /// These two are in the frame's client coordinates.
    CRect Place(const CWnd& window) const { return frame.ScreenToClient(window.GetWindowRect()); }
    CPoint Button(int index) const;

    /// Drags the bar, by a spot beside its buttons, so that its corner comes to a client point of the frame.
    void DragBarTo(CPoint corner);

    CWinApp3D app;
    CToolBarFrame frame;
    CStatusBar status;
    CToolTipBar bar;
    UiWindow ui;
};
