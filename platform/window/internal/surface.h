#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

#include <QImage>
#include <QRegion>

// What device contexts need of a window. Rectangles count 96-dpi pixels from the image's corner unless they say more.

/// Makes the QApplication, with our style and palette, unless it exists.
void EnsureApplication();

/// The pixel ratio that window images carry.
qreal GetScreenPixelRatio();

/// Ask again for every drawing call: a change of size replaces the image.
struct WindowSurface {
    QImage* image = nullptr; ///< RGB32 with its pixel ratio set. Null when the window is gone, hidden or empty.
    CRect window;            ///< Reaches beyond the image where the desktop draws the frame.
    CRect client;
};

WindowSurface GetWindowSurface(HWND window);

/// Has that part of the image copied to the screen.
void NoteSurfaceDrawn(HWND window, const CRect& area);

struct PaintRequest {
    QRegion region;     ///< In client coordinates.
    bool erase = false; ///< The caller sends WM_ERASEBKGND, with its CDC* as lParam.
};

/// Validates the window and returns what was invalid.
PaintRequest BeginWindowPaint(HWND window);
