/*
 * Shows each WindowState through Qt widgets that are made when first asked for, parents before
 * children. The state is the authority: the Sync functions copy its geometry, stacking, visibility
 * and enabled flag into whatever widgets exist, and painting reads its image. A child's widget
 * lies in its parent's childArea, while a top-level one is run by a CDesktopShell. Widgets find
 * their state again by handle, as they can outlive it. At the end they are either retired, to be
 * deleted later, or just forgotten.
 */
#include "platform/core/code_page.h"
#include "platform/window/internal/keys.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <utility>

namespace {

/// Set when a key that we forwarded was left by its widget and climbed up to the window's.
constinit bool g_keyWasLeft = false;

/// A widget through which one of our windows is seen.
class CSurfaceWidget : public QWidget {
public:
    CSurfaceWidget(HWND window, QWidget* parent, Qt::WindowFlags flags = {}) : QWidget(parent, flags), m_window(window)
    {
        setMouseTracking(true);
    }

    HWND GetWindow() const { return m_window; }

protected:
    // Keeps Qt from moving the focus on Tab, which then arrives as an ordinary key press.
    bool focusNextPrevChild(bool) override { return false; }
    // The event stays accepted here, which ends its climb, so only the flag tells
    // ForwardKeyToWidget that the inner widget did not want the key.
    void keyPressEvent(QKeyEvent*) override { g_keyWasLeft = true; }

private:
    HWND m_window;
};

class CWindowWidget : public CSurfaceWidget {
public:
    CWindowWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : CSurfaceWidget(window, parent, flags)
    {
        // Qt then clears nothing before a paint, so paintEvent must cover the whole exposed area
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Only events that come from the window system are reported, and only for a top-level
        // widget.
        if (isWindow() && event->spontaneous() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange)) {
            NoteShellChanged(GetWindow(), AsCRect(geometry()),
                             isMinimized()   ? SIZE_MINIMIZED
                             : isMaximized() ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED);
        }
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!isWindow())
            return;
        // The widget stays open; the program decides when SC_CLOSE reaches it. The window is
        // looked up again in the queued call because it may be gone or disabled by then.
        event->ignore();
        QueueInputCall([handle = GetWindow()] {
            if (const WindowPtr window = FindWindowState(handle); window && window->TakesInput())
                PostMessage(handle, WM_SYSCOMMAND, SC_CLOSE);
        });
    }

    void paintEvent(QPaintEvent* event) override
    {
        const WindowPtr window = FindWindowState(GetWindow());
        const QRect drawn = window ? window->image.GetRect() : QRect();
        QPainter painter(this);
        // The image can be smaller than the widget, or missing when the window is gone; the
        // palette's colour covers what it leaves bare.
        if (!drawn.contains(event->rect()))
            painter.fillRect(event->rect(), palette().window());
        if (!window)
            return;
        const CWindowImage& image = window->image;
        // Asked before GetPixels, which would make the pixels and so defeat the cheap path of
        // plain fills.
        if (image.HasPixels()) {
            painter.drawImage(0, 0, window->image.GetPixels());
            return;
        }
        painter.fillRect(drawn & event->rect(), QColor(image.GetBlank()));
        if (image.GetFills().empty())
            return;
        // Fills count screen pixels but the painter counts 96-dpi ones. At a ratio of 1.5, a fill
        // 150 wide is scaled to 100.
        painter.scale(1 / image.GetRatio(), 1 / image.GetRatio());
        for (const CWindowImage::SolidFill& fill : image.GetFills()) {
            for (const QRect& rect : fill.area)
                painter.fillRect(rect, QColor(fill.color));
        }
    }
};

struct RetiredWidgets {
    std::vector<QPointer<QWidget>> widgets;
};

// Deletes the shell but only clears the pointers to the widgets; whoever must delete those has to
// note them first.
void ForgetWidgets(WindowState& window)
{
    window.shell.reset();
    window.widget = window.childArea = window.hosted = window.topStrip = nullptr;
}

// Both rectangles start from the corner of `rect`, and the widget covers `content`. With content
// at (4, 23) and client at (6, 25), the client area begins at (2, 2) in the widget.
QRect GetClientGeometry(const WindowState& window)
{
    return AsQRect(window.client - window.content.TopLeft());
}

QWidget* GetChildArea(WindowState& window)
{
    if (!window.childArea) {
        window.childArea = new CSurfaceWidget(window.handle, GetWindowWidget(window.handle));
        window.childArea->setGeometry(GetClientGeometry(window));
        // Beneath its siblings in the window's widget, so the children never cover a hosted widget
        // or the top strip.
        window.childArea->lower();
        window.childArea->show();
    }
    return window.childArea;
}

// The widget is stored before the Sync calls, which do nothing without one. A child asks for its
// parent's childArea, and this makes any missing ancestors first.
void MakeWidget(WindowState& window)
{
    EnsureApplication();
    if (window.parent) {
        window.widget = new CWindowWidget(window.handle, GetChildArea(*window.parent), {});
        window.widget->setMask(window.shape);
        SyncWidgetStacking(window);
        SyncWidgetGeometry(window);
        window.widget->setVisible(window.Has(WS_VISIBLE));
    } else {
        window.widget = new CWindowWidget(window.handle, GetWindowWidget(window.owner), Qt::Window);
        window.shell = std::make_unique<CDesktopShell>(window);
        window.shell->SetTitle(window.text);
        // Set here because SyncWidgetGeometry leaves the place of a widget with a shell alone.
        window.widget->setGeometry(AsQRect(window.content + window.rect.TopLeft()));
        SyncWidgetGeometry(window);
    }
}

// Hidden children are skipped with all their descendants; they get widgets once they are shown.
void MakeVisibleWidgets(WindowState& window)
{
    GetWindowWidget(window.handle);
    for (WindowState* const child : window.children) {
        if (child->Has(WS_VISIBLE))
            MakeVisibleWidgets(*child);
    }
}

void AbandonTree(WindowState& window)
{
    ForgetWidgets(window);
    for (WindowState* const child : window.children)
        AbandonTree(*child);
}

Qt::KeyboardModifiers GetHeldModifiers()
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, IsKeyDown(VK_SHIFT));
    modifiers.setFlag(Qt::ControlModifier, IsKeyDown(VK_CONTROL));
    modifiers.setFlag(Qt::AltModifier, IsKeyDown(VK_MENU));
    return modifiers;
}

} // namespace

QWidget* GetWindowWidget(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    if (window && !window->widget)
        MakeWidget(*window);
    return window ? window->widget.data() : nullptr;
}

HWND GetSurfaceWindow(const QWidget* widget)
{
    const auto* const surface = dynamic_cast<const CSurfaceWidget*>(widget);
    return surface ? surface->GetWindow() : kNoWindow;
}

// Climbs from a widget of Qt's, such as a hosted control, to the nearest one that stands for a
// window.
HWND FindWindowOfWidget(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const HWND window = GetSurfaceWindow(widget))
            return window;
    }
    return kNoWindow;
}

void HostWidget(HWND handle, QWidget* widget)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return;
    window->hosted = widget;
    widget->setParent(GetWindowWidget(handle));
    CalculateClient(*window);
    SyncWidgetEnabled(*window);
    // Needed because setParent hides a widget.
    widget->show();
    if (GetFocusState() == window)
        SyncWidgetFocus();
}

void SetWindowShape(HWND handle, const QRegion& shape)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window || window->shape == shape)
        return;
    window->shape = shape;
    if (window->widget)
        window->widget->setMask(shape);
}

// Sends each key press to the widget once, though it may come as both WM_KEYDOWN and WM_CHAR.
// Printable characters go with WM_CHAR, the rest with the key message: for 'a' the WM_KEYDOWN is
// refused here and the WM_CHAR sent, for Enter (13) the other way round. Returns whether the
// widget used the key.
bool ForwardKeyToWidget(QWidget& widget, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool isCharacter = message == WM_CHAR;
    const auto character = isCharacter ? static_cast<unsigned>(wParam) : GetKeyCharacter(lParam);
    const bool printable = character >= ' ' && (isCharacter || (message == WM_KEYDOWN && !IsKeyDown(VK_CONTROL)));
    if (printable != isCharacter)
        return false;

    const QChar unicode = AnsiToUnicode(static_cast<char>(character));
    const Qt::KeyboardModifiers modifiers = GetHeldModifiers();
    // Qt numbers letter keys by their capitals, so 'a' is sent as key 0x41 with the text "a". Alt
    // is dropped for a printable character, so that it counts as text and not as an Alt
    // combination.
    QKeyEvent event(QEvent::KeyPress, printable ? unicode.toUpper().unicode() : ToQtKey(static_cast<UINT>(wParam)),
                    printable ? modifiers & ~Qt::AltModifier : modifiers,
                    character != 0 && message != WM_SYSKEYDOWN ? QString(unicode) : QString(), lParam & KF_REPEAT);
    g_keyWasLeft = false;
    QCoreApplication::sendEvent(&widget, &event);
    return event.isAccepted() && !g_keyWasLeft;
}

void SyncWidgetGeometry(WindowState& window)
{
    if (!window.widget)
        return;
    // A child's `rect` can be used as it is, since its parent's childArea begins at the client
    // corner.
    if (!window.shell)
        window.widget->setGeometry(AsQRect(window.rect));
    const QRect client = GetClientGeometry(window);
    if (window.childArea)
        window.childArea->setGeometry(client);
    if (window.hosted)
        window.hosted->setGeometry(client);
    // The strip sits just above the client area: with the client at y = 40 and a height of 26 it
    // starts at 14.
    if (window.topStrip)
        window.topStrip->setGeometry(client.x(), client.y() - window.topStripHeight, client.width(),
                                     window.topStripHeight);
    SyncScrollBars(window);
}

void SyncWidgetStacking(WindowState& window)
{
    if (!window.widget)
        return;
    const auto& siblings = GetSiblings(window.parent);
    if (window.shell) {
        if (!siblings.empty() && siblings.front() == &window)
            window.shell->Raise();
        return;
    }
    // Siblings are topmost first, so the last one with a widget before this window is its nearest
    // neighbour above. For A, B, C where B has no widget, C goes under A.
    QWidget* above = nullptr;
    for (const WindowState* const sibling : siblings) {
        if (sibling == &window)
            break;
        if (sibling->widget)
            above = sibling->widget;
    }
    if (above)
        window.widget->stackUnder(above);
    else
        window.widget->raise();
}

void SyncWidgetVisibility(WindowState& window, bool activate)
{
    // Descendants get their widgets before this one is shown. While an ancestor is hidden, nothing
    // is made.
    if (window.IsShown())
        MakeVisibleWidgets(window);
    if (window.shell)
        window.shell->SetVisible(window.Has(WS_VISIBLE), activate);
    else if (window.widget)
        window.widget->setVisible(window.Has(WS_VISIBLE));
    if (window.Has(WS_VISIBLE) && window.Holds(GetFocusState().get()))
        SyncWidgetFocus();
}

void SyncWidgetEnabled(WindowState& window)
{
    if (window.hosted)
        window.hosted->setEnabled(!window.Has(WS_DISABLED));
    SyncScrollBars(window);
}

// Hides the widget at once but leaves deletion to FreeRetiredWidgets, so that it is not deleted in
// the middle of its own event.
void RetireWidgets(WindowState& window)
{
    if (window.widget) {
        window.widget->hide();
        GetLasting<RetiredWidgets>().widgets.push_back(window.widget);
    }
    ForgetWidgets(window);
    window.image.Drop();
}

void FreeRetiredWidgets()
{
    // The list is emptied first, so a widget retired during the deletions waits for the next call.
    // One already deleted along with its parent has become null, which delete ignores.
    for (const QPointer<QWidget>& widget : std::exchange(GetLasting<RetiredWidgets>().widgets, {}))
        delete widget.data();
}

void AbandonWidgets()
{
    for (WindowState* const window : GetSiblings(nullptr))
        AbandonTree(*window);
}
