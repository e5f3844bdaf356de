#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kButtonClass = "Button";

inline constexpr uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr uint32_t BS_GROUPBOX = 0x7;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr uint32_t BS_TYPEMASK = 0xF;

inline constexpr int BN_CLICKED = 0;

inline constexpr UINT BM_SETSTATE = WM_USER + 3; ///< wParam: whether it looks pressed. Drawn before it returns.
inline constexpr UINT BM_SETSTYLE = WM_USER + 4; ///< wParam: a BS_ kind
inline constexpr UINT BM_CLICK = WM_USER + 5;    ///< Does what a click does, without moving the focus.

/// A push button, check box, radio button or group box. A push button also looks like the default one, and takes
/// Enter, while it has the focus.
class CButton : public CWnd {
public:
    bool Create(std::string_view text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);

    bool GetCheck() const;
    /// Tells nobody and leaves the other radio buttons of the group as they are.
    void SetCheck(bool checked);
    uint32_t GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(uint32_t style) { SendMessage(BM_SETSTYLE, style); }
};

/// The radio buttons of the group that `button` belongs to, in tab order. None for another control.
std::vector<HWND> GetRadioGroup(const CWnd& button);
