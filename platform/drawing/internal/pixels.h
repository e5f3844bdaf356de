#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/color.h"

#include <QImage>
#include <QRect>

/// What a `CBitmap` shares: an RGB32 image whose pixel ratio is `GetBitmapScale()`.
struct BitmapPixels {
    QImage image;
    /// The image holds black and white only, and they stand for a context's two colours.
    bool monochrome = false;
};

inline constexpr int kTrueColorBits = 24;

/// 1, or 2 on a screen with finer pixels. All bitmaps share it, so that masks fit their pictures exactly.
int GetBitmapScale();

inline QRect ToQRect(const CRect& rect)
{
    return rect.IsRectEmpty() ? QRect() : QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

inline CRect FromQRect(const QRect& rect)
{
    return {CPoint{rect.x(), rect.y()}, CSize{rect.width(), rect.height()}};
}

inline QRgb ToQRgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline QRgb* GetRow(QImage& image, int y)
{
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

inline const QRgb* GetRow(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

/// Rounds each edge by itself, so that rectangles which touch still touch at a fractional ratio.
QRect ScaleRect(const QRect& rect, qreal ratio);

/// Gives the pixels of colour `key` one colour and all others another.
void SplitColors(QImage& image, COLORREF key, COLORREF ifKey, COLORREF otherwise);
