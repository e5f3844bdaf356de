#pragma once

#include "platform/drawing/font.h"
#include "platform/window/internal/desktop_shell.h"
#include "platform/window/internal/hosting.h"
#include "platform/window/internal/scroll_widget.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"

#include <QImage>
#include <QPointer>
#include <QRegion>

class COleDropTarget;

/// State of the layer that works before main and is never destroyed, as static objects own windows and timers.
template <class T>
T& GetLasting()
{
    static T* const instance = new T;
    return *instance;
}

struct WindowScrollBar {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int page = 0;
    bool enabled = true;
    QPointer<CScrollWidget> widget;
};

struct ShellReport {
    CRect contentRect;
    SizeType state;
};

/// All that the layer knows of a window. The handle table owns it; whoever sends a message keeps a share meanwhile.
struct WindowState : std::enable_shared_from_this<WindowState> {
    bool Has(uint32_t bits) const { return (style & bits) == bits; }
    void Set(uint32_t bits, bool on) { style = on ? style | bits : style & ~bits; }
    bool IsAlive() const { return life != Life::Gone; }
    bool IsShown() const { return Has(WS_VISIBLE) && (!parent || parent->IsShown()); }
    bool TakesInput() const { return !Has(WS_DISABLED) && (!parent || parent->TakesInput()); }
    /// Whether `other` is this window or a descendant.
    bool Holds(const WindowState* other) const { return other && (other == this || Holds(other->parent)); }
    WindowState& GetRoot() { return parent ? parent->GetRoot() : *this; }
    CRect GetClientRect() const { return {{}, client.Size()}; }
    CRect GetScreenRect() const { return parent ? rect + parent->GetClientOrigin() : rect; }
    CPoint GetClientOrigin() const { return GetScreenRect().TopLeft() + client.TopLeft(); }
    SizeType GetSizeType() const
    {
        return Has(WS_MINIMIZE) ? SIZE_MINIMIZED : Has(WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    }

    enum class Life { Alive, Dying, Gone };

    HWND handle = kNoWindow;
    Life life = Life::Alive;
    WNDCLASS windowClass;
    WNDPROC procedure = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    UINT id = 0;
    std::string text;
    CFont font;
    bool closeEnabled = true;

    CWnd* attached = nullptr;
    WNDPROC behindAttached = nullptr; ///< Set while the procedure for attached objects is in the chain.
    std::unique_ptr<CWnd> ownObject;  ///< The class's, or a plain one.
    std::unique_ptr<CWnd> selfOwned;

    WindowState* parent = nullptr;
    HWND owner = kNoWindow;
    std::vector<WindowState*> children; ///< Topmost first.
    HWND savedFocus = kNoWindow;

    CRect rect;    ///< In the parent's client coordinates, or the screen's.
    CRect client;  ///< From the corner of `rect`.
    CRect content; ///< What the widget and the image cover, from the corner of `rect`.
    CRect normalRect;
    CRect previousNormalRect;
    bool framedByShell = false;
    bool defaultPosition = false;
    bool defaultSize = false;
    std::optional<ShellReport> shellReport;

    CWindowImage image;
    QRegion invalid;
    QRegion shape;
    bool eraseDue = false;
    bool frameInvalid = false;
    bool redraw = true;
    unsigned paintsBegun = 0;

    QPointer<QWidget> widget;
    QPointer<QWidget> childArea; ///< Clips the children's widgets to the client area.
    QPointer<QWidget> hosted;
    QPointer<QWidget> topStrip;
    int topStripHeight = 0;
    std::unique_ptr<CDesktopShell> shell;
    WeakRef<COleDropTarget> dropTarget;
    WindowScrollBar scrollBars[2];
};

using WindowPtr = std::shared_ptr<WindowState>;

inline QRect AsQRect(const CRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

inline CRect AsCRect(const QRect& rect)
{
    return {{rect.x(), rect.y()}, CSize{rect.width(), rect.height()}};
}

/// As MK_ bits.
unsigned ToKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// window_class.cpp

WindowPtr FindWindowState(HWND window);
/// The parent's children or the top-level windows, topmost first.
std::vector<WindowState*>& GetSiblings(WindowState* parent);
/// A copy that stays sound while messages are sent.
std::vector<WindowPtr> ShareWindows(const std::vector<WindowState*>& windows);
HWND CreateWindowFor(const CREATESTRUCT& create, CWnd* object);

// window.cpp

/// Ties objects to windows.
struct WindowObjects {
    static void MakeClassObject(WindowState& window);
    static bool Attach(WindowState& window, CWnd& object, bool created);
    /// The window is gone: its objects get their last call.
    static void Release(WindowState& window);
    static CWnd* Get(WindowState& window);
    static LRESULT AttachedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT ClassObjectProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// placement.cpp

/// How far the usual frame and caption reach in from each edge.
CRect GetFrameInsets(uint32_t style, uint32_t exStyle);
void CalculateDefaultClient(WindowState& window, CRect& rect);
void PlaceNewWindow(WindowState& window, const CREATESTRUCT& create);
void CalculateClient(WindowState& window);
void SendSizeAndMove(WindowState& window);
void PlaceWindow(WindowState& window, const CRect& rect, bool frameChanged = false);
/// The desktop tells where the widget lies now. Safe inside a Qt event: WM_MOVE and WM_SIZE follow from the queue.
void NoteShellChanged(HWND window, const CRect& contentRect, SizeType state);
void RestackWindow(WindowState& window, HWND insertAfter);
bool ShowWindowState(WindowState& window, ShowCommand command);

// focus.cpp

WindowPtr GetFocusState();
WindowPtr GetActiveState();
WindowPtr GetCaptureState();
void MoveFocus(WindowState* window);
void RestoreFocus(WindowState& window);
void ActivateWindow(WindowState* window);
/// Activates a top-level window that the user chose or, when it is disabled, the dialog that keeps it so.
void ActivateForUser(WindowState& window);
void FollowDesktopActivation();
/// Moves focus, capture and activation away from a window that is being hidden or destroyed.
void WithdrawWindow(WindowState& window);
void SyncWidgetFocus();

// painting.cpp

void InvalidateWindowAndFrame(WindowState& window);
/// The same for its descendants too.
void InvalidateWholeWindow(WindowState& window);
void SetWindowRedraw(WindowState& window, bool redraw);
WindowState* FindWindowToPaint(WindowState* within);
void PaintWindow(WindowState& window);

// scroll_bars.cpp

bool HasScrollBar(const WindowState& window, ScrollBarKind bar);
void SyncScrollBars(WindowState& window);
bool ScrollByWheel(WindowState& window, int lines);

// internal/widgets.cpp

/// The window whose own surface this widget is; kNoWindow for a widget of Qt's.
HWND GetSurfaceWindow(const QWidget* widget);
void SyncWidgetGeometry(WindowState& window);
void SyncWidgetStacking(WindowState& window);
void SyncWidgetVisibility(WindowState& window, bool activate);
void SyncWidgetEnabled(WindowState& window);
void RetireWidgets(WindowState& window);
void FreeRetiredWidgets();
/// At exit, when Qt may no longer be called.
void AbandonWidgets();
