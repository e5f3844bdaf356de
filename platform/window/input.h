#pragma once

#include "platform/core/geometry.h"

#include <cstdint>

/// The keys of letters and digits are their capitals and digits in ASCII.
enum VirtualKey : unsigned {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, ///< Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
    VK_OTHER = 0xDF, ///< Any key that matters only for its character.
};

// The lParam of a key message. Above these bits it carries the character that TranslateMessage posts.
inline constexpr unsigned KF_ALTDOWN = 0x2000;
inline constexpr unsigned KF_REPEAT = 0x4000;

// The wParam of a mouse message.
inline constexpr unsigned MK_LBUTTON = 0x01;
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;

/// The state of Shift, Ctrl, Alt or a mouse button as of the last input message taken from the queue.
bool IsKeyDown(VirtualKey key);

/// In screen coordinates.
CPoint GetCursorPos();

/// One of the IDC_ shapes or the id of a cursor picture.
using CursorId = uint16_t;

inline constexpr CursorId IDC_ARROW = 32512;
inline constexpr CursorId IDC_IBEAM = 32513;
inline constexpr CursorId IDC_WAIT = 32514;
inline constexpr CursorId IDC_SIZENWSE = 32642;
inline constexpr CursorId IDC_SIZENESW = 32643;
inline constexpr CursorId IDC_SIZEWE = 32644;
inline constexpr CursorId IDC_SIZENS = 32645;

/// Shows the cursor until the next WM_SETCURSOR decides again. Returns the previous one.
CursorId SetCursor(CursorId cursor);
CursorId GetCursor();

void ReleaseCapture();
void MessageBeep();
