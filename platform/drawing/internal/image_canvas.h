#pragma once

#include "platform/drawing/internal/canvas.h"

#include <QPainter>

/// A canvas on an RGB32 image that someone else owns, and may replace or drop between any two calls.
class CImageCanvas : public CCanvas {
public:
    void Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op) override;
    void Blit(const CRect& rect, const QImage& source, const Pattern& pattern, RasterOp op) override;
    void DrawGlyphs(const QRect& bounds, QPoint baseline, const QGlyphRun& glyphs, QRgb color) override;
    QPainter* BeginPainter(const QRect& bounds) override;
    void EndPainter(const QRect& bounds) override;
    QRect GetReadableArea() const override;
    QImage Grab(const QRect& rect) const override;
    int GetDeviceCaps(DeviceCap cap) const override;

protected:
    struct Target {
        /// Null when there is nothing to draw on.
        QImage* image = nullptr;
        /// What the context covers, in 96-dpi pixels from the image's corner. Its corner is the context's origin.
        QRect area;

        /// The image's own pixels under a rectangle of the context.
        QRect ToPixels(const QRect& rect) const;
    };

    virtual Target GetTarget() const = 0;
    virtual void OnDrawn(const QRect&) {}
    QRegion GetDrawableRegion() const override;

private:
    QPainter m_painter;
};

/// The canvas of a memory context.
class CBitmapCanvas : public CImageCanvas {
public:
    CBitmap Select(const CBitmap& bitmap);
    bool IsMonochrome() const override;

protected:
    Target GetTarget() const override;

private:
    CBitmap m_bitmap;
};
