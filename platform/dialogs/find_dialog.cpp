/*
 * Shows a modeless box for a search text and its options, and reports to its owner by message
 * instead of searching itself. Find Next reads the controls into m_request through DoDataExchange
 * and sends it. Cancel sends a request with only terminating set, and destroys the window after
 * the owner has handled that.
 */
#include "platform/dialogs/find_dialog.h"

#include "platform/dialogs/dialog_template.h"

namespace {

constexpr UINT IDD_FIND = 1540;

// clang-format off
const CDialogTemplate kFindDialog{IDD_FIND, "Find", {240, 59}, {
    FieldLabel("Fi&nd What:", 7, 7, 40),    EditText(CFindDialog::kText, 49, 7, 127),
    CheckBox(CFindDialog::kMatchCase, "Match &Case", 7, 37, 70),
    GroupBox("Direction", 96, 25, 80, 27),
    RadioButton(CFindDialog::kUp, "&Up", 102, 37, 28),
    RadioButton(CFindDialog::kDown, "&Down", 134, 37, 36),
    DefPushButton(IDOK, "&Find Next", 183, 7),
    CancelButton(183, 24),
}, kPopupDialogStyle | WS_VISIBLE};
// clang-format on

} // namespace

WeakRef<CFindDialog> CFindDialog::Open(CWnd& owner, std::string_view text)
{
    const WeakRef<CFindDialog> dialog = MakeSelfOwned<CFindDialog>(owner.GetSafeHwnd(), text);
    dialog->Create(IDD_FIND, owner.GetTopLevelWindow());
    return dialog;
}

CFindDialog::CFindDialog(HWND owner, std::string_view text) : m_owner(owner), m_request{.text = std::string(text)}
{
    AddNotification(kText, EN_CHANGE, &CFindDialog::UpdateFindButton);
}

void CFindDialog::OnOK()
{
    // The window is not closed here, so the user can search again.
    UpdateData();
    TellOwner(m_request);
}

void CFindDialog::OnCancel()
{
    TellOwner({.terminating = true});
    DestroyWindow();
}

bool CFindDialog::OnInitDialog()
{
    // The base call comes first, because it puts the text into the edit that decides the button's
    // state.
    CDialog::OnInitDialog();
    UpdateFindButton();
    return true;
}

void CFindDialog::DoDataExchange(CDataExchange& exchange)
{
    // DDX_Radio counts from the first button of the group: 0 is kUp and 1 is kDown.
    int direction = m_request.searchDown;
    DDX_Text(exchange, kText, m_request.text);
    DDX_Check(exchange, kMatchCase, m_request.matchCase);
    DDX_Radio(exchange, kUp, direction);
    m_request.searchDown = direction != 0;
}

void CFindDialog::UpdateFindButton()
{
    GetControl(IDOK).EnableWindow(!GetDlgItemText(kText).empty());
}

// SendMessage returns after the owner has handled the message, so a pointer to this copy will do.
// The owner must copy what it wants to keep.
void CFindDialog::TellOwner(FindRequest request) const
{
    ::SendMessage(m_owner, RegisterWindowMessage(kFindMessageName), 0, ToParam(&request));
}
