/*
 * Builds Qt mouse, wheel, key, drop and close events and sends them at once, so their handlers
 * have run when a call returns. Pointer input is given to the top-level QWindow, not to a widget,
 * which leaves Qt to pick the widget under the point. Key input ignores any window argument and
 * follows popup, modal and active windows instead. The mouse buttons held are remembered between
 * calls, so each press needs its release. Pointer input for a window that is not shown is dropped.
 */
#include "platform/window/test_input.h"

#include "platform/window/internal/keys.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Carried from call to call, so that a Move after LeftDown reports the left button as held, which
// makes it a drag.
constinit Qt::MouseButtons g_buttons;

Qt::KeyboardModifiers ToQtModifiers(KeyModifiers held)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, held.shift);
    modifiers.setFlag(Qt::ControlModifier, held.control);
    modifiers.setFlag(Qt::AltModifier, held.alt);
    return modifiers;
}

struct PointerTarget {
    QWindow* window = nullptr;
    QPointF local;
    QPointF global;
};

// Returns a null window if the handle is dead or its window is not shown; callers have to test for
// that.
PointerTarget FindPointerTarget(HWND handle, CPoint point)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window || !window->IsShown())
        return {};
    ServeDisplay(false);
    const QWidget* const top = GetWindowWidget(handle)->window();
    const CPoint screenPoint = window->GetClientOrigin() + point;
    const QPointF global(screenPoint.x, screenPoint.y);
    // With the client origin at screen (110,130), point (5,5) is global (115,135); in a top-level
    // widget at (100,100) that is local (15,35).
    return {top->windowHandle(), top->mapFromGlobal(global), global};
}

// A popup takes keys before a modal widget, and that before the active window. Returns null if
// none of them exists.
QWindow* FindKeyTarget()
{
    EnsureApplication();
    ServeDisplay(false);
    const WindowPtr active = GetActiveState();
    const QWidget* widget = QApplication::activePopupWidget();
    if (!widget)
        widget = QApplication::activeModalWidget();
    if (!widget)
        widget = active && active->widget ? active->widget.data() : QApplication::activeWindow();
    return widget ? widget->window()->windowHandle() : nullptr;
}

/// Qt learns from a press which widget gets the release, but of a double click it delivers no press.
class CPressSwallower : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Only widgets are kept from seeing the press. The QWindow must still receive it, because
        // Qt finds the widget from there.
        return receiver->isWidgetType() && event->type() == QEvent::MouseButtonPress;
    }
};

QEvent::Type ToEventType(MouseAction action)
{
    switch (action) {
    case MouseAction::LeftDown:
    case MouseAction::RightDown:
        return QEvent::MouseButtonPress;
    case MouseAction::LeftUp:
    case MouseAction::RightUp:
        return QEvent::MouseButtonRelease;
    case MouseAction::LeftDoubleClick:
        return QEvent::MouseButtonDblClick;
    case MouseAction::Move:
        break;
    }
    return QEvent::MouseMove;
}

} // namespace

void InjectMouse(HWND window, MouseAction action, CPoint point, KeyModifiers modifiers)
{
    const QEvent::Type type = ToEventType(action);
    const bool right = action == MouseAction::RightDown || action == MouseAction::RightUp;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : right ? Qt::RightButton : Qt::LeftButton;
    // Done before the event is built, so a press lists its own button as held and a release does
    // not. It also comes before the target test, so a release clears the button even if the window
    // has gone.
    if (type != QEvent::MouseMove)
        g_buttons.setFlag(button, type != QEvent::MouseButtonRelease);

    const PointerTarget target = FindPointerTarget(window, point);
    if (!target.window)
        return;
    const auto send = [&](QEvent::Type kind) {
        QMouseEvent event(kind, target.local, target.local, target.global, button, g_buttons, ToQtModifiers(modifiers));
        QCoreApplication::sendEvent(target.window, &event);
    };
    // The extra press only makes Qt note the widget for the coming release. The filter goes away
    // with the swallower at the end of this block, before the double click is sent.
    if (type == QEvent::MouseButtonDblClick) {
        CPressSwallower swallower;
        QCoreApplication::instance()->installEventFilter(&swallower);
        send(QEvent::MouseButtonPress);
    }
    send(type);
}

void InjectTextDrop(HWND window, CPoint point, std::string_view utf8)
{
    const PointerTarget target = FindPointerTarget(window, point);
    if (!target.window)
        return;
    QMimeData data;
    data.setText(QString::fromUtf8(utf8));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(target.local.toPoint(), actions, &data, Qt::LeftButton, {});
    QDragMoveEvent move(target.local.toPoint(), actions, &data, Qt::LeftButton, {});
    QDropEvent drop(target.local, actions, &data, Qt::NoButton, {});
    // The order matters: Qt chooses the widget for the drop while it handles the enter and the
    // move.
    for (QEvent* const event : std::initializer_list<QEvent*>{&enter, &move, &drop})
        QCoreApplication::sendEvent(target.window, event);
}

void InjectWheel(HWND window, CPoint point, int notches)
{
    const PointerTarget target = FindPointerTarget(window, point);
    if (!target.window)
        return;
    // Qt counts a turn towards the user as negative, hence the sign: 2 notches give an angle of
    // -240.
    QWheelEvent event(target.local, target.global, {}, {0, -notches * QWheelEvent::DefaultDeltasPerStep}, g_buttons, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target.window, &event);
}

void InjectKey(UINT key, KeyModifiers modifiers, char32_t character)
{
    // A handler of the key press may destroy the window; the QPointer then turns null and the
    // release is skipped.
    const QPointer<QWindow> target = FindKeyTarget();
    Qt::KeyboardModifiers held = ToQtModifiers(modifiers);
    held.setFlag(Qt::KeypadModifier, IsKeypadKey(key));
    // One code point may become two UTF-16 units, as for characters above U+FFFF.
    const QString text = character != 0 ? QString::fromUcs4(&character, 1) : QString();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, ToQtKey(key), held, text);
        if (target)
            QCoreApplication::sendEvent(target, &event);
    }
    // Queued rather than called, so it takes its turn when the caller pumps.
    QueueInputCall(ForgetKeys);
}

void InjectCloseRequest(HWND window)
{
    QCloseEvent event;
    // Goes straight to the widget. Sending the event closes nothing by itself; what happens is up
    // to the widget's handler.
    if (QWidget* const widget = GetWindowWidget(window))
        QCoreApplication::sendEvent(widget, &event);
}
