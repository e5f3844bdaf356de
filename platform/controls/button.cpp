/*
 * Implements push buttons, check boxes, radio buttons and group boxes as one control, told apart
 * by its style bits. Mouse, space bar and BM_CLICK all end in Click, which updates the check state
 * and then notifies the parent. The pressed look goes through BM_SETSTATE, and Release takes back
 * both capture and pressed look when a press ends or is broken off. Painting places the label by
 * the same rectangle that the clipping test measures. The CButton methods at the end find the
 * control by its window handle.
 */
#include "platform/controls/button.h"

#include "platform/controls/internal/control_support.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/drawing/window_dc.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBevelWidth = 3;
constexpr int kCheckBoxSize = 13;
constexpr int kRadioButtonSize = 12;
constexpr int kCheckLabelIndent = 17;
constexpr int kGroupLabelIndent = 8;
constexpr int kGroupLabelPadding = 2;
constexpr int kGroupFrameThickness = 2;

class CButtonControl : public CButton, public CLabelled {
public:
    bool IsChecked() const { return m_checked; }

    void SetChecked(bool checked)
    {
        if (std::exchange(m_checked, checked) != checked)
            Invalidate();
    }

    bool IsLabelClipped() const override
    {
        // A push button's bevel takes 3 pixels at each side and 1 above and below, so a button of
        // 75 by 23 leaves 69 by 21. The label is clipped when cutting it to that room changes it;
        // an empty label does not count as clipped.
        CRect room = GetClientRect();
        if (IsPushButton())
            room.InflateRect(-kBevelWidth, -1);
        const CRect label = GetLabelRect();
        return !label.IsRectEmpty() && (label & room) != label;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case BM_SETSTATE:
            m_pressed = wParam != 0;
            Invalidate();
            // Paints at once, without waiting for the message loop, so that even a brief press
            // shows.
            UpdateWindow();
            return 0;
        case BM_SETSTYLE:
            ModifyStyle(BS_TYPEMASK, wParam & BS_TYPEMASK);
            Invalidate();
            return 0;
        case BM_CLICK:
            Click();
            return 0;
        case WM_SETTEXT:
        case WM_SETFONT:
        case WM_SIZE: {
            // The base class has to take in the new text, font or size first, as UpdateShape
            // measures with them.
            const LRESULT result = CButton::WindowProc(message, wParam, lParam);
            UpdateShape();
            Invalidate();
            return result;
        }
        default:
            return CButton::WindowProc(message, wParam, lParam);
        }
    }

    void OnPaint() override
    {
        CPaintDC dc(*this);
        dc.FillRect(GetClientRect(), PrepareControlDC(*this, dc, CTLCOLOR_BTN));
        if (IsPushButton())
            PaintPushButton(dc);
        else if (GetButtonStyle() == BS_GROUPBOX)
            PaintGroupBox(dc);
        else
            PaintCheckable(dc);
    }

    UINT OnGetDlgCode() override
    {
        switch (GetButtonStyle()) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    }

    int OnNcHitTest(CPoint screenPoint) override
    {
        // Lets the mouse through a group box to what lies beneath it, such as the controls it
        // frames.
        return GetButtonStyle() == BS_GROUPBOX ? HTTRANSPARENT : CButton::OnNcHitTest(screenPoint);
    }

    void OnLButtonDown(UINT, CPoint) override
    {
        SetFocus();
        // Capture brings the button-up message here even when the mouse has left the button.
        SetCapture();
        m_tracking = true;
        SetPressed(true);
    }

    // The second of two fast clicks arrives as a double click, and has to press the button like
    // the first.
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }

    void OnMouseMove(UINT, CPoint point) override
    {
        if (m_tracking)
            SetPressed(GetClientRect().PtInRect(point));
    }

    void OnLButtonUp(UINT, CPoint point) override
    {
        // Worked out before Release clears m_tracking. Letting go outside the button cancels the
        // click.
        const bool clicked = m_tracking && GetClientRect().PtInRect(point);
        Release();
        if (clicked)
            Click();
    }

    void OnKeyDown(UINT key, LPARAM) override
    {
        if (key == VK_SPACE && !m_tracking)
            SetPressed(true);
    }

    void OnKeyUp(UINT key, LPARAM) override
    {
        // A space that went down in another window, or before the focus left, does not click here,
        // as m_pressed is false by then. Nor does one during a mouse press.
        if (key == VK_SPACE && m_pressed && !m_tracking) {
            Release();
            Click();
        }
    }

    void OnSetFocus(HWND) override { InvalidateWithDefaultButton(); }

    void OnKillFocus(HWND) override
    {
        Release();
        InvalidateWithDefaultButton();
    }

    void OnCancelMode() override { Release(); }

    void OnEnable(bool) override
    {
        Release();
        Invalidate();
    }

private:
    // Relies on BS_PUSHBUTTON and BS_DEFPUSHBUTTON being the two lowest button styles, 0 and 1 as
    // in Win32.
    bool IsPushButton() const { return GetButtonStyle() <= BS_DEFPUSHBUTTON; }

    // A focused push button takes the default look away from its sibling with BS_DEFPUSHBUTTON.
    // When no push button of this parent has the focus, the styled one shows it, provided it is
    // enabled.
    bool LooksDefault() const
    {
        const CWnd* const focus = GetFocus();
        const auto* const focused = focus ? FindControl<CButtonControl>(focus->GetSafeHwnd()) : nullptr;
        if (focused && focused->IsPushButton() && focused->GetParent() == GetParent())
            return focused == this;
        return GetButtonStyle() == BS_DEFPUSHBUTTON && IsWindowEnabled();
    }

    // A change of focus also changes how the default button looks, so that one is repainted along
    // with this one.
    void InvalidateWithDefaultButton()
    {
        Invalidate();
        const CWnd* const parent = GetParent();
        if (!parent || !IsPushButton())
            return;
        for (const HWND sibling : parent->GetChildren()) {
            auto* const button = FindControl<CButtonControl>(sibling);
            if (button && button->GetButtonStyle() == BS_DEFPUSHBUTTON)
                button->Invalidate();
        }
    }

    void SetPressed(bool pressed)
    {
        if (pressed != m_pressed)
            SendMessage(BM_SETSTATE, pressed);
    }

    void Release()
    {
        // Gives up the capture only if this button still has it, since another window may have
        // taken it in the meantime.
        if (std::exchange(m_tracking, false) && GetCapture() == FromHandle(m_hWnd))
            ReleaseCapture();
        SetPressed(false);
    }

    void Click()
    {
        if (!IsWindowEnabled())
            return;
        if (GetButtonStyle() == BS_AUTOCHECKBOX)
            SetChecked(!m_checked);
        // The group is empty unless this is a radio button. The clicked member is checked and the
        // others are cleared before the parent is notified, so its handler finds the new states.
        for (const HWND member : GetRadioGroup(*this))
            FindControl<CButtonControl>(member)->SetChecked(member == m_hWnd);
        NotifyParent(m_hWnd, BN_CLICKED);
    }

    CRect GetLabelRect() const
    {
        CScreenDC dc;
        dc.SelectObject(GetFont());
        const CSize size = dc.GetTextExtent(StripMnemonic(GetWindowText()));
        const CRect client = GetClientRect();
        if (GetButtonStyle() == BS_GROUPBOX)
            return {CPoint{kGroupLabelIndent, 0}, size};
        // In a push button 75 wide, a label of 31 starts at 22 and one of 85 at -5, which
        // IsLabelClipped then finds cut off.
        const int left = IsPushButton() ? (client.Width() - size.cx) / 2 : kCheckLabelIndent;
        return {CPoint{left, (client.Height() - size.cy) / 2}, size};
    }

    CRect GetGroupFrame() const
    {
        CRect frame = GetClientRect();
        frame.top = GetLabelRect().Height() / 2;
        return frame;
    }

    CRect GetGroupCaption() const
    {
        const CRect label = GetLabelRect();
        return label.IsRectEmpty() ? label : label.Inflated(kGroupLabelPadding, 0);
    }

    void UpdateShape()
    {
        if (GetButtonStyle() == BS_GROUPBOX)
            SetFrameShape(*this, GetGroupFrame(), kGroupFrameThickness, GetGroupCaption());
    }

    QStyleOptionButton MakeStyleOption(const CRect& rect) const
    {
        QStyleOptionButton option;
        option.rect = ToQRect(rect);
        option.palette = QApplication::palette();
        option.state = m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        option.state |= m_checked ? QStyle::State_On : QStyle::State_Off;
        option.state.setFlag(QStyle::State_Enabled, IsWindowEnabled());
        option.palette.setCurrentColorGroup(IsWindowEnabled() ? QPalette::Active : QPalette::Disabled);
        return option;
    }

    void PaintPushButton(CDC& dc) const
    {
        const CRect client = GetClientRect();
        const QStyleOptionButton option = MakeStyleOption(LooksDefault() ? client.Inflated(-1, -1) : client);
        if (LooksDefault())
            dc.FrameRect(client, GetSysColorBrush(COLOR_WINDOWFRAME));
        QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &option, CStylePainter(dc, client).Get());

        const CPoint shift = m_pressed ? CPoint{1, 1} : CPoint{};
        DrawLabel(dc, *this, GetLabelRect() + shift, DT_SINGLELINE);
        if (HasFocus())
            dc.DrawFocusRect(client.Inflated(-kBevelWidth - 1, -kBevelWidth - 1));
    }

    void PaintCheckable(CDC& dc) const
    {
        const CRect client = GetClientRect();
        const bool isRadio = GetButtonStyle() == BS_AUTORADIOBUTTON;
        const int size = isRadio ? kRadioButtonSize : kCheckBoxSize;
        const QStyleOptionButton option = MakeStyleOption({CPoint{0, (client.Height() - size) / 2}, CSize{size, size}});
        QApplication::style()->drawPrimitive(isRadio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                             &option, CStylePainter(dc, client).Get());

        const CRect label = GetLabelRect();
        DrawLabel(dc, *this, label, DT_SINGLELINE);
        if (HasFocus())
            dc.DrawFocusRect(label.Inflated(1, 1) & client);
    }

    void PaintGroupBox(CDC& dc) const
    {
        const CRect frame = GetGroupFrame();
        // Leaves one pixel at the right and bottom for the highlight, which is the same rectangle
        // moved by one. The highlight is drawn first, so the shadow wins where the two cross.
        const CRect shadow(frame.left, frame.top, frame.right - 1, frame.bottom - 1);
        // Keeps both frames out of the caption. The clip has to be reset before the label is
        // drawn, or the label would be cut away too.
        dc.ExcludeClipRect(GetGroupCaption());
        dc.FrameRect(shadow + CPoint{1, 1}, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        dc.FrameRect(shadow, GetSysColorBrush(COLOR_BTNSHADOW));
        dc.ResetClip();
        DrawLabel(dc, *this, GetLabelRect(), DT_SINGLELINE);
    }

    bool m_checked = false;
    bool m_pressed = false;
    bool m_tracking = false;
};

// Initialised for the sake of the registration, not for the value.
const bool kRegistered = RegisterControlClass<CButtonControl>(kButtonClass);

bool IsRadioButton(HWND window)
{
    const auto* const button = FindControl<CButtonControl>(window);
    return button && button->GetButtonStyle() == BS_AUTORADIOBUTTON;
}

} // namespace

bool CButton::Create(std::string_view text, uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kButtonClass, text, style, rect, parent, id);
}

bool CButton::GetCheck() const
{
    const auto* const control = FindControl<CButtonControl>(m_hWnd);
    return control && control->IsChecked();
}

void CButton::SetCheck(bool checked)
{
    if (auto* const control = FindControl<CButtonControl>(m_hWnd))
        control->SetChecked(checked);
}

std::vector<HWND> GetRadioGroup(const CWnd& button)
{
    if (!IsRadioButton(button.GetSafeHwnd()))
        return {};
    std::vector<HWND> group = GetControlGroup(button);
    // Click uses the members without a null test, which holds because whatever is not a radio
    // button of this control class is dropped here.
    std::erase_if(group, std::not_fn(IsRadioButton));
    return group;
}
