/*
 * Ties an Info button to a filtered list of users and opens the selected user's details. The base
 * class runs the list, the filter and the groups; the notifications registered here keep the
 * button in step with the selection. Button and double-click lead to the same handler.
 */
#include "client/dialogs/user_directory_dlg.h"

#include "client/dialogs/people_picker.h"
#include "client/dialogs/user_info_dlg.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDD_USER_DIRECTORY = 1031;

// clang-format off
const CDialogTemplate kUserDirectoryDialog{IDD_USER_DIRECTORY, "User Directory", {211, 170}, {
    LText("&Users:", 7, 7, 140),
    EditText(IDC_USER_NAME_FILTER, 7, 17, 140), UserListControl(7, 33, 140, 113), UserGroupsControl(7, 150, 140),
    DefPushButton(IDC_PERSON_INFO, "&Info...", 154, 17).Disabled(), PushButton(IDCANCEL, "&Close", 154, 35),
    HelpButton(154, 53),
}};
// clang-format on

} // namespace

CUserDirectoryDlg::CUserDirectoryDlg(CWnd* parent, CVosk& vosk) : CUserListDialog(IDD_USER_DIRECTORY, parent, vosk)
{
    AddCommand(IDC_PERSON_INFO, &CUserDirectoryDlg::OnInfo);
    AddNotification(IDC_USER_LIST, LBN_DBLCLK, &CUserDirectoryDlg::OnInfo);
    AddNotification(IDC_USER_LIST, LBN_SELCHANGE, &CUserDirectoryDlg::UpdateInfoButton);
    AddNotification(IDC_USER_GROUPS, CBN_SELCHANGE, &CUserDirectoryDlg::UpdateInfoButton);
    AddNotification(IDC_USER_NAME_FILTER, EN_CHANGE, [this] {
        m_userList.SelectFirst();
        UpdateInfoButton();
    });
}

void CUserDirectoryDlg::UpdateInfoButton()
{
    EnableDlgControl(*this, IDC_PERSON_INFO, m_userList.GetSelected() != nullptr);
}

void CUserDirectoryDlg::OnInfo()
{
    const UserRef user = m_userList.GetSelected();
    // A double-click arrives even while the button is disabled, so its state is tested too; that
    // also stops a second call while Show is still fetching. After false this dialog may be gone.
    if (!user || !GetVosk() || !GetControl(IDC_PERSON_INFO).IsWindowEnabled())
        return;
    EnableDlgControl(*this, IDC_PERSON_INFO, false);
    if (CUserInfoDlg::Show(*this, *GetVosk(), user))
        UpdateInfoButton();
}
