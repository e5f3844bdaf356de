/*
 * Carries a window's place, visibility, state, title and stacking over to its Qt widget. Nothing
 * is kept here: the methods read the styles, rectangles and class icon from WindowState when they
 * are called. Showing does the most work, since it may change the window flags and must then place
 * the widget again and put its state back before it becomes visible.
 */
#include "platform/window/internal/desktop_shell.h"

#include "platform/core/code_page.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <QIcon>

#include <algorithm>

void CDesktopShell::SetContentRect(const CRect& rect)
{
    QWidget& widget = *m_window.widget;
    // An empty or inverted rectangle still gives a widget of 1 by 1.
    const QRect geometry(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    // The fixed size must come first: setGeometry keeps to the widget's size limits, so the limits
    // of the previous size would hold back the new one.
    if (HasDesktop() && m_window.framedByShell && !m_window.Has(WS_THICKFRAME))
        widget.setFixedSize(geometry.size());
    widget.setGeometry(geometry);
}

void CDesktopShell::SetVisible(bool visible, bool activate)
{
    QWidget& widget = *m_window.widget;
    if (visible) {
        // Changing the flags hides the widget and may make its native window anew, so the state is
        // read first and put back below. Equal flags are not set again, which spares a visible
        // window that.
        const Qt::WindowStates state = widget.windowState();
        if (const Qt::WindowFlags flags = ChooseFlags(activate); flags != widget.windowFlags())
            widget.setWindowFlags(flags);
        // `content` counts from the window's corner: a content left of 4 in a window at 100 puts
        // the widget at 104.
        SetContentRect(m_window.content + m_window.rect.TopLeft());
        widget.setWindowState(state);
        widget.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        if (m_window.windowClass.icon != 0)
            widget.setWindowIcon(QPixmap::fromImage(GetIconImage(m_window.windowClass.icon)));
    }
    widget.setVisible(visible);
}

void CDesktopShell::SetState(SizeType state)
{
    Qt::WindowStates states;
    states.setFlag(Qt::WindowMinimized, state == SIZE_MINIMIZED);
    // Taken from the style, not from `state`, so a window minimized while maximized carries both
    // flags and can return to maximized.
    states.setFlag(Qt::WindowMaximized, m_window.Has(WS_MAXIMIZE));
    m_window.widget->setWindowState(states);
}

void CDesktopShell::SetTitle(std::string_view title)
{
    // Qt would take a single "[*]" for the place of its modified mark.
    m_window.widget->setWindowTitle(QString::fromStdU16String(AnsiToUtf16(title)).replace("[*]", "[*][*]"));
}

void CDesktopShell::Raise()
{
    if (HasDesktop() && m_window.widget->isVisible())
        m_window.widget->raise();
}

Qt::WindowFlags CDesktopShell::ChooseFlags(bool activate) const
{
    // The X platform gives a tool tip these hints itself, and makes its native window again at its first show when
    // they were not asked for.
    if (!m_window.Has(WS_CAPTION) && !activate)
        return Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    // An owned window without a minimize box becomes a dialog to the desktop.
    Qt::WindowFlags flags = m_window.owner && !m_window.Has(WS_MINIMIZEBOX) ? Qt::Dialog : Qt::Window;
    if (!m_window.framedByShell)
        return flags | Qt::FramelessWindowHint;
    // CustomizeWindowHint switches off Qt's default title bar buttons, so that just those chosen
    // below appear.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowSystemMenuHint, m_window.Has(WS_SYSMENU));
    flags.setFlag(Qt::WindowCloseButtonHint, m_window.Has(WS_SYSMENU) && m_window.closeEnabled);
    flags.setFlag(Qt::WindowMinimizeButtonHint, m_window.Has(WS_SYSMENU | WS_MINIMIZEBOX));
    flags.setFlag(Qt::WindowMaximizeButtonHint, m_window.Has(WS_SYSMENU | WS_MAXIMIZEBOX));
    return flags;
}
