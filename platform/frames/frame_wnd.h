#pragma once

#include "platform/frames/command_ids.h"
#include "platform/frames/menu.h"
#include "platform/window/window.h"

class CAcceleratorTable;
class CControlBar;
class CMenuBar;

/// A window with a menu, accelerators and control bars, around the child with the id AFX_IDW_PANE_FIRST. Commands go
/// to its own table and then to the application. A frame that shall delete itself is made with MakeSelfOwned.
class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    /// Creates the window, hidden unless the style says otherwise, with the title string, icon, menu and accelerators
    /// of this id, as far as they exist.
    virtual bool LoadFrame(UINT resourceId, uint32_t style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr);

    /// The menu of an MDI child is shown by its MDI frame while the child is active.
    const CMenu& GetMenu() const { return m_menu; }
    void SetMenu(const CMenu& menu);
    virtual void DrawMenuBar();
    bool LoadAccelTable(UINT resourceId);

    /// The menu that the bar shows now.
    virtual CMenu GetShownMenu() const;
    /// The items of one of its popups as they appear when it opens, after their update handlers.
    virtual std::vector<MenuItem> GetUpdatedItems(const CMenu& popup);

    /// Lets the control bars take their places, oldest first, and gives the rest to the first pane.
    void RecalcLayout();

    /// Writes into the status bar, if there is one.
    void SetMessageText(UINT stringId);
    void SetMessageText(std::string_view text);

    /// True for a key that moves the highlight in the menu bar, or opens a popup from there.
    bool TranslateMenuKey(const MSG& message);

    bool OnCmdMsg(const CommandMessage& command) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    /// Creates what lies inside the frame; false refuses the window.
    virtual bool OnCreateClient(const CREATESTRUCT& create);

    /// Sends the command of an accelerator to `target`. The key of a disabled command goes on as an ordinary key.
    bool TranslateAccelerator(const MSG& message, CFrameWnd& target);
    /// Notes which of its descendants has the focus, for OnSetFocus to give it back.
    virtual void RememberFocus();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;
    void OnActivate(bool active, HWND other, bool minimized) override;
    /// Passes the focus on to the window that had it last, else to the first pane.
    void OnSetFocus(HWND previous) override;
    void OnSysCommand(UINT command, LPARAM lParam) override;
    /// Passes it on to all descendants.
    void OnSysColorChange() override;

    /// What LoadFrame passes to CreateEx, with the resources loaded.
    CREATESTRUCT PrepareFrame(UINT resourceId, uint32_t style);

private:
    friend class CControlBar;
    friend class CMDIClient;
    friend class CMDIFrameWnd;

    CMenu m_menu;
    std::unique_ptr<CMenuBar> m_menuBar;
    const CAcceleratorTable* m_accelerators = nullptr;
    std::vector<HWND> m_bars;
    HWND m_lastFocus = kNoWindow;
};
