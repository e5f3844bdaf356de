#pragma once

#include "client/vosk/model/drafts.h"
#include "client/vosk/model/vosk_host.h"
#include "platform/frames/status_bar.h"
#include "toolkit/toolbar/toolbar_frame.h"

class CToolTipBar;

/// The program's window: the toolbar, the status bar and the windows of the open Vosks. Owned by the application, which
/// keeps the object until the main loop has ended.
class CMainFrame : public CMDIFrameWndTB, private CVoskHost {
public:
    /// The key of its placement in the profile.
    static constexpr char kPlacementKey[] = "FramePos";

    CMainFrame();
    ~CMainFrame() override;

    /// Ends the program without the question about the sessions, but with `drafts` for what is written in their
    /// windows. False when a session stays open, and with it the program.
    bool CloseAllAndSave(DraftPolicy drafts);

    void OnToolBarContextMenu(CDynToolBar& toolBar, CPoint point) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnClose() override;
    /// The desktop's logout ends the sessions as File > Exit would, and asks as that does.
    bool OnQueryEndSession() override;
    void OnTimer(UINT id) override;
    void OnSetFocus(HWND previous) override;
    void OnActivate(bool active, HWND other, bool minimized) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    void OnSysColorChange() override;
    bool OnCommandHelp(UINT context) override;

private:
    CWnd& GetHostWindow() override { return *this; }
    void PostNotice(uint16_t stringId, std::string text) override;
    void UpdateCommandStates() override;
    void ShowTrackActivity(bool active) override;
    void OpenViewer(CVosk& vosk) override;
    CVoskWindow* CreateTrackWindow(CVosk& vosk) override;
    CVoskSearchWindow* CreateSearchWindow(CVosk& vosk) override;

    /// The Vosk of the active child, if there is one.
    CVosk* GetActiveVosk() const;
    void CreateToolBar(bool labelled);
    bool Confirm(int questionId, UINT buttons);
    bool ConfirmClose();
    void FinishClosing();

    void OnPreferences();
    void OnCloseSession();
    void OnUserInfo();
    void OnUserDirectory();
    void OnLabelledButtons();

    CStatusBar m_statusBar;
    std::unique_ptr<CToolTipBar> m_toolBar;
    bool m_labelledButtons = true;
    bool m_trackActivity = false;
};
