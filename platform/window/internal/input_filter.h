#pragma once

#include "platform/core/geometry.h"

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class QWindow;

/// Watches every event of the application and takes the user's input to our windows into the queue.
class CInputFilter : public QObject {
public:
    using QObject::QObject;

    CPoint GetPointerPosition() const { return m_pointer; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool FilterKey(const QWindow& receiver, QKeyEvent& event);
    bool FilterMouse(const QWidget& receiver, QMouseEvent& event);
    bool FilterWheel(const QWidget& receiver, QWheelEvent& event);

    CPoint m_pointer;
    bool m_pressIsQts = false; ///< A widget of Qt's got the press, so it must get the release too.
    int m_wheelRemainder = 0;
};
