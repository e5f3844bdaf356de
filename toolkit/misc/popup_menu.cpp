/*
 * Builds context menus item by item with labels from the string table, and tracks them at a point
 * in a window's own coordinates.
 */
#include "toolkit/misc/popup_menu.h"

#include "platform/core/string_table.h"
#include "platform/window/window.h"

void AppendMenuCommand(UINT command, bool enabled, CMenu& menu)
{
    AppendMenuCheckCommand(command, false, enabled, menu);
}

void AppendMenuCheckCommand(UINT command, bool checked, bool enabled, CMenu& menu)
{
    // Command 500, for example, is labelled with string 501.
    menu.AppendMenu(command, LoadString(static_cast<int>(command) + 1), enabled, checked);
}

void AppendMenuString(UINT command, int stringId, bool enabled, CMenu& menu)
{
    menu.AppendMenu(command, LoadString(stringId), enabled);
}

void TrackPopupMenuAt(const CMenu& menu, CPoint point, const CWnd& window)
{
    menu.TrackPopupMenu(window.ClientToScreen(point), window);
}
