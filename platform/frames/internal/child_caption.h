#pragma once

#include "platform/window/window.h"

#include <array>

class CMDIChildWnd;

/// The border and caption of an MDI child, with its buttons. A maximized child has neither, and a minimized one
/// nothing else. Owned by the child.
class CChildCaption {
public:
    explicit CChildCaption(CMDIChildWnd& child) : m_child(child) {}

    /// The size of a minimized child.
    static CSize GetIconSize();

    /// The client rectangle inside a window rectangle.
    CRect GetInside(const CRect& rect) const;
    int HitTest(CPoint screenPoint) const;
    void Paint() const;

    /// False when the hit code is no button's.
    bool PressButton(int hitCode);
    /// Follows the mouse while a button is held; true when the message belonged to that.
    bool TrackButton(UINT message, LPARAM lParam);

private:
    struct Button {
        int hitCode;
        UINT command;
        CRect rect;
    };

    /// These three count from the window's corner.
    CRect GetCaptionRect() const;
    CRect GetIconRect() const;
    std::array<Button, 3> GetButtons() const;

    void ReleaseButton();

    CMDIChildWnd& m_child;
    int m_heldButton = HTNOWHERE;
    bool m_overHeldButton = false;
};
