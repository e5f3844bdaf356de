#pragma once

#include "platform/window/handle.h"

// The commands that every program has. The prompt of a command is the string with its id.

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP = 57669;         ///< F1, and the Help button of a dialog.
inline constexpr UINT ID_DEFAULT_HELP = 57670; ///< F1 when no window has help to offer.

// The ids of a frame's children.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900; ///< This one gets the space that the control bars leave.

/// The string that the status bar shows when there is nothing to say.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

/// To a top-level window, where the screen has a palette: the first asks whether realising the window's own changed
/// any colour, the second tells that the window in wParam has done so.
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
/// To a frame. wParam: the string to show in its status bar.
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
/// To the descendants of the main window, at the start of each idle period.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
/// To a control bar. lParam: a client point. Answers the help context of what lies there, or 0.
inline constexpr UINT WM_HELPHITTEST = 0x0366;
