#pragma once

#include "platform/frames/menu.h"

// For tests, to answer a CMenu::TrackPopupMenu from a posted call.

/// The menu that is being tracked; null when there is none.
CMenu GetTrackedMenu();

/// Closes it as a click on that command would, or, with 0, as Esc would. False when it has no such enabled command;
/// it closes all the same.
bool EndTrackedMenu(UINT command);
