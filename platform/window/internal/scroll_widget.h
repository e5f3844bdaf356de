#pragma once

#include "platform/window/handle.h"
#include "platform/window/styles.h"

#include <QScrollBar>

/// A scroll bar that only asks, by posting WM_VSCROLL or WM_HSCROLL to `target` in the name of `control`. Its thumb
/// goes where the program then puts it.
class CScrollWidget : public QScrollBar {
public:
    CScrollWidget(ScrollBarKind bar, HWND target, HWND control);

    /// A `page` of 0 stands for a tenth of the range.
    void SetScrollState(int minimum, int maximum, int page, int position);

private:
    void Post(ScrollCode code, int position) const;

    UINT m_message;
    HWND m_target;
    HWND m_control;
    int m_position = 0;
};
