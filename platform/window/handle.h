#pragma once

#include <cstdint>

/// Names a window. Never 0 for a live one and never given out twice, so it is safe to hold across a wait.
enum HWND : uint32_t {};

inline constexpr HWND kNoWindow{};

using UINT = unsigned;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsWindow(HWND window);
