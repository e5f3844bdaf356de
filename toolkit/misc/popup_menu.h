#pragma once

#include "platform/frames/menu.h"

/// An empty popup, for a context menu to be built in.
class CPopupMenu : public CMenu {
public:
    CPopupMenu() { CreatePopupMenu(); }
};

/// The label of a command in a context menu is the string after its prompt, the one with the command's id plus one.
void AppendMenuCommand(UINT command, bool enabled, CMenu& menu);
void AppendMenuCheckCommand(UINT command, bool checked, bool enabled, CMenu& menu);
void AppendMenuString(UINT command, int stringId, bool enabled, CMenu& menu);

/// Tracks the menu at a client point of `window`, which has been posted the chosen command when this returns.
/// It pumps messages.
void TrackPopupMenuAt(const CMenu& menu, CPoint point, const CWnd& window);
