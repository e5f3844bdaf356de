/*
 * Turns Qt's key, mouse and wheel events into UserInput records for the queue, and decides which
 * events Qt's own widgets may still have. The event filter sorts by event type and asks a helper;
 * true keeps the event from its receiver, false lets it go on. Reactions that activate windows or
 * move the focus are queued as calls, so they take their turn behind input that is already
 * waiting. Between events the filter remembers the pointer's place, who owns the current press and
 * the wheel travel not yet used.
 */
#include "platform/window/internal/input_filter.h"

#include "platform/window/internal/keys.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QWindow>

namespace {

// A usual wheel notch is 120 in Qt's angleDelta, which makes three lines.
constexpr int kWheelDeltaPerLine = 40;

UserInput MakeInput(UINT message, HWND source, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return {message, source, ToKeyState(buttons, modifiers), modifiers.testFlag(Qt::AltModifier)};
}

// Rounds down rather than towards zero, so that -0.5, on a screen left of the origin, gives -1 and
// not 0.
CPoint GetScreenPoint(const QSinglePointEvent& event)
{
    const QPointF point = event.globalPosition();
    return {qFloor(point.x()), qFloor(point.y())};
}

UINT ToMouseMessage(const QMouseEvent& event)
{
    const bool left = event.button() == Qt::LeftButton;
    // Moves must be told apart first: they carry no button of their own and would otherwise end as
    // WM_NULL, like the middle button.
    if (event.type() == QEvent::MouseMove)
        return WM_MOUSEMOVE;
    if (!left && event.button() != Qt::RightButton)
        return WM_NULL;
    if (event.type() == QEvent::MouseButtonPress)
        return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    if (event.type() == QEvent::MouseButtonRelease)
        return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
}

/// Qt is not of one mind on whether a modifier key's own event counts that modifier.
Qt::KeyboardModifiers GetModifiersAfter(const QKeyEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool down = event.type() == QEvent::KeyPress;
    // The event type decides: pressing Shift always sets its flag and releasing it always clears
    // it, whichever way Qt reported it. This gives the state after the event, as UserInput wants
    // it.
    if (event.key() == Qt::Key_Shift)
        modifiers.setFlag(Qt::ShiftModifier, down);
    if (event.key() == Qt::Key_Control)
        modifiers.setFlag(Qt::ControlModifier, down);
    if (event.key() == Qt::Key_Alt)
        modifiers.setFlag(Qt::AltModifier, down);
    return modifiers;
}

// Gives kNoWindow for a native window that is no window's widget, such as a dialog of Qt's;
// FilterKey then leaves the key to Qt.
HWND FindTopLevelWindow(const QWindow& native)
{
    for (const WindowState* const window : GetSiblings(nullptr)) {
        if (window->widget && window->widget->windowHandle() == &native)
            return window->handle;
    }
    return kNoWindow;
}

bool DoesQtHoldKeyboard()
{
    return QApplication::activePopupWidget() || QWidget::keyboardGrabber() ||
           qobject_cast<QMenuBar*>(QApplication::focusWidget());
}

/// The window in which a widget lies, unless that is in a popup or a dialog of Qt's.
WindowPtr FindEnclosingWindow(const QWidget& widget)
{
    // The walk ends at the first widget that is a window in Qt's sense. A popup may have a parent
    // widget too, and going on would wrongly find the window beneath it.
    for (const QWidget* next = &widget; next; next = next->isWindow() ? nullptr : next->parentWidget()) {
        if (const HWND window = GetSurfaceWindow(next))
            return FindWindowState(window);
    }
    return nullptr;
}

void FollowPressOnWidget(const QWidget& receiver, const WindowState& window)
{
    const QWidget* const hosted = window.hosted;
    const bool takesFocus = hosted && window.children.empty() && hosted->isAncestorOf(&receiver) &&
                            (hosted->focusPolicy() & Qt::ClickFocus);
    // Holds the handle, not the state, as the window may be gone when the call runs. Activation
    // can also run code that destroys it, so the window is looked up only afterwards.
    QueueInputCall([handle = window.handle, takesFocus] {
        ActivateByMouse(handle);
        if (const WindowPtr pressed = FindWindowState(handle); pressed && takesFocus)
            MoveFocus(pressed.get());
    });
}

} // namespace

// Left button with Shift gives MK_LBUTTON | MK_SHIFT. Alt has no bit here, so MakeInput passes it
// on separately.
unsigned ToKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
           (modifiers & Qt::ShiftModifier ? MK_SHIFT : 0) | (modifiers & Qt::ControlModifier ? MK_CONTROL : 0);
}

bool CInputFilter::eventFilter(QObject* receiver, QEvent* event)
{
    const auto* const widget = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Keys are caught at the native window, before Qt hands them on to the focus widget.
        // Filtering at the widgets as well could queue one key several times.
        return receiver->isWindowType() && FilterKey(*static_cast<QWindow*>(receiver), *static_cast<QKeyEvent*>(event));
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return widget && FilterMouse(*widget, *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return widget && FilterWheel(*widget, *static_cast<QWheelEvent*>(event));
    case QEvent::ContextMenu:
        // The request reaches only a widget of Qt's whose window takes input.
        if (const WindowPtr window = widget ? FindEnclosingWindow(*widget) : nullptr)
            return GetSurfaceWindow(widget) || !window->TakesInput();
        break;
    case QEvent::DragEnter:
        if (const WindowPtr window = widget ? FindEnclosingWindow(*widget) : nullptr; window && !window->TakesInput()) {
            // Returning true merely stops delivery; the event must also be ignored for the drag to
            // count as refused.
            event->ignore();
            return true;
        }
        break;
    case QEvent::Leave:
        // Idle work watches the pointer, for tool tips.
        if (widget && widget->isWindow())
            PostMessage(GetSurfaceWindow(widget), WM_NULL);
        break;
    case QEvent::ActivationChange:
        if (widget && widget->isWindow() && HasDesktop())
            QueueInputCall(FollowDesktopActivation);
        break;
    default:
        break;
    }
    return false;
}

bool CInputFilter::FilterKey(const QWindow& receiver, QKeyEvent& event)
{
    const HWND source = FindTopLevelWindow(receiver);
    if (!source || DoesQtHoldKeyboard()) {
        // We shall not see the modifiers that are down now go up.
        QueueInputCall(ForgetKeys);
        return false;
    }
    event.accept();
    // Accepting ShortcutOverride makes Qt send the key as an ordinary press instead of firing a
    // shortcut. X reports a held key as pairs of release and press; without the repeated releases
    // it becomes a run of downs with one up at the end.
    if (event.type() == QEvent::ShortcutOverride || (event.type() == QEvent::KeyRelease && event.isAutoRepeat()))
        return true;

    const bool down = event.type() == QEvent::KeyPress;
    UserInput input = MakeInput(WM_NULL, source, QGuiApplication::mouseButtons(), GetModifiersAfter(event));
    input.key = ToVirtualKey(event);
    // Alt+F4 gives WM_SYSKEYDOWN, but Ctrl+Alt+Q a plain WM_KEYDOWN. When Alt itself goes up,
    // `alt` is already false, so the test for VK_MENU is what makes it WM_SYSKEYUP.
    const bool system = (input.alt || input.key == VK_MENU || input.key == VK_F10) && !(input.state & MK_CONTROL);
    input.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The character travels above the flags: "a", 97, is stored as 97 << 16, and GetKeyCharacter
    // takes it out again.
    input.parameter = (input.alt ? KF_ALTDOWN : 0) | (event.isAutoRepeat() ? KF_REPEAT : 0) |
                      ToKeyCharacter(event) << kKeyCharacterShift;
    QueueInput(std::move(input));
    return true;
}

bool CInputFilter::FilterMouse(const QWidget& receiver, QMouseEvent& event)
{
    // Noted before any decision, so the position is right even for events that Qt keeps.
    m_pointer = GetScreenPoint(event);
    const WindowPtr window = FindEnclosingWindow(receiver);
    const bool press = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    const bool hover = event.type() == QEvent::MouseMove && event.buttons() == Qt::NoButton;
    if (!window) {
        if (hover)
            SetCursor(IDC_ARROW);
        return false;
    }

    const bool onQtWidget = !GetSurfaceWindow(&receiver);
    const bool reachable = window->TakesInput() && !GetCaptureState();
    // Settled at the press and kept for the drag and the release. A press queued because of a
    // capture thus has its release queued too, even if the capture has ended meanwhile.
    if (press)
        m_pressIsQts = onQtWidget && reachable;
    if (onQtWidget && (hover ? reachable : m_pressIsQts)) {
        if (press)
            FollowPressOnWidget(receiver, *window);
        if (hover) {
            // This hover is not queued as a mouse move, so the window is asked for its cursor
            // here.
            QueueInputCall([handle = window->handle] {
                SendMessage(handle, WM_SETCURSOR, handle, PackPair(HTBORDER, WM_MOUSEMOVE));
            });
        }
        return false;
    }

    // Other buttons give WM_NULL and queue nothing, yet their events are still taken from Qt.
    if (const UINT message = ToMouseMessage(event)) {
        UserInput input = MakeInput(message, window->handle, event.buttons(), event.modifiers());
        input.point = m_pointer;
        QueueInput(std::move(input));
    }
    event.accept();
    return true;
}

bool CInputFilter::FilterWheel(const QWidget& receiver, QWheelEvent& event)
{
    const WindowPtr window = FindEnclosingWindow(receiver);
    if (!window)
        return false;
    // A scroll bar lying directly on a window's own widget leaves the wheel to that window. One
    // deeper inside a widget of Qt's stays with Qt, unless the window takes no input.
    const bool isOurs = GetSurfaceWindow(&receiver) ||
                        (qobject_cast<const QScrollBar*>(&receiver) && GetSurfaceWindow(receiver.parentWidget()));
    if (!isOurs && window->TakesInput())
        return false;

    // Qt counts upwards as positive, our lines count downwards: a notch of 120 gives -3. Small
    // steps add up: three of -15 make 45, which is one line with 5 left over.
    m_wheelRemainder -= event.angleDelta().y();
    if (const int lines = m_wheelRemainder / kWheelDeltaPerLine) {
        m_wheelRemainder %= kWheelDeltaPerLine;
        UserInput input = MakeInput(WM_MOUSEWHEEL, window->handle, event.buttons(), event.modifiers());
        input.point = GetScreenPoint(event);
        input.parameter = lines;
        QueueInput(std::move(input));
    }
    event.accept();
    return true;
}
