#include "platform/frames/internal/qt_menu.h"
#include "platform/frames/test_menus.h"
#include "platform/window/internal/hosting.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

#include <QWindow>

#include <utility>

namespace {

CQtMenu* g_tracked = nullptr;

QAction* FindCommand(const QMenu& menu, UINT command)
{
    for (QAction* action : menu.findChildren<QAction*>()) {
        if (action->data().toUInt() == command && action->isEnabled())
            return action;
    }
    return nullptr;
}

} // namespace

void CMenu::TrackPopupMenu(CPoint screenPoint, const CWnd& owner) const
{
    // A loss of the focus that Qt has yet to hear of would close the menu at once.
    const HWND window = owner.GetSafeHwnd();
    EnsureApplication();
    ServeDisplay(false);

    const QWidget* ownerWidget = GetWindowWidget(window);
    if (!ownerWidget || GetItems().empty())
        return;

    // The owner may be destroyed while we pump, so its widget must not become the menu's parent.
    UINT command = 0;
    CQtMenu popup(nullptr, {.chosen = [&command](UINT id) { command = id; }});
    popup.SetSource(*this);
    popup.winId();
    popup.windowHandle()->setTransientParent(ownerWidget->window()->windowHandle());

    ReleaseCapture();
    popup.popup({screenPoint.x, screenPoint.y});
    CQtMenu* const outer = std::exchange(g_tracked, &popup);
    while (popup.isVisible()) {
        if (!PumpMessage() || !IsWindow(window))
            popup.close();
    }
    g_tracked = outer;

    if (command != 0)
        PostMessage(window, WM_COMMAND, command);
}

CMenu GetTrackedMenu()
{
    return g_tracked ? g_tracked->GetSource() : CMenu();
}

bool EndTrackedMenu(UINT command)
{
    if (!g_tracked)
        return false;
    QAction* action = command != 0 ? FindCommand(*g_tracked, command) : nullptr;
    g_tracked->close();
    if (action)
        action->trigger();
    return action || command == 0;
}
