/*
 * Turns a CDialogTemplate into windows and supplies the behaviour that dialogs share.
 * CreateDialogWindow makes the frame from the layout's dialog units, then the controls in template
 * order, which also decides where groups begin. CDialogWindow, registered under kDialogClass,
 * paints the background, turns closing into IDCANCEL, and remembers which control had the focus so
 * that it can return there.
 */
#include "platform/controls/internal/control_support.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/drawing/dc.h"

namespace {

// Every window from the control up to the dialog must be a visible, enabled child. Null or a
// control outside the dialog gives false, but the dialog itself gives true.
bool CanTakeFocus(const CWnd& dialog, const CWnd* control)
{
    for (; control && control != &dialog; control = control->GetParent()) {
        if ((control->GetStyle() & (WS_CHILD | WS_VISIBLE | WS_DISABLED)) != (WS_CHILD | WS_VISIBLE))
            return false;
    }
    return control != nullptr;
}

/// Stands behind the object of every dialog.
class CDialogWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NEXTDLGCTL)
            return CWnd::WindowProc(message, wParam, lParam);
        // wParam is taken as a direction, nonzero for backwards; lParam is not looked at.
        GotoDlgCtrl(GetNextDlgTabItem(*this, GetFocus(), wParam != 0));
        return 0;
    }

    bool OnEraseBkgnd(CDC& dc) override
    {
        ControlColors colors{dc, m_hWnd, CTLCOLOR_DLG, GetSysColorBrush(COLOR_BTNFACE)};
        // A handler may replace the brush in colors or clip the dc before the fill.
        SendMessage(WM_CTLCOLOR, 0, ToParam(&colors));
        dc.FillRect(GetClientRect(), colors.background);
        // The handler may have kept the background away from a part that is painted afterwards.
        dc.ResetClip();
        return true;
    }

    void OnClose() override
    {
        // A disabled Cancel button also bars closing by the frame. A dialog without that button
        // still gets IDCANCEL, posted so that the close message is finished first.
        const CWnd* const cancel = GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled())
            MessageBeep();
        else
            PostMessage(WM_COMMAND, IDCANCEL);
    }

    void OnActivate(bool active, HWND other, bool minimized) override
    {
        // Noted before the base call, which may move the focus. When the focus is outside the
        // dialog, the earlier note stays.
        if (IsChild(GetFocus()))
            m_lastFocus = GetFocus()->GetSafeHwnd();
        CWnd::OnActivate(active, other, minimized);
    }

    void OnSetFocus(HWND previous) override
    {
        // CanTakeFocus compares addresses, and this object need not be the one that FromHandle
        // gives for the window.
        const CWnd& self = *FromHandle(m_hWnd);
        for (const HWND candidate : {previous, m_lastFocus}) {
            // The dialog itself is ruled out first, or it would hand the focus to itself. A handle
            // whose window is gone finds no object and is passed over.
            if (candidate != m_hWnd && CanTakeFocus(self, FromHandle(candidate))) {
                FromHandle(candidate)->SetFocus();
                return;
            }
        }
        GotoDlgCtrl(GetNextDlgTabItem(self, nullptr));
    }

private:
    HWND m_lastFocus = kNoWindow;
};

// Exists for its initializer, which registers the class during static initialization.
const bool kRegistered = RegisterControlClass<CDialogWindow>(kDialogClass);

/// Buttons of one kind that follow each other are a group, within which the arrow keys move.
bool ContinuesGroup(const DialogControl& control, const DialogControl* previous)
{
    // BS_DEFPUSHBUTTON is masked out so that the default button does not split a row of push
    // buttons.
    const auto kindOf = [](const DialogControl& button) { return button.style & BS_TYPEMASK & ~BS_DEFPUSHBUTTON; };
    return previous && control.className == kButtonClass && previous->className == kButtonClass &&
           kindOf(control) == kindOf(*previous);
}

template <class List>
void AddItems(CWnd* control, const std::vector<std::string_view>& items)
{
    // Another class, or no object, makes the cast null, so CreateControl can try both list types
    // on any control.
    if (auto* const list = dynamic_cast<List*>(control)) {
        for (const std::string_view item : items)
            list->AddString(item);
    }
}

bool CreateControl(HWND dialog, const DialogControl& control, bool startsGroup)
{
    const CRect rect = MapDialogRect(control.rect);
    const HWND window = CreateWindow({std::string(control.className), std::string(control.text),
                                      control.style | (startsGroup ? WS_GROUP : 0), rect.left, rect.top, rect.Width(),
                                      rect.Height(), dialog, control.id});
    if (!VT_ASSERT(window != kNoWindow))
        return false;

    CWnd::FromHandle(window)->SetFont(GetDialogFont(), false);
    CWnd* const object = GetClassObject(window);
    AddItems<CComboBox>(object, control.items);
    AddItems<CListBox>(object, control.items);
    if (auto* const picture = dynamic_cast<CStatic*>(object))
        picture->SetIcon(control.icon);
    return true;
}

} // namespace

bool CreateDialogWindow(CWnd& object, const CDialogTemplate& layout, CWnd* parent, UINT id)
{
    // Keeps the half-built dialog out of sight and leaves showing it to the caller.
    const uint32_t style = layout.GetStyle() & ~WS_VISIBLE;
    const bool isChild = style & WS_CHILD;
    const uint32_t exStyle = isChild || (style & (WS_THICKFRAME | WS_MINIMIZEBOX)) ? 0 : WS_EX_DLGMODALFRAME;
    // The template measures the client area; the caption and borders are added around it.
    const CRect rect = CWnd::AdjustWindowRect(MapDialogRect(layout.GetRect()), style, exStyle);
    if (!object.CreateEx(exStyle, kDialogClass, layout.GetCaption(), style, rect, parent, id))
        return false;

    const HWND dialog = object.GetSafeHwnd();
    object.SetFont(GetDialogFont(), false);
    if (!isChild)
        object.CenterWindow();

    const DialogControl* previous = nullptr;
    for (const DialogControl& control : layout.GetControls()) {
        // The first control has no predecessor and starts a group. In a text followed by Yes and
        // No, the text and Yes start groups, and No continues that of Yes.
        if (!CreateControl(dialog, control, !ContinuesGroup(control, previous))) {
            // Takes the controls made so far with it, so a failure leaves no window behind.
            DestroyWindow(dialog);
            return false;
        }
        previous = &control;
    }
    ApplyAutomatic3dLook(dialog);
    // A handler may have destroyed the dialog during its creation.
    return IsWindow(dialog);
}
