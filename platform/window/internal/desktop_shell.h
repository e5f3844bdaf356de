#pragma once

#include "platform/core/geometry.h"
#include "platform/window/styles.h"

#include <Qt>

#include <string_view>

struct WindowState;

/// The desktop's side of a top-level window. The window has one for as long as it has a widget.
class CDesktopShell {
public:
    explicit CDesktopShell(WindowState& window) : m_window(window) {}

    /// Where the widget shall lie on the screen while neither maximized nor minimized.
    void SetContentRect(const CRect& rect);
    void SetVisible(bool visible, bool activate);
    void SetState(SizeType state);
    void SetTitle(std::string_view title);
    void Raise();

private:
    Qt::WindowFlags ChooseFlags(bool activate) const;

    WindowState& m_window;
};
