#include "platform/dialogs/dialog.h"

#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/modal_scope.h"
#include "platform/window/help.h"
#include "platform/window/message_loop.h"

#include <optional>
#include <utility>

namespace {

class CProcedureDialog : public CDialog {
public:
    CProcedureDialog(UINT templateId, CWnd* parent, DLGPROC procedure, LPARAM parameter)
        : CDialog(templateId, parent), m_procedure(procedure), m_parameter(parameter)
    {
    }

    void OnOK() override {}
    void OnCancel() override {}

protected:
    bool OnInitDialog() override { return m_procedure(m_hWnd, WM_INITDIALOG, 0, m_parameter) != 0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            return CDialog::WindowProc(message, wParam, lParam);
        const HWND window = m_hWnd;
        const LRESULT result = m_procedure(window, message, wParam, lParam);
        return result != 0 || !IsWindow(window) ? result : CDialog::WindowProc(message, wParam, lParam);
    }

private:
    DLGPROC m_procedure;
    LPARAM m_parameter;
};

} // namespace

/// Shared with the loop, which may outlast the dialog's object.
struct CDialog::ModalRun {
    CModalScope scope;
    std::optional<int> result;
};

CDialog::CDialog() : CDialog(0) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_templateId(templateId), m_parent(parent ? parent->GetSafeHwnd() : kNoWindow)
{
    AddCommand(IDOK, &CDialog::OnOK);
    AddCommand(IDCANCEL, &CDialog::OnCancel);
    AddCommand(IDHELP, [this] { SendMessage(WM_COMMANDHELP); });
}

CDialog::~CDialog()
{
    if (m_run)
        m_run->scope.Release();
}

int CDialog::DoModal()
{
    const CDialogTemplate* const layout = CDialogTemplate::Find(m_templateId);
    return VT_ASSERT(layout) ? RunModal(*layout) : -1;
}

int CDialog::RunModal(const CDialogTemplate& layout)
{
    const WeakRef<CDialog> self = this;
    const auto run = m_run = std::make_shared<ModalRun>();
    CWnd* const owner = FindModalOwner(GetModalParent());
    // Initialisation may wait for the server, and the owner must not take commands meanwhile.
    run->scope.BlockOwner(owner);
    if (!CreateDialogWindow(*this, layout, owner)) {
        run->scope.Release();
        return -1;
    }

    const HWND window = m_hWnd;
    const bool takesFocus = SendMessage(WM_INITDIALOG);
    if (IsWindow(window) && !run->result)
        ShowInitially(takesFocus, true);
    while (IsWindow(window) && !run->result && PumpMessage()) {
    }

    const bool endedByItself = run->result.has_value();
    run->scope.Release();
    if (self && IsWindow(window))
        DestroyWindow();
    if (!endedByItself)
        run->scope.RestoreFocus();
    return run->result.value_or(IDCANCEL);
}

bool CDialog::Create(UINT templateId, CWnd* parent)
{
    const CDialogTemplate* const layout = CDialogTemplate::Find(templateId);
    if (!VT_ASSERT(layout))
        return false;
    m_templateId = templateId;
    m_run.reset();
    if (!CreateDialogWindow(*this, *layout, parent))
        return false;

    const HWND window = m_hWnd;
    const bool takesFocus = SendMessage(WM_INITDIALOG);
    if (IsWindow(window))
        ShowInitially(takesFocus, layout->GetStyle() & WS_VISIBLE);
    return IsWindow(window);
}

void CDialog::ShowInitially(bool focusFirstControl, bool show)
{
    const HWND window = m_hWnd;
    // A popup that stays hidden gives its first control the focus when it is activated.
    if (focusFirstControl && (show || IsWindowVisible()))
        GotoDlgCtrl(GetNextDlgTabItem(nullptr));
    if (show && IsWindow(window))
        ShowWindow(SW_SHOW);
}

void CDialog::EndDialog(int result)
{
    const std::shared_ptr<ModalRun> run = m_run;
    if (!run) {
        ShowWindow(SW_HIDE);
        return;
    }
    if (run->result)
        return;
    run->result = result;
    const bool hadFocus = !GetFocus() || HasFocus() || IsChild(GetFocus());
    run->scope.Release();
    ShowWindow(SW_HIDE);
    if (hadFocus)
        run->scope.RestoreFocus();
}

bool CDialog::HasEnded() const
{
    return !IsWindow(m_hWnd) || (m_run && m_run->result);
}

bool CDialog::UpdateData(bool save)
{
    const WeakRef<CDialog> self = this;
    CDataExchange exchange(*this, save);
    const bool wasExchanging = std::exchange(m_exchanging, true);
    DoDataExchange(exchange);
    if (self)
        m_exchanging = wasExchanging;
    return !exchange.HasFailed();
}

bool CDialog::IsDlgButtonChecked(UINT id) const
{
    return GetControl<CButton>(id).GetCheck();
}

void CDialog::CheckDlgButton(UINT id, bool checked)
{
    GetControl<CButton>(id).SetCheck(checked);
}

CWnd* CDialog::GetNextDlgTabItem(const CWnd* control, bool previous) const
{
    return ::GetNextDlgTabItem(*this, control, previous);
}

void CDialog::SetDefID(UINT id)
{
    for (const HWND control : GetChildren()) {
        if (::SendMessage(control, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON)
            ::SendMessage(control, BM_SETSTYLE, BS_PUSHBUTTON);
    }
    SendDlgItemMessage(id, BM_SETSTYLE, BS_DEFPUSHBUTTON);
}

bool CDialog::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
        SendMessage(WM_COMMANDHELP);
        return true;
    }
    return IsDialogMessage(message);
}

void CDialog::OnOK()
{
    if (UpdateData())
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_INITDIALOG ? OnInitDialog() : CWnd::WindowProc(message, wParam, lParam);
}

bool CDialog::OnCommand(UINT id, int code, HWND control)
{
    return (m_exchanging && control != kNoWindow) || CWnd::OnCommand(id, code, control);
}

bool CDialog::OnCommandHelp(UINT context)
{
    if (context == 0)
        context = GetHelpID();
    if (context != 0)
        WinHelp(HELP_CONTEXT, context);
    return context != 0;
}

int DialogBoxParam(UINT templateId, CWnd* parent, DLGPROC procedure, LPARAM parameter)
{
    return CProcedureDialog(templateId, parent, procedure, parameter).DoModal();
}

bool EndDialog(HWND dialog, int result)
{
    auto* const object = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog));
    if (object)
        object->EndDialog(result);
    return object != nullptr;
}
