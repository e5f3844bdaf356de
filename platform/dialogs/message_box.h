#pragma once

#include "platform/dialogs/dialog_ids.h"
#include "platform/window/handle.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CWnd;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;

inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;

inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFMASK = 0x0F00;

/// Holds back input from all of the program's windows, not only from the owner.
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;

// The controls of a message box besides its buttons.
inline constexpr UINT kMessageBoxIconId = 0xFFF0;
inline constexpr UINT kMessageBoxTextId = 0xFFF1;

/// The buttons of a type, left to right. A type above MB_RETRYCANCEL has OK alone, so that the box can be ended.
std::vector<int> GetMessageBoxButtons(UINT type);
/// The label of a standard button, IDOK to IDNO.
std::string_view GetMessageBoxButtonLabel(int id);
/// The icon of a type's MB_ICON bits; any other nonzero value asks a question. 0 for none.
uint16_t GetMessageBoxIcon(UINT type);

/// Pumps messages until the user answers, and returns the button's id. A box that is destroyed with its owner answers
/// Cancel, or else No, Abort or OK. Without an owner it belongs to the window that the user is working in. An empty
/// caption reads "Error".
int MessageBox(CWnd* owner, std::string_view text, std::string_view caption, UINT type = MB_OK);
