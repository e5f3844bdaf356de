#pragma once

#include "platform/drawing/dc.h"

#include <QImage>
#include <QRegion>

#include <optional>
#include <span>

class QGlyphRun;
class QPainter;

/// A brush with its colours settled.
struct Pattern {
    QRgb color = 0;
    /// Null for a solid colour.
    QImage tile;
};

/// What a device context draws on, with its clipping. All coordinates are the context's. Owned by the context.
class CCanvas {
public:
    virtual ~CCanvas() = default;

    QRegion GetClip() const;
    void IntersectClip(const QRect& rect);
    void ExcludeClip(const QRect& rect);
    void ResetClip();

    virtual void Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op) = 0;
    /// Stretches all of `source` over `rect`.
    virtual void Blit(const CRect& rect, const QImage& source, const Pattern& pattern, RasterOp op) = 0;
    /// Draws the part of the glyphs that lies within `bounds`.
    virtual void DrawGlyphs(const QRect& bounds, QPoint baseline, const QGlyphRun& glyphs, QRgb color) = 0;

    /// A painter in the context's coordinates, clipped to `bounds` as well. Null when nothing of it would show, and
    /// for a printer. Every painter that was given out must be ended, with the same bounds.
    virtual QPainter* BeginPainter(const QRect&) { return nullptr; }
    virtual void EndPainter(const QRect&) {}

    /// The part whose pixels can be read back.
    virtual QRect GetReadableArea() const { return {}; }
    /// A copy of the pixels in a rectangle of the readable area.
    virtual QImage Grab(const QRect&) const { return {}; }

    virtual bool IsMonochrome() const { return false; }
    virtual int GetDeviceCaps(DeviceCap cap) const = 0;

protected:
    /// Where drawing is possible before any clipping that the caller asks for.
    virtual QRegion GetDrawableRegion() const = 0;

private:
    friend class CClipScope;

    std::optional<QRect> m_limit;
    QRegion m_excluded;
};

/// Narrows the clipping to a rectangle while it lives, if `active`.
class CClipScope {
public:
    CClipScope(CCanvas& canvas, const CRect& rect, bool active);
    ~CClipScope() { m_canvas.m_limit = m_previousLimit; }
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    CCanvas& m_canvas;
    std::optional<QRect> m_previousLimit;
};

/// Combines a row of `count` pixels into `target`. An operand that `op` does not use may be null.
void CombineRow(RasterOp op, QRgb* target, const QRgb* source, const QRgb* pattern, int count);
