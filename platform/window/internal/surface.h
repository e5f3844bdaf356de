#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

#include <QImage>
#include <QRegion>

#include <vector>

// What device contexts need of a window. Rectangles count 96-dpi pixels from the image's corner unless they say more.

/// Makes the QApplication, with our style and palette, unless it exists.
void EnsureApplication();

/// The pixel ratio that window images carry.
qreal GetScreenPixelRatio();

/// The pixels of a window, made only once something is drawn there that is more than a few solid fills. Many
/// windows draw no more than their background and frame, and a large one would otherwise hold megabytes that show a
/// colour or two.
class CWindowImage {
public:
    /// Part of the image in one colour, in the screen's pixels.
    struct SolidFill {
        QRegion area;
        QRgb color;
    };

    /// The size is in the screen's pixels. Where the image grows it shows `blank`.
    void Fit(QSize size, qreal ratio, QRgb blank);
    void Drop() { *this = {}; }

    /// Its extent in 96-dpi pixels.
    QRect GetRect() const;
    qreal GetRatio() const { return m_ratio; }
    bool HasPixels() const { return !m_pixels.isNull(); }
    /// While there are no pixels: the colour of the image beneath its fills, which follow in the order drawn.
    QRgb GetBlank() const { return m_blank; }
    const std::vector<SolidFill>& GetFills() const { return m_fills; }

    /// Notes a fill of `area`, in the screen's pixels, while the image has none and few fills. False when the caller
    /// must draw it on the pixels instead, which are then made.
    bool FillSolid(const QRegion& area, QRgb color);
    /// RGB32 with its pixel ratio set, made on the first call. Null when the image is empty.
    QImage& GetPixels();

private:
    QImage m_pixels;
    QSize m_size;
    qreal m_ratio = 1;
    QRgb m_blank = 0;
    std::vector<SolidFill> m_fills;
};

/// Ask again for every drawing call: a change of size replaces the image.
struct WindowSurface {
    CWindowImage* image = nullptr; ///< Null when the window is gone, hidden or empty.
    CRect window;                  ///< Reaches beyond the image where the desktop draws the frame.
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
