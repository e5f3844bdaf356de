/*
 * Turns the user's actions on a Qt scroll bar into messages posted to the target window. Steps and
 * drags carry a position, and the program answers through SetScrollState, whose last position is
 * where the thumb comes to rest.
 */
#include "platform/window/internal/scroll_widget.h"

#include "platform/window/message.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

constexpr int kDefaultPages = 10;

std::optional<ScrollCode> ToScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    default:
        return std::nullopt;
    }
}

} // namespace

CScrollWidget::CScrollWidget(ScrollBarKind bar, HWND target, HWND control)
    : QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal), m_message(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL),
      m_target(target), m_control(control)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QScrollBar::actionTriggered, this, [this](int action) {
        if (const auto code = ToScrollCode(action)) {
            // When actionTriggered arrives, Qt has moved the slider position but not yet the
            // value, so this takes the step back.
            setSliderPosition(value());
            Post(*code, value());
        }
    });
    connect(this, &QScrollBar::sliderMoved, this, [this](int position) { Post(SB_THUMBTRACK, position); });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        Post(SB_THUMBPOSITION, sliderPosition());
        Post(SB_ENDSCROLL, sliderPosition());
        // Queued behind both messages, so the thumb settles after their turn. The bar may be
        // destroyed by then, hence the QPointer.
        PostCall(m_target, [self = QPointer(this)] {
            if (self)
                self->setValue(self->m_position);
        });
    });
}

void CScrollWidget::SetScrollState(int minimum, int maximum, int page, int position)
{
    m_position = position;
    setRange(minimum, maximum);
    // Without a page, a range of 0 to 5 gives 5 / 10 = 0, raised to 1.
    setPageStep(page > 0 ? page : std::max(1, (maximum - minimum) / kDefaultPages));
    // A thumb being dragged is left alone; the release handler applies m_position.
    if (!isSliderDown())
        setValue(position);
}

void CScrollWidget::Post(ScrollCode code, int position) const
{
    PostMessage(m_target, m_message, code, PackPair(position, m_control));
}
