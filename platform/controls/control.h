#pragma once

#include "platform/window/window.h"

// The objects of this folder (CButton, CEdit...) operate a control that they create, subclass or are bound to by data
// exchange. Without a window they do nothing and answer empty.

/// The id of a control that nobody refers to.
inline constexpr UINT IDC_STATIC = 0xFFFF;

/// Part of the answer to WM_GETDLGCODE: Enter is the control's own key and does not press the default button.
inline constexpr UINT DLGC_WANTRETURN = 0x4000;

/// The object that carries out a control, whatever has subclassed it since. For other windows, their object.
CWnd* GetControlObject(const CWnd* window);

/// For a passing call on a control that needs no member of its own: `GetControl<CEdit>(*this, IDC_NAME).LimitText(32)`.
/// When there is no such control, as after a wait that closed the dialog, it is an object without a window.
template <class Control>
Control& GetControl(const CWnd& parent, UINT id)
{
    static Control none;
    auto* const control = dynamic_cast<Control*>(GetControlObject(parent.GetDlgItem(id)));
    return control ? *control : none;
}

/// The controls from the last one with WS_GROUP up to the next, among which `control` is, in tab order.
std::vector<HWND> GetControlGroup(const CWnd& control);

/// The character after the single "&" of a label, in upper case; 0 when it has none.
char GetMnemonic(std::string_view label);

/// A label as it reads on the screen.
std::string StripMnemonic(std::string_view label);

/// Whether a button or a static control is too small for its text.
bool IsTextClipped(const CWnd& control);
