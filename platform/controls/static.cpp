/*
 * Implements labels, icons and frames as one window class, where the low bits of the style decide
 * what is painted. Text is measured and drawn with the same format flags, so IsLabelClipped judges
 * the layout that OnPaint produces. The public icon methods reach the control through its window
 * handle, and have no effect or give 0 without one.
 */
#include "platform/controls/static.h"

#include "platform/controls/internal/control_support.h"
#include "platform/drawing/window_dc.h"

namespace {

constexpr int kFrameThickness = 2;

class CStaticControl : public CStatic, public CLabelled {
public:
    bool IsLabelClipped() const override
    {
        if (!ShowsText() || GetWindowText().empty())
            return false;
        CScreenDC dc;
        dc.SelectObject(GetFont());
        const CRect room = GetClientRect();
        // DT_CALCRECT changes this copy instead of drawing. Wrapped text keeps the width and grows
        // in height: two lines of 16 pixels in a room of 100 by 16 need 100 by 32, so the label is
        // clipped.
        CRect needed = room;
        dc.DrawText(GetWindowText(), needed, GetTextFormat() | DT_CALCRECT);
        return needed.Width() > room.Width() || needed.Height() > room.Height();
    }

    uint16_t m_icon = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Invalidate only marks the window, so it may come before the message is handled; the
        // painting follows later.
        if (message == WM_SETTEXT || message == WM_SETFONT || message == WM_ENABLE)
            Invalidate();
        return CStatic::WindowProc(message, wParam, lParam);
    }

    void OnSize(SizeType, int, int) override
    {
        // The shape depends on the size, so it is set again each time that changes.
        if (GetKind() == SS_BLACKFRAME)
            SetFrameShape(*this, GetClientRect(), kFrameThickness);
    }

    void OnPaint() override
    {
        CPaintDC dc(*this);
        const CRect client = GetClientRect();
        dc.FillRect(client, PrepareControlDC(*this, dc, CTLCOLOR_STATIC));
        if (ShowsText())
            DrawLabel(dc, *this, client, GetTextFormat());
        else if (GetKind() == SS_BLACKFRAME)
            DrawFrame(dc, client);
        else if (m_icon)
            dc.DrawIcon({}, m_icon);
    }

    int OnNcHitTest(CPoint) override { return HTTRANSPARENT; }
    UINT OnGetDlgCode() override { return DLGC_STATIC; }

private:
    // The kind is a number and not a set of flags: SS_ICON is 3, which has the bits of both
    // SS_CENTER and SS_RIGHT, so it must be compared whole.
    uint32_t GetKind() const { return GetStyle() & SS_TYPEMASK; }
    bool ShowsText() const { return GetKind() != SS_ICON && GetKind() != SS_BLACKFRAME; }

    unsigned GetTextFormat() const
    {
        unsigned format = DT_EXPANDTABS;
        if (GetStyle() & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        // DT_VCENTER works only together with DT_SINGLELINE, so this style rules out wrapping.
        if (GetStyle() & SS_CENTERIMAGE)
            format |= DT_SINGLELINE | DT_VCENTER;
        else if (GetKind() != SS_LEFTNOWORDWRAP)
            format |= DT_WORDBREAK;
        if (GetKind() == SS_CENTER)
            format |= DT_CENTER;
        else if (GetKind() == SS_RIGHT)
            format |= DT_RIGHT;
        return format;
    }

    // Expects a frame that starts at 0, 0, as a client area does. The shadow goes over the top and
    // left of the light outline, so at a height of 2 one dark row lies above one light row.
    static void DrawFrame(CDC& dc, const CRect& frame)
    {
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        dc.FrameRect(frame, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        dc.FillSolidRect({0, 0, frame.right - 1, 1}, shadow);
        dc.FillSolidRect({0, 0, 1, frame.bottom - 1}, shadow);
    }
};

const bool kRegistered = RegisterControlClass<CStaticControl>(kStaticClass);

} // namespace

bool CStatic::Create(std::string_view text, uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kStaticClass, text, style, rect, parent, id);
}

void CStatic::SetIcon(uint16_t icon)
{
    if (auto* const control = FindControl<CStaticControl>(m_hWnd)) {
        // Kept for any kind of control, but painted only for one that shows neither text nor a
        // frame.
        control->m_icon = icon;
        Invalidate();
    }
}

uint16_t CStatic::GetIcon() const
{
    const auto* const control = FindControl<CStaticControl>(m_hWnd);
    return control ? control->m_icon : 0;
}
