/*
 * Remembers one cursor for the whole process and shows it through Qt as an application-wide
 * override. SetCursor records the id even while no display is open, and GetCursor reads that
 * record back. Position and beep come from Qt when there is a desktop; otherwise the position is
 * GetLastPointerPosition's and the beep is dropped.
 */
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/input.h"
#include "platform/window/internal/queue.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include <utility>

namespace {

constinit CursorId g_cursor = IDC_ARROW;

QCursor ToQCursor(CursorId cursor)
{
    switch (cursor) {
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_SIZENWSE:
        return Qt::SizeFDiagCursor;
    case IDC_SIZENESW:
        return Qt::SizeBDiagCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    }
    // Other ids are looked up as pictures, and an id without one becomes the arrow.
    const auto picture = FindCursorImage(cursor);
    return picture ? QCursor(QPixmap::fromImage(picture->image), picture->hotspot.x(), picture->hotspot.y())
                   : QCursor(Qt::ArrowCursor);
}

} // namespace

CursorId SetCursor(CursorId cursor)
{
    const CursorId previous = std::exchange(g_cursor, cursor);
    // Stopping on an unchanged id also means that the arrow, set twice, restores only once.
    if (cursor == previous || !IsDisplayOpen())
        return previous;
    // The arrow is no override, so that Qt's own widgets keep their cursors.
    if (cursor == IDC_ARROW)
        QGuiApplication::restoreOverrideCursor();
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(ToQCursor(cursor));
    else
        QGuiApplication::setOverrideCursor(ToQCursor(cursor));
    return previous;
}

CursorId GetCursor()
{
    return g_cursor;
}

CPoint GetCursorPos()
{
    if (!HasDesktop())
        return GetLastPointerPosition();
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}

void MessageBeep()
{
    if (HasDesktop())
        QApplication::beep();
}
