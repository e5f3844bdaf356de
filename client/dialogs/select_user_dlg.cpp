#include "client/dialogs/select_user_dlg.h"

namespace {

constexpr UINT IDD_SELECT_USER = 1037;
constexpr UINT IDC_SELECTED_USERS = 212;

// clang-format off
const CDialogTemplate kSelectUserDialog{IDD_SELECT_USER, "Select User", {312, 165}, {
    LText("&Users:", 7, 7, 120),
    EditText(IDC_USER_NAME_FILTER, 7, 17, 120), UserListControl(7, 33, 120, 83), UserGroupsControl(7, 120, 120),
    PushButton(IDC_ADD_PERSON, "&Add >>", 131, 33), PushButton(IDC_REMOVE_PERSON, "&Remove", 131, 51),
    PushButton(IDC_PERSON_INFO, "&Info", 131, 69),
    LText("Selected users:", 185, 7, 120), ChosenListControl(IDC_SELECTED_USERS, 185, 17, 120, 116),
    OkButton(201, 144), HelpButton(255, 144),
}};
// clang-format on

} // namespace

CSelectUserDlg::CSelectUserDlg(CWnd* parent, CVosk& vosk, RecipientList& chosen)
    : CUserListDialog(IDD_SELECT_USER, parent, vosk),
      m_picker(*this, vosk, m_userList, chosen, IDC_SELECTED_USERS, CPeoplePicker::Purpose::Selection)
{
}

bool CSelectUserDlg::OnInitDialog()
{
    m_picker.OnInitDialog();
    return CUserListDialog::OnInitDialog();
}

bool CSelectUserDlg::OnCommand(UINT id, int code, HWND control)
{
    return m_picker.OnCommand(id, code) || CUserListDialog::OnCommand(id, code, control);
}

void CSelectUserDlg::OnOK()
{
    if (!GetDlgItemText(IDC_USER_NAME_FILTER).empty()) {
        // Until the rows are there, the name could be matched against those of an earlier filter.
        if (m_userList.IsLoading())
            return;
        if (m_userList.SelectFirst() && m_picker.CommitTypedName()) {
            // Also for one who is chosen already, or the dialog could not be closed.
            return SetDlgItemText(IDC_USER_NAME_FILTER, {});
        }
    }
    CUserListDialog::OnOK();
}
