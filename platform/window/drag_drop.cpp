/*
 * Runs drags that start in this process and delivers drags to registered targets. DoDragDrop waits
 * for the pointer to leave the start rectangle, then lets Qt run the drag on a desktop or follows
 * the mouse itself on the offscreen display. Either way a CDragVisit turns pointer movement into
 * calls on the target; on a desktop it is fed by the CDropFilter that Register installs. While Qt
 * runs a drag of ours, g_ownDrag hands the full data to the filter and brings the dropped visit
 * back, so that OnDrop runs after Qt's loop has ended.
 */
#include "platform/window/drag_drop.h"

#include "platform/core/clock.h"
#include "platform/window/internal/outside_text.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/message_loop.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <utility>

namespace {

constexpr int kScrollMilliseconds = 80;
constexpr int kPaintMilliseconds = 15;
/// Gives a drag without text something to offer.
constexpr char kLocalMimeType[] = "application/x-vantrell-item";

/// One stay of a drag over one target.
class CDragVisit {
public:
    CDragVisit(const WindowState& window, COleDataObject data, DROPEFFECT allowed)
        : m_window(window.handle), m_target(window.dropTarget), m_data(std::move(data)), m_allowed(allowed)
    {
    }

    HWND GetWindow() const { return m_window; }
    DROPEFFECT GetEffect() const { return m_effect; }

    // The point and keys are stored before asking. If a question is still pending, this one is
    // skipped, but the next Ask, from a move or the timer, uses the newest position.
    void MoveTo(CPoint point, UINT keyState)
    {
        m_point = point;
        m_keyState = keyState;
        Ask();
    }

    void Ask()
    {
        // A target may wait for the server, and the drag goes on meanwhile.
        if (std::exchange(m_asking, true))
            return;
        // Masked to what the source permits: a target that answers 3, copy and move, to a source
        // allowing just copy gets 1. Until the answer arrives, GetEffect gives the previous one.
        m_effect = AskTarget() & m_allowed;
        m_asking = false;
    }

    void Leave()
    {
        // A target that was never entered hears of no leave, nor does one whose window is gone.
        if (m_entered && m_target && IsWindow(m_window))
            m_target->OnDragLeave();
    }

    DROPEFFECT Drop()
    {
        // Relies on the effect of the last completed question. Without an effect, or with a target
        // no longer able to take input, the visit ends as a leave instead.
        if (m_effect == DROPEFFECT_NONE || !IsTargetReady()) {
            Leave();
            return DROPEFFECT_NONE;
        }
        return m_target->OnDrop(m_data, m_effect, m_point) ? m_effect : DROPEFFECT_NONE;
    }

private:
    bool IsTargetReady() const
    {
        // Looked up afresh at each use, because a target's handler may pump messages and the
        // window may be destroyed or stop taking input meanwhile.
        const WindowPtr window = FindWindowState(m_window);
        return m_target && window && window->TakesInput();
    }

    DROPEFFECT AskTarget()
    {
        if (!IsTargetReady())
            return DROPEFFECT_NONE;
        // Set only once the target is ready, so a window that did not take input at first still
        // gets OnDragEnter before any OnDragOver.
        const bool entering = !std::exchange(m_entered, true);
        const int64_t now = GetTickCount();
        if (entering) {
            // Entering starts the scroll clock. For an entry at 1000, a question at 1050 goes
            // straight to OnDragOver, and the first OnDragScroll comes at 1080 or later.
            m_lastScroll = now;
            return m_target->OnDragEnter(m_data, m_keyState, m_point);
        }
        if (now - m_lastScroll >= kScrollMilliseconds) {
            m_lastScroll = now;
            // Scrolling may have ended the target or its window, so readiness is checked again
            // before OnDragOver.
            if (m_target->OnDragScroll(m_keyState, m_point) || !IsTargetReady())
                return DROPEFFECT_NONE;
        }
        return m_target->OnDragOver(m_data, m_keyState, m_point);
    }

    HWND m_window;
    // Weak, as the target may be destroyed during the visit.
    WeakRef<COleDropTarget> m_target;
    COleDataObject m_data;
    DROPEFFECT m_allowed;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
    CPoint m_point;
    UINT m_keyState = 0;
    int64_t m_lastScroll = 0;
    bool m_entered = false;
    bool m_asking = false;
};

/// The drag that this process has begun.
struct OwnDrag {
    // Refers to the caller's object, which outlives the drag because DoDragDrop does not return
    // before it ends.
    const COleDataObject& data;
    // The visit in which the button was released, kept for DragOnDesktop to finish. Null if the
    // drop was not on one of our targets.
    std::shared_ptr<CDragVisit> dropped;
};

// Set only while Qt's drag loop runs; DoDragDrop refuses to begin another drag meanwhile.
constinit OwnDrag* g_ownDrag = nullptr;

Qt::DropActions ToQtActions(DROPEFFECT effects)
{
    Qt::DropActions actions;
    actions.setFlag(Qt::CopyAction, effects & DROPEFFECT_COPY);
    actions.setFlag(Qt::MoveAction, effects & DROPEFFECT_MOVE);
    return actions;
}

DROPEFFECT FromQtActions(Qt::DropActions actions)
{
    // Qt's other actions, such as a link, count as no effect.
    return (actions & Qt::CopyAction ? DROPEFFECT_COPY : 0) | (actions & Qt::MoveAction ? DROPEFFECT_MOVE : 0);
}

/// Turns the drag events of a target's widget into visits. Owned by that widget.
class CDropFilter : public QObject {
public:
    CDropFilter(HWND window, QWidget& widget) : QObject(&widget), m_window(window)
    {
        widget.setAcceptDrops(true);
        widget.installEventFilter(this);
        connect(&m_repeat, &QTimer::timeout, this, [this] {
            // The local copy keeps the visit alive if a leave arrives while its target is being
            // asked.
            if (const auto visit = m_visit)
                visit->Ask();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
            Enter(*static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragMove:
            Move(*static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragLeave:
            Leave();
            return true;
        case QEvent::Drop:
            Drop(*static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    std::shared_ptr<CDragVisit> EndVisit()
    {
        // Taking the visit out and stopping the timer together ensures that no repeated question
        // follows the end.
        m_repeat.stop();
        return std::exchange(m_visit, nullptr);
    }

    static void Answer(QDropEvent& event, DROPEFFECT effect)
    {
        // Qt wants a single action, so move wins when both bits are set: 3 becomes MoveAction and
        // 1 becomes CopyAction.
        event.setDropAction(effect & DROPEFFECT_MOVE ? Qt::MoveAction : effect ? Qt::CopyAction : Qt::IgnoreAction);
        event.setAccepted(effect != DROPEFFECT_NONE);
    }

    void Enter(QDropEvent& event)
    {
        // Ends a visit still open from before, so its target is not left without an OnDragLeave.
        Leave();
        const WindowPtr window = FindWindowState(m_window);
        if (!window)
            return;
        COleDataObject data;
        // Our own drag passes on the whole object, including the private format; an outside one
        // offers only its text.
        if (g_ownDrag)
            data = g_ownDrag->data;
        else if (event.mimeData()->hasText())
            data.text = FromOutsideText(event.mimeData()->text());
        m_visit = std::make_shared<CDragVisit>(*window, std::move(data), FromQtActions(event.possibleActions()));
        m_repeat.start(kScrollMilliseconds);
        // Whatever the effect here, or Qt would not tell of the moves that follow.
        event.accept();
    }

    void Move(QDropEvent& event)
    {
        const auto visit = m_visit;
        const WindowPtr window = FindWindowState(m_window);
        if (!visit || !window)
            return event.ignore();
        const QPoint point = event.position().toPoint();
        // Qt's point is relative to the content area, the target's to the client area. With
        // content at (1, 1) and client at (3, 21), the widget's (10, 30) becomes (8, 10).
        visit->MoveTo(CPoint{point.x(), point.y()} + window->content.TopLeft() - window->client.TopLeft(),
                      ToKeyState(event.buttons(), event.modifiers()));
        Answer(event, visit->GetEffect());
    }

    void Leave()
    {
        if (const auto visit = EndVisit())
            visit->Leave();
    }

    void Drop(QDropEvent& event)
    {
        const auto visit = EndVisit();
        // Qt needs its answer now, so it gets the last known effect; OnDrop itself runs later.
        Answer(event, visit ? visit->GetEffect() : DROPEFFECT_NONE);
        if (g_ownDrag)
            g_ownDrag->dropped = visit;
        else if (visit)
            PostCall(m_window, [visit] { visit->Drop(); });
    }

    HWND m_window;
    std::shared_ptr<CDragVisit> m_visit;
    QTimer m_repeat;
};

enum class Tracking { Stopped, Released, Cancelled };

/// Follows the captured mouse until `onMove` answers false or the drag ends.
Tracking TrackMouse(HWND source, const std::function<bool(CPoint screenPoint, UINT keyState)>& onMove)
{
    const WindowPtr window = FindWindowState(source);
    if (!window || !IsKeyDown(VK_LBUTTON))
        return Tracking::Cancelled;
    // The capture is also the loop's condition: when it goes to another window or is lost, the
    // loop ends without a result, which counts as cancelled.
    WindowObjects::Get(*window)->SetCapture();
    std::optional<Tracking> result;
    while (!result && GetCaptureState() == window) {
        MSG message;
        if (!PeekMessage(message)) {
            Yield();
        } else if (message.message == WM_MOUSEMOVE) {
            if (!onMove(window->GetClientOrigin() + UnpackPoint(message.lParam), static_cast<UINT>(message.wParam)))
                result = Tracking::Stopped;
        } else if (message.message == WM_LBUTTONUP) {
            result = Tracking::Released;
        } else if (message.message == WM_RBUTTONDOWN ||
                   (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)) {
            result = Tracking::Cancelled;
        } else if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
            // Painting, timers and the like go on, while keys other than Escape are swallowed.
            DispatchMessage(message);
        }
    }
    // Without a result the capture is no longer this window's to release.
    if (result)
        ReleaseCapture();
    return result.value_or(Tracking::Cancelled);
}

DROPEFFECT DragOnDesktop(const COleDataObject& data, DROPEFFECT allowed)
{
    // The drag takes ownership of this object in setMimeData.
    auto* const mimeData = new QMimeData;
    mimeData->setData(kLocalMimeType, {});
    if (data.text)
        mimeData->setText(ToOutsideText(*data.text));
    // Qt deletes the drag. Its source is no widget, as the window may be destroyed first.
    auto* const drag = new QDrag(QCoreApplication::instance());
    drag->setMimeData(mimeData);

    // Qt runs this loop. Only painting goes on, so that nothing opens a dialog under the drag.
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [] {
        for (MSG message; PeekMessage(message, kNoWindow, WM_PAINT, WM_PAINT);)
            DispatchMessage(message);
    });
    painter.start(kPaintMilliseconds);

    OwnDrag own{data};
    g_ownDrag = &own;
    const Qt::DropAction action = drag->exec(ToQtActions(allowed));
    g_ownDrag = nullptr;
    painter.stop();
    ForgetKeys();
    // A drop on our own window is carried out here, with g_ownDrag already cleared. Otherwise Qt
    // reports what the outside target did.
    return own.dropped ? own.dropped->Drop() : FromQtActions(action);
}

WindowPtr FindTargetAt(CPoint screenPoint)
{
    const CWnd* const hit = CWnd::WindowFromPoint(screenPoint);
    WindowState* window = hit ? FindWindowState(hit->GetSafeHwnd()).get() : nullptr;
    // Climbs to the nearest ancestor with a target, so a child without one belongs to its parent's
    // drop area.
    while (window && !window->dropTarget)
        window = window->parent;
    return window ? window->shared_from_this() : nullptr;
}

/// The offscreen display cannot drag, and has no windows but ours.
DROPEFFECT DragAmongOwnWindows(HWND source, const COleDataObject& data, DROPEFFECT allowed, CPoint start)
{
    std::optional<CDragVisit> visit;
    const auto move = [&](CPoint screenPoint, UINT keyState) {
        const WindowPtr window = FindTargetAt(screenPoint);
        // The old target is left before the next is entered, so at most one visit is open.
        if (visit && (!window || window->handle != visit->GetWindow())) {
            visit->Leave();
            visit.reset();
        }
        if (window && !visit)
            visit.emplace(*window, data, allowed);
        if (visit)
            visit->MoveTo(screenPoint - window->GetClientOrigin(), keyState);
        return true;
    };
    // The pointer has already moved out of the start rectangle, so the window beneath it is
    // entered without waiting for another move.
    move(start, MK_LBUTTON);
    const bool released = TrackMouse(source, move) == Tracking::Released;
    if (visit && !released)
        visit->Leave();
    return visit && released ? visit->Drop() : DROPEFFECT_NONE;
}

} // namespace

DROPEFFECT DoDragDrop(CWnd& source, const COleDataObject& data, DROPEFFECT allowed, const CRect& startRect)
{
    // Taken before tracking, which pumps messages and may see the source destroyed.
    const HWND handle = source.GetSafeHwnd();
    CPoint pointer;
    const auto isInside = [&](CPoint screenPoint, UINT) {
        // The point that ends the wait is kept as the start of an offscreen drag.
        pointer = screenPoint;
        return startRect.PtInRect(screenPoint);
    };
    // Only leaving the rectangle starts a drag; a release inside it is a plain click and gives no
    // effect.
    if (g_ownDrag || TrackMouse(handle, isInside) != Tracking::Stopped)
        return DROPEFFECT_NONE;
    SetCursor(IDC_ARROW);
    return HasDesktop() ? DragOnDesktop(data, allowed) : DragAmongOwnWindows(handle, data, allowed, pointer);
}

bool COleDropTarget::Register(CWnd& object)
{
    const WindowPtr window = FindWindowState(object.GetSafeHwnd());
    if (!window)
        return false;
    window->dropTarget = this;
    // One filter per widget is enough: it reads the window's current target at each entry, so
    // registering another target just replaces the pointer.
    if (QWidget& widget = *GetWindowWidget(window->handle); !widget.acceptDrops())
        new CDropFilter(window->handle, widget);
    return true;
}
