#pragma once

#include "platform/window/handle.h"
#include "platform/window/input.h"

#include <string_view>

// Input as the user would give it, for tests. It goes through Qt's events, so it reaches hosted widgets too and is
// held back from disabled windows. The caller pumps afterwards.

/// A double click is LeftDown, LeftUp, LeftDoubleClick, LeftUp.
enum class MouseAction { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp };

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

/// At a client point of `window`, which may lie outside it; whatever lies there in its top-level window is hit.
void InjectMouse(HWND window, MouseAction action, CPoint point, KeyModifiers modifiers = {});
/// Another program drops text there.
void InjectTextDrop(HWND window, CPoint point, std::string_view utf8);
/// Positive notches scroll down.
void InjectWheel(HWND window, CPoint point, int notches);
/// Presses and releases a key, which types `character` (Unicode) unless that is 0.
void InjectKey(UINT key, KeyModifiers modifiers = {}, char32_t character = 0);
/// The desktop's close button.
void InjectCloseRequest(HWND window);
