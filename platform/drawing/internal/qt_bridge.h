#pragma once

#include "platform/drawing/dc.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <optional>

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
QFont ToQFont(const CFont& font);
LOGFONT FromQFont(const QFont& font);

/// An icon resource or one of the IDI_ icons, with alpha and pixel ratio. Null when there is none.
QImage GetIconImage(uint16_t id);

struct CursorImage {
    QImage image;
    QPoint hotspot;
};

std::optional<CursorImage> FindCursorImage(uint16_t id);

/// A QPainter in the coordinates and clip of a device context, for QStyle to draw with inside `bounds`.
/// Keep it for one stretch of drawing: no call on the context, and nothing that can pump, while it lives.
class CStylePainter {
public:
    CStylePainter(CDC& dc, const CRect& bounds);
    ~CStylePainter();
    CStylePainter(const CStylePainter&) = delete;
    CStylePainter& operator=(const CStylePainter&) = delete;

    /// Never null. When there is nothing to draw on, what it draws goes nowhere.
    QPainter* Get() const { return m_painter; }

private:
    CCanvas& m_canvas;
    QRect m_bounds;
    QImage m_nowhere;
    QPainter m_idlePainter;
    QPainter* m_painter;
};
