/*
 * Builds the system menu of an MDI child and opens it at the top left of the child's client area.
 * The items first pass through the frame's command update, so they are greyed as the command
 * handlers decide, and the chosen command is posted to the frame rather than to the child.
 */
#include "platform/frames/internal/system_menu.h"

#include "platform/core/string_table.h"
#include "platform/frames/frame_wnd.h"

namespace {

const CStringTable kPrompts{
    {SC_RESTORE, "Restore the window to normal size"}, {SC_MINIMIZE, "Reduce the window to an icon"},
    {SC_MAXIMIZE, "Enlarge the window to full size"},  {SC_CLOSE, "Close the active window"},
    {SC_NEXTWINDOW, "Switch to the next window"},
};

} // namespace

CMenu MakeSystemMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(SC_RESTORE, "&Restore");
    menu.AppendMenu(SC_MINIMIZE, "Mi&nimize");
    menu.AppendMenu(SC_MAXIMIZE, "Ma&ximize");
    menu.AppendSeparator();
    menu.AppendMenu(SC_CLOSE, "&Close\tCtrl+F4");
    menu.AppendSeparator();
    menu.AppendMenu(SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    return menu;
}

void TrackSystemMenu(CFrameWnd& frame, const CWnd& child)
{
    const CPoint place = child.ClientToScreen(CPoint{});
    CMenu menu;
    // TrackPopupMenu shows items as they are, so the updated states go into a fresh menu.
    menu.CreatePopupMenu();
    for (const MenuItem& item : frame.GetUpdatedItems(MakeSystemMenu()))
        menu.AppendMenu(item.id, item.text, item.enabled);
    menu.TrackPopupMenu(place, frame);
}
