#pragma once

#include "platform/window/message.h"

// The 3-D look. Buttons and dialogs are always grey and bevelled; what these calls decide is whether the border of an
// edit or a list box is sunken or a plain line.

/// Sent to a new dialog before its controls are given the look automatically. lParam points to an int, which the
/// dialog sets to 0 to refuse.
inline constexpr UINT WM_DLGSUBCLASS = WM_USER + 3568;

void Ctl3dRegister();
/// Also ends the automatic look.
void Ctl3dUnregister();
/// From now on every new dialog's controls get the look. False unless registered.
bool Ctl3dAutoSubclass();

/// Gives the look to each control of a dialog, or to one. False unless registered.
bool Ctl3dSubclassDlg(HWND dialog);
bool Ctl3dSubclassCtl(HWND control);

/// Repaints every window in the current system colours.
void Ctl3dColorChange();

/// Handles a message that concerns a dialog's frame, which is the desktop's to draw.
LRESULT Ctl3dDlgFramePaint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
