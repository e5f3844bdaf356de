/*
 * Paints the buttons and supplies the icon for the caption of an MDI child. Glyphs are drawn at
 * fixed offsets from the button's corner, in system colours, so DrawCaptionButton moves the origin
 * before it calls DrawGlyph.
 */
#include "platform/frames/internal/caption_parts.h"

#include "platform/drawing/internal/qt_bridge.h"
#include "platform/frames/internal/system_menu.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <qdrawutil.h>

namespace {

void DrawWindowGlyph(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, ToQColor(GetSysColor(COLOR_BTNTEXT)));
    // The face colour covers all but a frame one pixel wide and two at the top, which reads as a
    // title bar. A 9 by 9 glyph keeps an interior of 7 by 6.
    painter.fillRect(rect.adjusted(1, 2, -1, -1), ToQColor(GetSysColor(COLOR_BTNFACE)));
}

void DrawGlyph(QPainter& painter, UINT command)
{
    const QColor ink = ToQColor(GetSysColor(COLOR_BTNTEXT));
    switch (command) {
    case SC_MINIMIZE:
        painter.fillRect(4, 9, 6, 2, ink);
        break;
    case SC_MAXIMIZE:
        DrawWindowGlyph(painter, {3, 2, 9, 9});
        break;
    case SC_RESTORE:
        // The rear window is drawn first, so that the front one covers its lower left part.
        DrawWindowGlyph(painter, {5, 2, 6, 6});
        DrawWindowGlyph(painter, {3, 5, 6, 6});
        break;
    default:
        // Two strokes run towards each other: they start at x 4 and 10, meet at 7 in step 3 and
        // end exchanged, which makes a cross.
        for (int step = 0; step < 7; ++step) {
            painter.fillRect(4 + step, 3 + step, 2, 1, ink);
            painter.fillRect(10 - step, 3 + step, 2, 1, ink);
        }
    }
}

} // namespace

void DrawCaptionButton(QPainter& painter, const QRect& rect, UINT command, bool pressed)
{
    const QPalette palette = QApplication::palette();
    qDrawWinButton(&painter, rect, palette, pressed, &palette.button());
    painter.save();
    // A pressed button shifts its glyph by one pixel right and down.
    painter.translate(rect.topLeft() + (pressed ? QPoint(1, 1) : QPoint()));
    DrawGlyph(painter, command);
    painter.restore();
}

QPixmap GetCaptionIcon(const CWnd& window)
{
    const qreal ratio = GetScreenPixelRatio();
    const QSize size = QSize(kCaptionIconSize, kCaptionIconSize) * ratio;
    const WNDCLASS* windowClass = GetClassInfo(window.GetClassName());
    const QImage image = GetIconImage(windowClass ? windowClass->icon : 0);

    QPixmap icon = image.isNull()
                       ? QPixmap(size)
                       : QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // At a ratio of 2 the pixmap has 32 by 32 real pixels. Setting the ratio before the painter
    // opens lets the drawing below use coordinates from 0 to 16.
    icon.setDevicePixelRatio(ratio);
    if (image.isNull()) {
        // A new QPixmap has undefined contents, so it is filled before the box is drawn.
        icon.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
        QPainter painter(&icon);
        painter.fillRect(4, 7, 10, 3, ToQColor(GetSysColor(COLOR_BTNSHADOW)));
        painter.fillRect(3, 6, 10, 3, Qt::black);
        painter.fillRect(4, 7, 8, 1, Qt::white);
    }
    return icon;
}
