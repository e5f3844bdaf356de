#pragma once

#include "platform/window/command_target.h"
#include "platform/window/input.h"
#include "platform/window/message.h"
#include "platform/window/styles.h"
#include "platform/window/window_class.h"

#include <string>
#include <vector>

class CDC;
class CFont;
struct COMPAREITEMSTRUCT;
struct ControlColors;
struct DELETEITEMSTRUCT;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// Places in the Z order for SetWindowPos; any other handle means "just below that sibling".
inline constexpr HWND HWND_TOP{};
inline constexpr HWND HWND_BOTTOM{0xFFFFFFFF};

enum WindowRelation { GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER, GW_CHILD };

struct WINDOWPLACEMENT {
    ShowCommand showCmd = SW_SHOWNORMAL;
    CRect rcNormalPosition;
};

/// A window's object. It may exist before and after its window; without one, every operation does nothing and answers
/// empty. Destroying the object destroys a window that it created, and lets go of one that it subclassed.
///
/// Every live window has an object: the one attached last, else its class's, else a plain one that lasts as long as
/// the window. So the pointers returned here hold until the next wait; keep a handle or a WeakRef across one.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    /// Makes an object that belongs to its window, which the caller goes on to create. It is deleted when creation
    /// fails, or when the window has been destroyed and none of its handlers is running any more.
    template <class T, class... Arguments>
    static T* MakeSelfOwned(Arguments&&... arguments)
    {
        auto owned = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        T* const object = owned.get();
        object->CWnd::GiveToWindow(std::move(owned));
        return object;
    }

    /// The same for an object that exists already; `self` holds this very object.
    void GiveToWindow(std::unique_ptr<CWnd> self);

    static CWnd* FromHandle(HWND window);
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Creation

    /// Creates a child window. An empty class name stands for kPlainWindowClass.
    bool Create(std::string_view className, std::string_view text, uint32_t style, const CRect& rect, CWnd* parent,
                UINT id);
    bool CreateEx(uint32_t exStyle, std::string_view className, std::string_view text, uint32_t style,
                  const CRect& rect, CWnd* parentOrOwner = nullptr, UINT id = 0);
    bool CreateEx(CREATESTRUCT create);
    virtual bool DestroyWindow();

    /// Puts this object's handlers before those the window has; what they leave goes on to them.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(UINT id, const CWnd* parent);
    HWND UnsubclassWindow();

    // Messages and timers

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool deep = true) const;
    bool SetTimer(UINT id, int64_t milliseconds);
    bool KillTimer(UINT id);
    /// Sees the queued messages of the window and its children before they are dispatched; true swallows one.
    virtual bool PreTranslateMessage(MSG& message);

    // Attributes

    std::string GetClassName() const;
    uint32_t GetStyle() const;
    /// Changes only the bits. A changed border takes effect with SWP_FRAMECHANGED or the next change of size.
    void ModifyStyle(uint32_t remove, uint32_t add);
    UINT GetDlgCtrlID() const;
    std::string GetWindowText() const;
    void SetWindowText(std::string_view text);
    CFont GetFont() const;
    void SetFont(const CFont& font, bool redraw = true);
    /// Greys or restores Close in the system menu. While it is off, the desktop's close request is ignored.
    void EnableCloseCommand(bool enable);

    // The tree

    /// For a popup, its owner.
    CWnd* GetParent() const;
    /// Climbs while the window has WS_CHILD.
    CWnd* GetTopLevelWindow() const;
    CWnd* GetWindow(WindowRelation relation) const;
    /// The direct children, from the top of the Z order down.
    std::vector<HWND> GetChildren() const;
    /// From the top of the Z order down, hidden ones included.
    static std::vector<HWND> GetTopLevelWindows();
    /// Whether `window` is a descendant.
    bool IsChild(const CWnd* window) const;
    CWnd* GetDlgItem(UINT id) const;
    std::string GetDlgItemText(UINT id) const;
    void SetDlgItemText(UINT id, std::string_view text);
    LRESULT SendDlgItemMessage(UINT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    static CWnd* WindowFromPoint(CPoint screenPoint);

    // Place and size

    CRect GetClientRect() const;
    /// In screen coordinates.
    CRect GetWindowRect() const;
    [[nodiscard]] CPoint ClientToScreen(CPoint point) const;
    [[nodiscard]] CRect ClientToScreen(const CRect& rect) const;
    [[nodiscard]] CPoint ScreenToClient(CPoint point) const;
    [[nodiscard]] CRect ScreenToClient(const CRect& rect) const;
    /// The window rectangle around a client rectangle, with the usual frame of these styles.
    [[nodiscard]] static CRect AdjustWindowRect(const CRect& client, uint32_t style, uint32_t exStyle = 0);
    /// In the parent's client coordinates; for a top-level window, the screen's.
    void MoveWindow(const CRect& rect, bool repaint = true);
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags);
    void BringWindowToTop();
    /// Over `other`, else over the parent or owner, else on the screen.
    void CenterWindow(const CWnd* other = nullptr);
    virtual WINDOWPLACEMENT GetWindowPlacement() const;
    /// Also shows the window as the placement says, and keeps it on the screen.
    virtual void SetWindowPlacement(const WINDOWPLACEMENT& placement);

    // State

    /// Returns whether it was visible.
    virtual bool ShowWindow(ShowCommand command);
    /// Whether it and all its parents have WS_VISIBLE.
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    /// Returns whether it was disabled.
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    /// Each returns the window that had it.
    CWnd* SetFocus();
    CWnd* SetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetFocus();
    static CWnd* GetCapture();
    /// Null while another program is active.
    static CWnd* GetActiveWindow();
    bool HasFocus() const;

    // Painting

    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect& rect, bool erase = true);
    void Validate();
    void ValidateRect(const CRect& rect);
    /// The bounds of the invalid region; empty when there is none.
    CRect GetUpdateRect() const;
    /// Paints what is invalid in the window and its children now.
    void UpdateWindow();
    void SetRedraw(bool redraw);
    /// Moves the pixels inside `area`, and what is invalid of them, and invalidates what that uncovers. The first form
    /// takes the whole client area and moves the children too.
    void ScrollWindow(int dx, int dy);
    void ScrollWindow(int dx, int dy, const CRect& area);

    // The window's own scroll bars. An empty range hides a bar and any other shows it.

    void SetScrollRange(ScrollBarKind bar, int minimum, int maximum);
    void GetScrollRange(ScrollBarKind bar, int& minimum, int& maximum) const;
    /// Returns the previous position.
    int SetScrollPos(ScrollBarKind bar, int position);
    int GetScrollPos(ScrollBarKind bar) const;
    /// How many positions a page covers, which gives the thumb its length.
    void SetScrollPage(ScrollBarKind bar, int page);
    void ShowScrollBar(ScrollBarKind bar, bool show = true);
    void EnableScrollBar(ScrollBarKind bar, bool enable = true);

protected:
    virtual bool PreCreateWindow(CREATESTRUCT& create);
    /// The last call an object gets from its window, which is gone already. Its owner may delete it here.
    virtual void PostNcDestroy();

    /// Unpacks a message for its handler. Override it for private and registered messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Passes a message to what stands behind this object. Every handler below does just that, unless it says more.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    /// False refuses the window.
    virtual bool OnNcCreate(const CREATESTRUCT& create);
    /// -1 refuses the window.
    virtual int OnCreate(const CREATESTRUCT& create);
    virtual void OnClose();
    virtual void OnDestroy();
    /// The desktop asks whether its session may end; false keeps it going. Asked where the desktop lets a program ask.
    virtual bool OnQueryEndSession();
    virtual void OnEndSession(bool ending);
    virtual void OnTimer(UINT id);
    /// Routes through OnCmdMsg. A command of a menu or an accelerator is dropped when its update handler disables it.
    virtual bool OnCommand(UINT id, int code, HWND control);
    virtual void OnSysCommand(UINT command, LPARAM lParam);
    virtual bool OnCommandHelp(UINT context);

    virtual void OnMove(int x, int y);
    virtual void OnSize(SizeType type, int width, int height);
    virtual void OnShowWindow(bool show);
    virtual void OnEnable(bool enable);
    /// By default the window takes the focus when it is activated.
    virtual void OnActivate(bool active, HWND other, bool minimized);
    virtual void OnSetFocus(HWND previous);
    virtual void OnKillFocus(HWND next);
    virtual void OnCancelMode();
    virtual void OnSysColorChange();

    virtual void OnPaint();
    virtual bool OnEraseBkgnd(CDC& dc);

    /// By default the parent is asked first, then the class's cursor is set.
    virtual bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    /// By default scrolls the window's own bar or a vertical scroll bar control among its children, else asks the
    /// parent.
    virtual void OnMouseWheel(int lines);
    virtual void OnKeyDown(UINT key, LPARAM flags);
    virtual void OnKeyUp(UINT key, LPARAM flags);
    virtual void OnChar(UINT character, LPARAM flags);
    virtual UINT OnGetDlgCode();
    /// `scrollBar` is the control, or kNoWindow for the window's own bar.
    virtual void OnHScroll(ScrollCode code, int position, HWND scrollBar);
    virtual void OnVScroll(ScrollCode code, int position, HWND scrollBar);

    /// Turns the window rectangle into the client rectangle. A top-level window gets the desktop's frame only when
    /// this reaches the default.
    virtual void OnNcCalcSize(CRect& rect);
    virtual int OnNcHitTest(CPoint screenPoint);
    virtual void OnNcPaint();
    virtual bool OnNcActivate(bool active);
    /// By default the caption moves the window and the edges size it.
    virtual void OnNcLButtonDown(int hitCode, CPoint screenPoint);
    virtual void OnNcLButtonDblClk(int hitCode, CPoint screenPoint);

    virtual void OnCtlColor(ControlColors& colors);
    /// These four offer the message to the control's OnChildNotify first.
    virtual void OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
    virtual void OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item);
    virtual void OnDeleteItem(UINT controlId, const DELETEITEMSTRUCT& item);
    virtual int OnCompareItem(UINT controlId, const COMPAREITEMSTRUCT& items);
    /// -1 leaves the key to the list box, -2 swallows it, anything else is the item to select.
    virtual int OnVKeyToItem(UINT key, HWND listBox, int caret);
    virtual int OnCharToItem(UINT character, HWND listBox, int caret);
    /// Lets a control's object answer an owner-draw message or a WM_COMMAND that it sent to its parent.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND m_hWnd = kNoWindow;

private:
    friend struct WindowObjects;

    LRESULT ReflectOrDefault(UINT message, UINT controlId, LPARAM lParam);

    WNDPROC m_superProc = nullptr;
    bool m_createdWindow = false;
    std::unique_ptr<CWnd> m_self;
};
