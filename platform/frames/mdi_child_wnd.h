#pragma once

#include "platform/frames/frame_wnd.h"

class CChildCaption;
class CMDIClient;
class CMDIFrameWnd;

/// A frame inside the MDI client. It becomes active when it is shown. Its buttons and system menu send WM_CLOSE to
/// close it.
class CMDIChildWnd : public CFrameWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    /// `parent` is the MDI frame; null stands for the main window.
    bool LoadFrame(UINT resourceId, uint32_t style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();

    bool ShowWindow(ShowCommand command) override;
    void DrawMenuBar() override;
    /// Commands reach a child through its MDI frame, which also translates its accelerators.
    bool OnCmdMsg(const CommandMessage& command) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    /// The child that stops being active is told first, also when it is being destroyed.
    virtual void OnMDIActivate(bool active);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, int code, HWND control) override;
    void OnNcCalcSize(CRect& rect) override;
    int OnNcHitTest(CPoint screenPoint) override;
    void OnNcPaint() override;
    void OnNcLButtonDown(int hitCode, CPoint screenPoint) override;
    void OnNcLButtonDblClk(int hitCode, CPoint screenPoint) override;

private:
    friend class CChildCaption;
    friend class CMDIClient;

    CMDIClient* GetClient() const;
    void AddStateCommand(UINT command, SizeType state, ShowCommand show);

    std::unique_ptr<CChildCaption> m_caption;
    CRect m_normalRect; ///< Where it returns to from being maximized or minimized.
};
