/*
 * Runs a dialog template as a control bar, with its controls wired to the commands of the frame.
 * Notifications pass through OnCommand to the bar and then the frame, while idle updates go the
 * other way and enable or disable the controls. m_exchanging cuts the first path while UpdateData
 * moves values.
 */
#include "platform/frames/dialog_bar.h"

#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/frames/frame_wnd.h"

#include <utility>

namespace {

// Applies the state that an update handler reports to one control. The references are weak because
// a change of focus can run handlers that destroy windows.
class CControlCmdUI : public CCmdUI {
public:
    CControlCmdUI(CWnd& bar, CWnd& control) : CCmdUI(control.GetDlgCtrlID()), m_bar(&bar), m_control(&control) {}

private:
    void OnEnable(bool on) override
    {
        if (!m_control || on == m_control->IsWindowEnabled())
            return;
        // A disabled window that kept the focus would leave the keyboard dead, so the focus moves
        // to the next control first.
        if (!on && m_control->HasFocus())
            m_bar->SendMessage(WM_NEXTDLGCTL);
        if (m_control)
            m_control->EnableWindow(on);
    }

    WeakRef<CWnd> m_bar;
    WeakRef<CWnd> m_control;
};

bool IsPushButton(const CWnd& control)
{
    return control.SendMessage(WM_GETDLGCODE) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

/// The dialog manager would swallow the keys that accelerators are made of.
bool MayBeAccelerator(const MSG& message)
{
    return message.message == WM_KEYDOWN &&
           (IsKeyDown(VK_CONTROL) || (message.wParam >= VK_F1 && message.wParam <= VK_F12));
}

} // namespace

bool CDialogBar::Create(CFrameWnd& parent, UINT templateId, uint32_t side, UINT id)
{
    const CDialogTemplate* layout = CDialogTemplate::Find(templateId);
    if (!VT_ASSERT(layout) || !CreateDialogWindow(*this, *layout, &parent, id))
        return false;
    // All side and border bits are cleared before the new ones are set, so none from the template
    // can linger.
    ModifyStyle(CBRS_ALIGN_ANY | CBRS_BORDER_ANY, side);
    SetFixedHeight(GetWindowRect().Height());
    ShowWindow(SW_SHOWNA);
    return true;
}

bool CDialogBar::UpdateData(bool save)
{
    const WeakRef<CDialogBar> self = this;
    // The former value is put back, not false: a nested call must leave the guard of the outer one
    // standing. The object may be gone by then, hence the weak reference.
    const bool wasExchanging = std::exchange(m_exchanging, true);
    CDataExchange exchange(*this, save);
    DoDataExchange(exchange);
    if (self)
        m_exchanging = wasExchanging;
    return !exchange.HasFailed();
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler)
{
    for (const HWND handle : GetChildren()) {
        CWnd* control = FromHandle(handle);
        if (!control || control->GetDlgCtrlID() == IDC_STATIC)
            continue;
        CControlCmdUI ui(*this, *control);
        // The bar's own table is asked separately, because a command handled only there would look
        // unhandled to the frame. Controls other than push buttons, such as edit fields, stay
        // enabled without a handler.
        const bool ownCommand = OnCmdMsg({.kind = CommandMessage::Query, .id = ui.GetID()});
        ui.DoUpdate(target, disableIfNoHandler && !ownCommand && IsPushButton(*control));
    }
}

bool CDialogBar::PreTranslateMessage(MSG& message)
{
    // Menu keys go first, or the dialog manager would take the arrow keys from a highlighted menu
    // bar.
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetTopLevelWindow()); frame && frame->TranslateMenuKey(message))
        return true;
    return !MayBeAccelerator(message) && IsDialogMessage(*this, message);
}

bool CDialogBar::OnCommand(UINT id, int code, HWND control)
{
    // The handle is read before the bar's own handlers run, since they may destroy the bar. During
    // an exchange the notification counts as handled and goes nowhere.
    const HWND frame = GetParent()->GetSafeHwnd();
    return m_exchanging || CControlBar::OnCommand(id, code, control) ||
           ::SendMessage(frame, WM_COMMAND, id, PackPair(static_cast<int>(control), code));
}
