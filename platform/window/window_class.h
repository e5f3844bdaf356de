#pragma once

#include "platform/drawing/color.h"
#include "platform/window/input.h"
#include "platform/window/message.h"

#include <optional>
#include <string>

class CWnd;

/// The class that is always registered: arrow cursor, double clicks, no background.
inline constexpr std::string_view kPlainWindowClass = "AfxWnd";

/// Names are compared without regard to case.
struct WNDCLASS {
    std::string name;
    uint32_t style = 0;
    CursorId cursor = IDC_ARROW; ///< 0 leaves the cursor as it is.
    std::optional<SysColor> background;
    uint16_t icon = 0;
    WNDPROC procedure = DefWindowProc;
    /// When given, each window gets an object of its own whose handlers stand before `procedure`. That is how a control
    /// is written; a CWnd that is attached to the window later stands before both.
    std::unique_ptr<CWnd> (*makeObject)() = nullptr;
};

/// False when the name is taken.
bool RegisterClass(const WNDCLASS& windowClass);

/// Destroys the windows of the class that are left.
bool UnregisterClass(std::string_view name);

const WNDCLASS* GetClassInfo(std::string_view name);

/// As left edge: the desktop chooses the position. As width: the layer chooses the size.
inline constexpr int CW_USEDEFAULT = -0x8000;

struct CREATESTRUCT {
    std::string className;
    std::string text;
    uint32_t style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    HWND parent = kNoWindow; ///< Without WS_CHILD, the owner.
    UINT id = 0;
    uint32_t exStyle = 0;
    void* parameter = nullptr;
};

/// kNoWindow when the class is unknown or a creation handler refuses. A child starts at the bottom of the Z order,
/// which is the end of the tab order. A window that is never shown or drawn on needs no display.
HWND CreateWindow(const CREATESTRUCT& create);

/// Destroys its children and the windows it owns too. Safe inside the window's own handler.
bool DestroyWindow(HWND window);
