#pragma once

#include "platform/frames/control_bar.h"

/// The thin border, small caption and close box that a window wears while it has WS_THICKFRAME or WS_BORDER.
/// Owned by that window's object.
class CMiniFrame {
public:
    enum Kind {
        Bar,    ///< A blank caption; active with its parent.
        Titled, ///< Shows the window's text and has corners to size by.
    };

    CMiniFrame(CWnd& window, Kind kind) : m_window(window), m_kind(kind) {}

    /// What a thick border and a blank caption add to a bar.
    static CSize GetFloatingBarMargin();

    bool IsWorn() const;
    /// The client rectangle inside a window rectangle.
    CRect GetInside(const CRect& rect) const;
    int HitTest(CPoint screenPoint) const;
    void Paint() const;
    void Paint(bool active) const;

    void PressCloseBox();
    bool IsCloseBoxPressed() const { return m_press != Press::None; }
    void TrackCloseBox(CPoint screenPoint);
    /// Posts WM_CLOSE when the point is over the box.
    void ReleaseCloseBox(CPoint screenPoint);
    void CancelPress();

private:
    enum class Press { None, Over, Off };

    bool IsThick() const;
    CSize GetBorder() const;
    /// With the line below it.
    int GetCaptionHeight() const;
    int HitTestBorder(CPoint point, CSize size) const;
    void PaintCaption(CDC& dc, const CRect& caption, bool active) const;

    CWnd& m_window;
    Kind m_kind;
    Press m_press = Press::None;
};

/// Gives the non-client messages of a `Base` to a mini frame while that is worn.
template <class Base, CMiniFrame::Kind kind>
class CMiniBordered : public Base {
protected:
    void OnNcCalcSize(CRect& rect) override
    {
        if (m_miniFrame.IsWorn())
            rect = m_miniFrame.GetInside(rect);
        else
            Base::OnNcCalcSize(rect);
    }

    int OnNcHitTest(CPoint screenPoint) override
    {
        return m_miniFrame.IsWorn() ? m_miniFrame.HitTest(screenPoint) : Base::OnNcHitTest(screenPoint);
    }

    void OnNcPaint() override
    {
        if (m_miniFrame.IsWorn())
            m_miniFrame.Paint();
        else
            Base::OnNcPaint();
    }

    bool OnNcActivate(bool active) override
    {
        if (!m_miniFrame.IsWorn())
            return Base::OnNcActivate(active);
        m_miniFrame.Paint(active);
        return true;
    }

    void OnNcLButtonDown(int hitCode, CPoint screenPoint) override
    {
        if (hitCode == HTSYSMENU && m_miniFrame.IsWorn())
            m_miniFrame.PressCloseBox();
        else
            Base::OnNcLButtonDown(hitCode, screenPoint);
    }

    void OnMouseMove(UINT flags, CPoint point) override
    {
        if (m_miniFrame.IsCloseBoxPressed())
            m_miniFrame.TrackCloseBox(this->ClientToScreen(point));
        else
            Base::OnMouseMove(flags, point);
    }

    void OnLButtonUp(UINT flags, CPoint point) override
    {
        if (m_miniFrame.IsCloseBoxPressed())
            m_miniFrame.ReleaseCloseBox(this->ClientToScreen(point));
        else
            Base::OnLButtonUp(flags, point);
    }

    void OnCancelMode() override
    {
        m_miniFrame.CancelPress();
        Base::OnCancelMode();
    }

private:
    CMiniFrame m_miniFrame{*this, kind};
};

/// A control bar that wears a mini frame while it floats.
class CMiniBorder : public CMiniBordered<CControlBar, CMiniFrame::Bar> {};

/// A small window with its title in a mini frame.
class CMiniBorderWnd : public CMiniBordered<CWnd, CMiniFrame::Titled> {};
