#pragma once

#include "platform/frames/menu.h"

class CFrameWnd;

// The commands of an MDI child's system menu, besides SC_CLOSE. They take the route of any other command.
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_NEXTWINDOW = 0xF040;
inline constexpr UINT SC_PREVWINDOW = 0xF050;
inline constexpr UINT SC_RESTORE = 0xF120;

CMenu MakeSystemMenu();

/// Opens it below the caption of the frame's active child.
void TrackSystemMenu(CFrameWnd& frame, const CWnd& child);
