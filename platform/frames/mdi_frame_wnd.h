#pragma once

#include "platform/frames/frame_wnd.h"

class CMDIChildWnd;
class CMDIClient;

/// A frame whose first pane, the MDI client, holds child frames. It shows the active child's menu, offers it every
/// command first, and lists the children in the popup that has the ID_WINDOW_ commands, which it handles. Ctrl+F4,
/// Ctrl+F6 and Ctrl+Tab close and switch the children when they are pressed in the frame or one of its descendants.
class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    /// The parent of the child frames. Without a window until the frame is created.
    CWnd& GetMDIClient() const;
    CMDIChildWnd* MDIGetActive() const;
    /// Brings a visible child to the top and gives it the focus. It takes over being maximized from the active one.
    void MDIActivate(CMDIChildWnd& child);

    void DrawMenuBar() override;
    CMenu GetShownMenu() const override;
    std::vector<MenuItem> GetUpdatedItems(const CMenu& popup) override;
    bool OnCmdMsg(const CommandMessage& command) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    bool OnCreateClient(const CREATESTRUCT& create) override;
    void RememberFocus() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnActivate(bool active, HWND other, bool minimized) override;
    bool OnNcActivate(bool active) override;
    void OnSysCommand(UINT command, LPARAM lParam) override;

private:
    friend class CMDIClient;

    /// The active child, or whether it is maximized, or its title has changed.
    void OnActiveChildChanged();
    void UpdateTitle();
    bool TranslateSystemKey(const MSG& message);

    std::unique_ptr<CMDIClient> m_client;
    std::string m_title;
};
