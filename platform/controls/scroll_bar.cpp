/*
 * Implements a scroll bar window on top of a Qt widget. The control class is registered by name
 * and creates its widget in OnCreate, while the public methods find that control through the
 * window handle and do nothing, or give 0, when there is none. Range and position are kept in the
 * control itself, and changes pass through Set, which corrects them and hands them to the widget.
 */
#include "platform/controls/scroll_bar.h"

#include "platform/controls/internal/control_support.h"
#include "platform/window/internal/scroll_widget.h"
#include "platform/window/internal/surface.h"

#include <QPointer>

#include <algorithm>

namespace {

class CScrollBarControl : public CScrollBar {
public:
    void Set(int minimum, int maximum, int position)
    {
        m_minimum = minimum;
        // The maximum is settled before the position, as std::clamp needs ordered limits: 5, 2 and
        // 9 give a range of 5 to 5 and position 5.
        m_maximum = std::max(minimum, maximum);
        m_position = std::clamp(position, m_minimum, m_maximum);
        // The QPointer turns null when Qt deletes the widget; the numbers are still kept.
        if (m_widget)
            m_widget->SetScrollState(m_minimum, m_maximum, 0, m_position);
    }

    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;

protected:
    int OnCreate(const CREATESTRUCT& create) override
    {
        // Qt needs its application object before the first widget is made.
        EnsureApplication();
        m_widget = new CScrollWidget(create.style & SBS_VERT ? SB_VERT : SB_HORZ, create.parent, m_hWnd);
        Set(0, 0, 0);
        HostWidget(m_hWnd, m_widget);
        return 0;
    }

private:
    QPointer<CScrollWidget> m_widget;
};

const bool kRegistered = RegisterControlClass<CScrollBarControl>(kScrollBarClass);

} // namespace

bool CScrollBar::Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kScrollBarClass, {}, style, rect, parent, id);
}

void CScrollBar::SetScrollRange(int minimum, int maximum)
{
    // The position is limited to the new range: 80 becomes 50 when the maximum drops to 50, and
    // widening the range later does not bring it back.
    if (auto* const control = FindControl<CScrollBarControl>(m_hWnd))
        control->Set(minimum, maximum, control->m_position);
}

void CScrollBar::GetScrollRange(int& minimum, int& maximum) const
{
    const auto* const control = FindControl<CScrollBarControl>(m_hWnd);
    minimum = control ? control->m_minimum : 0;
    maximum = control ? control->m_maximum : 0;
}

int CScrollBar::SetScrollPos(int position)
{
    const int previous = GetScrollPos();
    if (auto* const control = FindControl<CScrollBarControl>(m_hWnd))
        control->Set(control->m_minimum, control->m_maximum, position);
    return previous;
}

int CScrollBar::GetScrollPos() const
{
    const auto* const control = FindControl<CScrollBarControl>(m_hWnd);
    return control ? control->m_position : 0;
}
