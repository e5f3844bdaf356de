#include "platform/core/code_page.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/keys.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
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
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent*) override { g_keyWasLeft = true; }

private:
    HWND m_window;
};

class CWindowWidget : public CSurfaceWidget {
public:
    CWindowWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : CSurfaceWidget(window, parent, flags)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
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
        event->ignore();
        QueueInputCall([handle = GetWindow()] {
            if (const WindowPtr window = FindWindowState(handle); window && window->TakesInput())
                PostMessage(handle, WM_SYSCOMMAND, SC_CLOSE);
        });
    }

    void paintEvent(QPaintEvent* event) override
    {
        const WindowPtr window = FindWindowState(GetWindow());
        const QImage image = window ? window->image : QImage();
        QPainter painter(this);
        if (!QRectF({}, image.deviceIndependentSize()).contains(event->rect()))
            painter.fillRect(event->rect(), palette().window());
        painter.drawImage(0, 0, image);
    }
};

/// The desktop's frame around a top-level window.
class CDesktopShell : public CWindowShell {
public:
    explicit CDesktopShell(WindowState& window) : m_window(window) {}

    void SetContentRect(const CRect& rect) override
    {
        QWidget& widget = *m_window.widget;
        const QRect geometry(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
        if (m_window.framedByShell && !m_window.Has(WS_THICKFRAME))
            widget.setFixedSize(geometry.size());
        widget.setGeometry(geometry);
    }

    void SetVisible(bool visible, bool activate) override
    {
        QWidget& widget = *m_window.widget;
        if (visible) {
            const Qt::WindowStates state = widget.windowState();
            if (const Qt::WindowFlags flags = ChooseFlags(activate); flags != widget.windowFlags())
                widget.setWindowFlags(flags);
            SetContentRect(m_window.content + m_window.rect.TopLeft());
            widget.setWindowState(state);
            widget.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
            if (m_window.windowClass.icon != 0)
                widget.setWindowIcon(QPixmap::fromImage(GetIconImage(m_window.windowClass.icon)));
        }
        widget.setVisible(visible);
    }

    void SetState(SizeType state) override
    {
        Qt::WindowStates states;
        states.setFlag(Qt::WindowMinimized, state == SIZE_MINIMIZED);
        states.setFlag(Qt::WindowMaximized, m_window.Has(WS_MAXIMIZE));
        m_window.widget->setWindowState(states);
    }

    void SetTitle(std::string_view title) override
    {
        // Qt would take a single "[*]" for the place of its modified mark.
        m_window.widget->setWindowTitle(QString::fromStdU16String(AnsiToUtf16(title)).replace("[*]", "[*][*]"));
    }

    void Raise() override
    {
        if (m_window.widget->isVisible())
            m_window.widget->raise();
    }

private:
    Qt::WindowFlags ChooseFlags(bool activate) const
    {
        if (!m_window.Has(WS_CAPTION) && !activate)
            return Qt::ToolTip;
        Qt::WindowFlags flags = m_window.owner && !m_window.Has(WS_MINIMIZEBOX) ? Qt::Dialog : Qt::Window;
        if (!m_window.framedByShell)
            return flags | Qt::FramelessWindowHint;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        flags.setFlag(Qt::WindowSystemMenuHint, m_window.Has(WS_SYSMENU));
        flags.setFlag(Qt::WindowCloseButtonHint, m_window.Has(WS_SYSMENU) && m_window.closeEnabled);
        flags.setFlag(Qt::WindowMinimizeButtonHint, m_window.Has(WS_SYSMENU | WS_MINIMIZEBOX));
        flags.setFlag(Qt::WindowMaximizeButtonHint, m_window.Has(WS_SYSMENU | WS_MAXIMIZEBOX));
        return flags;
    }

    WindowState& m_window;
};

struct RetiredWidgets {
    struct Entry {
        std::unique_ptr<CWindowShell> shell;
        QPointer<QWidget> widget;
    };

    std::vector<Entry> entries;
};

QRect GetClientGeometry(const WindowState& window)
{
    return AsQRect(window.client - window.content.TopLeft());
}

QWidget* GetChildArea(WindowState& window)
{
    if (!window.childArea) {
        window.childArea = new CSurfaceWidget(window.handle, GetWindowWidget(window.handle));
        window.childArea->setGeometry(GetClientGeometry(window));
        window.childArea->lower();
        window.childArea->show();
    }
    return window.childArea;
}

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
        window.widget->setGeometry(AsQRect(window.content + window.rect.TopLeft()));
        SyncWidgetGeometry(window);
    }
}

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
    if (window.shell)
        GetLasting<RetiredWidgets>().entries.push_back({std::move(window.shell), nullptr});
    window.widget = window.childArea = window.hosted = window.topStrip = nullptr;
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

bool ForwardKeyToWidget(QWidget& widget, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool isCharacter = message == WM_CHAR;
    const auto character = isCharacter ? static_cast<unsigned>(wParam) : GetKeyCharacter(lParam);
    const bool printable = character >= ' ' && (isCharacter || (message == WM_KEYDOWN && !IsKeyDown(VK_CONTROL)));
    if (printable != isCharacter)
        return false;

    const QChar unicode = AnsiToUnicode(static_cast<char>(character));
    const Qt::KeyboardModifiers modifiers = GetHeldModifiers();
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
    if (!window.shell)
        window.widget->setGeometry(AsQRect(window.rect));
    const QRect client = GetClientGeometry(window);
    if (window.childArea)
        window.childArea->setGeometry(client);
    if (window.hosted)
        window.hosted->setGeometry(client);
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
    QWidget* above = nullptr;
    for (const WindowState* const sibling : siblings) {
        if (sibling == &window)
            break;
        if (sibling->widget && !sibling->shell)
            above = sibling->widget;
    }
    if (above)
        window.widget->stackUnder(above);
    else
        window.widget->raise();
}

void SyncWidgetVisibility(WindowState& window, bool activate)
{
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

void RetireWidgets(WindowState& window)
{
    if (window.shell)
        window.shell->SetVisible(false, false);
    else if (window.widget)
        window.widget->hide();
    if (window.widget)
        GetLasting<RetiredWidgets>().entries.push_back({std::move(window.shell), window.widget});
    window.widget = window.childArea = window.hosted = window.topStrip = nullptr;
    window.image = {};
}

void FreeRetiredWidgets()
{
    for (auto& [shell, widget] : std::exchange(GetLasting<RetiredWidgets>().entries, {})) {
        shell.reset();
        delete widget.data();
    }
}

void AbandonWidgets()
{
    for (WindowState* const window : GetSiblings(nullptr))
        AbandonTree(*window);
}
