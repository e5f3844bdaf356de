/*
 * Lays a dithered ring over a window by means of a child widget that lets the mouse through. The
 * constructor makes the widget, Show moves it as often as the drag needs, and the destructor
 * deletes it. Where the window has no widget, Show does nothing.
 */
#include "platform/frames/tracking_outline.h"

#include "platform/drawing/internal/pixels.h"
#include "platform/window/internal/hosting.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

class COutlineWidget : public QWidget {
public:
    explicit COutlineWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void ShowAt(const QRect& place, int thickness)
    {
        setGeometry(place);
        // Cuts out the inside: at thickness 3, a place of 100 by 50 pixels keeps a ring around a
        // hole of 94 by 44.
        setMask(QRegion(rect()) - rect().adjusted(thickness, thickness, -thickness, -thickness));
        raise();
        show();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        // Unlike a plain inversion, this also shows on the middle grey of the workspace.
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
        // Shifted by one pixel, the white dots fall between the black ones.
        painter.setBrushOrigin(1, 0);
        painter.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));
    }
};

} // namespace

struct CTrackingOutline::Overlay {
    HWND window;
    // Becomes null when the parent widget deletes its child, so the destructor cannot delete it
    // twice.
    QPointer<COutlineWidget> widget;
};

CTrackingOutline::CTrackingOutline(const CWnd& window) : m_overlay(std::make_unique<Overlay>())
{
    m_overlay->window = window.GetSafeHwnd();
    if (QWidget* parent = GetWindowWidget(m_overlay->window))
        m_overlay->widget = new COutlineWidget(parent);
}

CTrackingOutline::~CTrackingOutline()
{
    delete m_overlay->widget;
}

void CTrackingOutline::Show(const CRect& rect, int thickness)
{
    if (m_overlay->widget)
        m_overlay->widget->ShowAt(ToQRect(rect + GetWindowSurface(m_overlay->window).client.TopLeft()), thickness);
}
