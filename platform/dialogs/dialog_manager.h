#pragma once

#include "platform/window/window.h"

class CDialogTemplate;

// What makes a window a dialog. CDialog is built on this, and so is any other window made from a template.

/// A window of this class paints its background as its own OnCtlColor says, hands the focus on to the control that
/// had it last, turns WM_CLOSE into IDCANCEL and obeys WM_NEXTDLGCTL (wParam: nonzero for the previous control).
inline constexpr std::string_view kDialogClass = "Dialog";

/// Creates `object`'s window, still hidden, and its controls. `parent` is the owner of a popup.
bool CreateDialogWindow(CWnd& object, const CDialogTemplate& layout, CWnd* parent, UINT id = 0);

/// The dialog's keyboard: Tab, arrows, mnemonics, Enter and Esc. True when the message was a key for the dialog or a
/// window in it and has been dealt with, dispatch included. A child dialog leaves Alt keys that it has no use for to
/// its parents.
bool IsDialogMessage(CWnd& dialog, MSG& message);

/// The visible and enabled tab stop after or before `control`, going round; from null, the first or the last. A group
/// of radio buttons is one stop, at its checked button.
CWnd* GetNextDlgTabItem(const CWnd& dialog, const CWnd* control, bool previous = false);

/// Gives a control the focus as Tab does, which selects the text of a one-line edit.
void GotoDlgCtrl(CWnd* control);
