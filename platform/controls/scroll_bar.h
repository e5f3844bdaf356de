#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kScrollBarClass = "ScrollBar";

inline constexpr uint32_t SBS_HORZ = 0x0;
inline constexpr uint32_t SBS_VERT = 0x1;

/// A scroll bar that is a window of its own. It tells its parent what the user asks for with WM_VSCROLL or WM_HSCROLL
/// and moves only when it is given a position. With an empty range it stays, greyed.
class CScrollBar : public CWnd {
public:
    bool Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id);

    void SetScrollRange(int minimum, int maximum);
    void GetScrollRange(int& minimum, int& maximum) const;
    /// Returns the previous position.
    int SetScrollPos(int position);
    int GetScrollPos() const;
};
