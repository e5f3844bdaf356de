/*
 * Shows a user's profile and lets the logged-in user edit their own. Show fetches the full record,
 * hands it over through SetUser and runs the dialog, while DoDataExchange moves the copied name
 * and profile between members and controls. OnInitDialog decides once whether the record is one's
 * own; the read-only state, the buttons and the storing in OnOK follow from that.
 */
#include "client/dialogs/user_info_dlg.h"

#include "client/base/date_text.h"
#include "client/base/dialing.h"
#include "client/dialogs/change_password_dlg.h"
#include "client/dialogs/profile_fields.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int kLastLoggedIn = 192;
constexpr int kNeverLoggedIn = 193;
constexpr int kCloseLabel = 195;
constexpr int kNoUserInformation = 1096;

const CStringTable kStrings{
    {kLastLoggedIn, "Last logged in "},
    {kNeverLoggedIn, "User has never logged into system."},
    {kCloseLabel, "&Close"},
    {kNoUserInformation, "User information not available for this user."},
};

/// Like the anonymous author, an account that is no person.
constexpr ItemId kSystemUserId = 13;

constexpr UINT IDD_USER_INFO = 197;
constexpr UINT IDC_DIAL = 194;
constexpr UINT IDC_PASSWORD = 2102;
constexpr UINT IDC_LAST_LOGIN = 2120;

// clang-format off
const CDialogTemplate kUserInfoDialog{IDD_USER_INFO, "Personal Information", {290, 204}, {
    FieldLabel("&Name:", 7, 7, 50),            EditText(IDC_PROFILE_NAME, 61, 7, 165).With(ES_READONLY).Without(WS_TABSTOP),
    FieldLabel("&Title:", 7, 24, 50),          EditText(IDC_PROFILE_TITLE, 61, 24, 165),
    FieldLabel("Comp&any:", 7, 41, 50),        EditText(IDC_PROFILE_COMPANY, 61, 41, 165),
    FieldLabel("&Department:", 7, 58, 50),     EditText(IDC_PROFILE_DEPARTMENT, 61, 58, 165),
    FieldLabel("&Location:", 7, 75, 50),       EditText(IDC_PROFILE_LOCATION, 61, 75, 165),
    PushButton(IDC_DIAL, "&Phone", 7, 92, 50, kFieldHeight), EditText(IDC_PROFILE_PHONE, 61, 92, 165),
    FieldLabel("&Email:", 7, 109, 50),         EditText(IDC_PROFILE_EMAIL, 61, 109, 165),
    FieldLabel("&Fax:", 7, 126, 50),           EditText(IDC_PROFILE_FAX, 61, 126, 165),
    FieldLabel("Co&mments:", 7, 143, 50),      MultiLineEdit(IDC_PROFILE_COMMENTS, 61, 143, 165, 40),
    ValueText(IDC_LAST_LOGIN, 7, 189, 219),
    OkButton(233, 7), HelpButton(233, 25), CancelButton(233, 43), PushButton(IDC_PASSWORD, "Pass&word...", 233, 75),
}};
// clang-format on

} // namespace

CUserInfoDlg::CUserInfoDlg(CWnd* parent, CVosk& vosk) : CVoskDialog(IDD_USER_INFO, parent, vosk)
{
    AddCommand(IDC_DIAL, &CUserInfoDlg::OnPhone);
    AddCommand(IDC_PASSWORD, &CUserInfoDlg::OnPassword);
    AddNotification(IDC_PROFILE_PHONE, EN_CHANGE, [this] { UpdatePhoneButton(); });
}

void CUserInfoDlg::SetUser(UserRef user)
{
    // Name and profile are copied, so typing does not touch the record until OnOK writes the
    // profile back, and Cancel leaves it as it was. The user must not be null.
    m_user = std::move(user);
    m_name = m_user->GetName().Format(NameStyle::FirstAndLast);
    m_profile = m_user->GetProfile();
}

bool CUserInfoDlg::Show(CWnd& parent, CVosk& vosk, UserRef user)
{
    // There can be several copies of one's own record, and a stale one would be stored over a change.
    if (const UserRef& own = vosk.GetConnection().GetOwnUser(); own && own->GetId() == user->GetId())
        user = own;

    // The parent may go away during the fetch, so its handle and a weak reference are taken
    // beforehand and tested before a modal dialog is opened over it.
    const HWND window = parent.GetSafeHwnd();
    const WeakRef<CWnd> owner = &parent;
    if (!vosk.FetchItem(*user) || !owner || !IsWindow(window))
        return false;
    // A parent dialog that has ended can still exist as an object and a window, so this needs a
    // test of its own.
    if (const auto* const dialog = dynamic_cast<const CDialog*>(owner.Get()); dialog && dialog->HasEnded())
        return false;

    CUserInfoDlg dialog(&parent, vosk);
    dialog.SetUser(std::move(user));
    dialog.DoModal();
    return true;
}

void CUserInfoDlg::ShowAuthor(CWnd& parent, CVosk& vosk, UserRef author)
{
    if (!author)
        return;
    if (author->GetId() == kAnonymousUserId || author->GetId() == kSystemUserId)
        return ShowErrorBoxID(kNoUserInformation, IDS_PRODUCT_NAME, &parent);
    Show(parent, vosk, std::move(author));
}

bool CUserInfoDlg::OnInitDialog()
{
    CVoskDialog::OnInitDialog();
    // Without a Vosk the record counts as someone else's and stays read-only.
    m_ownRecord = GetVosk() && GetVosk()->GetConnection().GetOwnUser()->GetId() == m_user->GetId();

    const int64_t lastLogin = m_user->GetLastLoginTime();
    SetDlgItemText(IDC_LAST_LOGIN,
                   lastLogin ? LoadString(kLastLoggedIn) + FormatFullTime(lastLogin) : LoadString(kNeverLoggedIn));
    for (const auto& field : kProfileControls) {
        CEdit& edit = GetControl<CEdit>(field.id);
        edit.LimitText(field.limit);
        edit.SetReadOnly(!m_ownRecord);
        // The first argument removes styles: in another user's record the Tab key passes over the
        // read-only fields.
        edit.ModifyStyle(m_ownRecord ? 0 : WS_TABSTOP, 0);
    }
    UpdatePhoneButton();
    if (m_ownRecord)
        return true;

    // Nothing can be changed in another user's record, so there is nothing to cancel, and OK stays
    // as the one way to close, under a fitting label.
    GetControl(IDCANCEL).ShowWindow(SW_HIDE);
    GetControl(IDC_PASSWORD).ShowWindow(SW_HIDE);
    SetDlgItemText(IDOK, LoadString(kCloseLabel));
    GetControl(IDOK).SetFocus();
    // False tells the dialog manager to leave the focus where it was just set.
    return false;
}

void CUserInfoDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_PROFILE_NAME, m_name);
    for (const auto& field : kProfileControls)
        DDX_Text(exchange, field.id, m_profile.*field.text);
}

void CUserInfoDlg::OnOK()
{
    // UpdateData fills m_profile from the controls, so it has to succeed before the profile goes
    // into the record and the record to the server.
    if (m_ownRecord && GetVosk() && UpdateData()) {
        m_user->SetProfile(m_profile);
        GetVosk()->GetConnection().StoreItem(*m_user);
    }
    EndDialog(IDOK);
}

void CUserInfoDlg::OnPhone()
{
    // The controls are read first, so that a number just typed is dialed and not the one last
    // stored.
    if (UpdateData())
        TapiMakeCall(m_profile.phone, LoadString(IDS_PRODUCT_NAME), m_name, {});
}

void CUserInfoDlg::UpdatePhoneButton()
{
    // Without a number there is nothing to dial.
    const std::string number = GetDlgItemText(IDC_PROFILE_PHONE);
    // Blanks and tabs do not count: " \t" disables the button, " 5" enables it.
    GetControl(IDC_DIAL).EnableWindow(number.find_first_not_of(" \t") != std::string::npos);
}

void CUserInfoDlg::OnPassword()
{
    if (GetVosk())
        CChangePasswordDlg(this, *GetVosk()).DoModal();
}
