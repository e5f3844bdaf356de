#include "client/admin/manage_users_dlg.h"

#include "client/admin/admin_requests.h"
#include "client/base/busy_cursor.h"
#include "client/base/resources.h"
#include "client/dialogs/profile_fields.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/security/password.h"
#include "toolkit/utilw/virtual_list_box.h"

namespace {

constexpr int kNameReservedText = 50;
constexpr int kSaveChangesText = 51;
constexpr int kSaveNewUserText = 52;
constexpr int kNameMissingText = 1135;
constexpr int kNameNotAlphabeticText = 1144;
constexpr int kNameBlankText = 1145;

const CStringTable kStrings{
    {kNameReservedText, "This user name is reserved.  Add operation is cancelled."},
    {kSaveChangesText, "User has been changed.  Do you want to save changes?"},
    {kSaveNewUserText, "New user has not been saved.  Do you want to save it?"},
    {kNameMissingText, "Please enter a name."},
    {kNameNotAlphabeticText, "User name must begin with an alphabetic character."},
    {kNameBlankText, "User name must not be blank."},
};

constexpr UINT IDD_MANAGE_USERS = 1042;
constexpr UINT IDC_DELETE = 3;
constexpr UINT IDC_NEW = 4;
constexpr UINT IDC_JOIN = 5;
constexpr UINT IDC_RESIGN = 6;
constexpr UINT IDC_SAVE_NEW = 7;
constexpr UINT IDC_IN_GROUPS = 2097;
constexpr UINT IDC_ADMINISTRATOR = 2101;
constexpr UINT IDC_PASSWORD = 2102;
constexpr UINT IDC_OUTSIDE_USER = 2103;
constexpr UINT IDC_UPDATE = 2110;

// clang-format off
const CDialogTemplate kLayout{IDD_MANAGE_USERS, "Manage Users", {440, 234}, {
    LText("&Find:", 7, 7, 104),             EditText(IDC_USER_NAME_FILTER, 7, 17, 104),
    LText("&Directory:", 7, 35, 104),       UserListControl(7, 45, 104, 182),
    GroupBox("", 118, 4, 258, 147),
    FieldLabel("N&ame:", 125, 15, 42),       EditText(IDC_PROFILE_NAME, 169, 15, 200),
    FieldLabel("&Title:", 125, 32, 42),      EditText(IDC_PROFILE_TITLE, 169, 32, 78),
    FieldLabel("Compan&y:", 254, 32, 35),    EditText(IDC_PROFILE_COMPANY, 291, 32, 78),
    FieldLabel("Depart&ment:", 125, 49, 42), EditText(IDC_PROFILE_DEPARTMENT, 169, 49, 78),
    FieldLabel("L&ocation:", 254, 49, 35),   EditText(IDC_PROFILE_LOCATION, 291, 49, 78),
    FieldLabel("&Phone:", 125, 66, 42),      EditText(IDC_PROFILE_PHONE, 169, 66, 78),
    FieldLabel("FA&X:", 254, 66, 35),        EditText(IDC_PROFILE_FAX, 291, 66, 78),
    FieldLabel("&Email:", 125, 83, 42),      EditText(IDC_PROFILE_EMAIL, 169, 83, 200),
    FieldLabel("Pass&word:", 125, 100, 42),  EditText(IDC_PASSWORD, 169, 100, 78).With(ES_PASSWORD),
    CheckBox(IDC_ADMINISTRATOR, "Adm&inistrator", 254, 102, 58),
    CheckBox(IDC_OUTSIDE_USER, "Outside user", 314, 102, 57),
    FieldLabel("Comment&s:", 125, 117, 42),  MultiLineEdit(IDC_PROFILE_COMMENTS, 169, 117, 200, 27),
    LText("&Groups:", 118, 157, 98),        ListBox(CAccountDialog::kGroupsId, 118, 167, 98, 60).With(LBS_SORT),
    PushButton(IDC_JOIN, "&Join >>", 222, 181),
    PushButton(IDC_RESIGN, "&Resign", 222, 199),
    LText("&In Groups:", 278, 157, 98),     ListBox(IDC_IN_GROUPS, 278, 167, 98, 60).With(LBS_SORT),
    PushButton(IDC_NEW, "&New", 383, 7),
    PushButton(IDC_SAVE_NEW, "Sa&ve New", 383, 25),
    PushButton(IDC_UPDATE, "&Update", 383, 43),
    PushButton(IDC_DELETE, "De&lete", 383, 61),
    DefPushButton(CAccountDialog::kCloseId, "&Close", 383, 195),
    HelpButton(383, 213),
}};
// clang-format on

constexpr int kMaxPasswordLength = 32;
constexpr size_t kSearchedLength = 7;
constexpr std::string_view kReservedName = "anon";

} // namespace

CManageUsersDlg::CManageUsersDlg(CWnd* parent, CVosk& vosk) : CAccountDialog(IDD_MANAGE_USERS, parent, vosk)
{
    AddNotification(IDC_USER_LIST, LBN_SELCHANGE, [this] { RunAction([this] { SelectUser(); }); });
    AddCommand(IDC_NEW, [this] { RunAction([this] { NewUser(); }); });
    AddCommand(IDC_SAVE_NEW, [this] { RunAction([this] { SaveNewUser(); }); });
    AddCommand(IDC_UPDATE, [this] { RunAction([this] { UpdateUser(); }); });
    AddCommand(IDC_DELETE, [this] { RunAction([this] { DeleteUser(); }); });
    AddCommand(IDC_JOIN, [this] { RunAction([this] { Join(); }); });
    AddCommand(IDC_RESIGN, [this] { RunAction([this] { Resign(); }); });
    AddCommand(kCloseId, [this] { RunAction([this] { OnClose(); }); });
    AddNotification(kGroupsId, LBN_SELCHANGE, [this] { RunAction([this] { OnGroupSelected(); }); });
    AddNotification(IDC_IN_GROUPS, LBN_SELCHANGE, &CManageUsersDlg::UpdateButtons);

    for (const auto& field : kProfileControls)
        AddNotification(field.id, EN_CHANGE, &CManageUsersDlg::OnFieldChanged);
    for (const UINT edit : {IDC_PROFILE_NAME, IDC_PASSWORD})
        AddNotification(edit, EN_CHANGE, &CManageUsersDlg::OnFieldChanged);
    for (const UINT box : {IDC_ADMINISTRATOR, IDC_OUTSIDE_USER})
        AddCommand(box, &CManageUsersDlg::OnFieldChanged);
}

bool CManageUsersDlg::OnInitDialog()
{
    for (const auto& field : kProfileControls)
        GetControl<CEdit>(field.id).LimitText(field.limit);
    GetControl<CEdit>(IDC_PROFILE_NAME).LimitText(kMaxUserNameLength);
    GetControl<CEdit>(IDC_PASSWORD).LimitText(kMaxPasswordLength);
    CAccountDialog::OnInitDialog();
    GetControl(IDC_PROFILE_COMMENTS).SetFont(CResources::Get().GetFont());

    RunAction([this] {
        const auto groups = FetchGroups(*GetVosk());
        if (!groups || !IsOpen())
            return EndDialog(IDCANCEL);
        for (const auto& group : *groups)
            GetControl<CListBox>(kGroupsId).AddString(group->GetName(), group->GetId());
    });
    return true;
}

void CManageUsersDlg::UpdateButtons()
{
    const auto hasSelection = [this](UINT list) { return GetControl<CListBox>(list).GetCurSel() != LB_ERR; };
    EnableDlgControl(*this, IDC_NEW, !m_isNewUser);
    EnableDlgControl(*this, IDC_SAVE_NEW, m_isNewUser);
    EnableDlgControl(*this, IDC_UPDATE, m_user && m_edited);
    EnableDlgControl(*this, IDC_DELETE, m_user != nullptr);
    EnableDlgControl(*this, IDC_JOIN, m_user && hasSelection(kGroupsId));
    EnableDlgControl(*this, IDC_RESIGN, m_user && hasSelection(IDC_IN_GROUPS));
    // Administrators cannot lock themselves out.
    EnableDlgControl(*this, IDC_ADMINISTRATOR, !IsOwnUser());
}

bool CManageUsersDlg::IsOwnUser() const
{
    return m_user && GetVosk() && m_user->GetId() == GetVosk()->GetConnection().GetOwnUser()->GetId();
}

void CManageUsersDlg::OnFieldChanged()
{
    if (m_fillingFields || m_edited || !(m_user || m_isNewUser))
        return;
    m_edited = true;
    UpdateButtons();
}

void CManageUsersDlg::OnGroupSelected()
{
    if (m_user)
        return;
    GetControl<CListBox>(kGroupsId).SetCurSel(LB_ERR);
    ShowErrorBox("Please save the new user before joining groups", IDS_PRODUCT_NAME, this);
}

void CManageUsersDlg::ShowUser(UserRef user)
{
    const CUser nobody;
    const CUser& shown = user ? *user : nobody;
    m_fillingFields = true;
    SetDlgItemText(IDC_PROFILE_NAME, user ? user->GetName().Format(NameStyle::FirstAndLast) : std::string());
    for (const auto& field : kProfileControls)
        SetDlgItemText(field.id, shown.GetProfile().*field.text);
    CheckDlgButton(IDC_ADMINISTRATOR, shown.IsAdministrator());
    CheckDlgButton(IDC_OUTSIDE_USER, shown.IsOutsideUser());
    m_fillingFields = false;
    GetControl<CListBox>(IDC_IN_GROUPS).ResetContent();
    MarkSaved(std::move(user));
}

void CManageUsersDlg::DeselectUser()
{
    GetControl(IDC_USER_LIST).SendMessage(VL_SETCURSEL, 0, kVListError);
}

void CManageUsersDlg::MarkSaved(UserRef user)
{
    m_fillingFields = true;
    SetDlgItemText(IDC_PASSWORD, {});
    m_fillingFields = false;
    m_user = std::move(user);
    m_isNewUser = false;
    m_edited = false;
}

void CManageUsersDlg::TakeFields(CUser& user) const
{
    // The field shows no middle name, which must not be lost for that.
    const std::string text(Trim(GetDlgItemText(IDC_PROFILE_NAME)));
    if (text != user.GetName().Format(NameStyle::FirstAndLast)) {
        CPName name;
        name.Parse(text);
        user.SetName(std::move(name));
    }

    UserProfile profile = m_user ? m_user->GetProfile() : UserProfile();
    for (const auto& field : kProfileControls)
        profile.*field.text = GetDlgItemText(field.id);
    user.SetProfile(std::move(profile));
    user.SetAdministrator(IsDlgButtonChecked(IDC_ADMINISTRATOR));
    user.SetOutsideUser(IsDlgButtonChecked(IDC_OUTSIDE_USER));
}

void CManageUsersDlg::TakePassword(CUser& user) const
{
    std::string password = GetDlgItemText(IDC_PASSWORD);
    user.SetPassword(password);
    WipeString(password);
}

std::string CManageUsersDlg::GetFindText() const
{
    return GetDlgItemText(IDC_USER_NAME_FILTER).substr(0, kSearchedLength);
}

void CManageUsersDlg::SelectUser()
{
    const UserRef user = CopySelectedUser();
    if (!user)
        return;
    if (m_edited && !OfferToSave()) {
        // The directory goes on showing whose fields these are.
        if (IsOpen() && m_user)
            m_userList.Select(*m_user);
        else if (IsOpen())
            DeselectUser();
        return;
    }

    const CBusyCursor busy;
    ShowUser(nullptr);
    if (!GetVosk()->FetchItem(*user) || !IsOpen())
        return;
    ShowUser(user);
    // Saving the user who was shown fills the directory again.
    if (const UserRef selected = m_userList.GetSelected(); !selected || selected->GetId() != user->GetId())
        m_userList.Select(*user);
    if (!IsOpen())
        return;
    m_searchedText = GetFindText();
    LoadGroupsOfUser();
}

void CManageUsersDlg::LoadGroupsOfUser()
{
    for (const ItemId id : FetchGroupsOfUser(*GetVosk(), m_user->GetId()).value_or(std::vector<ItemId>())) {
        const auto group = FetchGroup(id);
        if (!group)
            return;
        GetControl<CListBox>(IDC_IN_GROUPS).AddString(group->GetName(), id);
    }
}

bool CManageUsersDlg::OfferToSave()
{
    const std::string question = LoadString(m_isNewUser ? kSaveNewUserText : kSaveChangesText);
    const int answer = ::MessageBox(this, question, LoadString(IDS_PRODUCT_NAME), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (!IsOpen())
        return false;
    if (answer == IDYES)
        return (m_isNewUser ? SaveNewUser() : UpdateUser()) && IsOpen();
    return answer == IDNO;
}

void CManageUsersDlg::NewUser()
{
    if (m_edited && !OfferToSave())
        return;

    ShowUser(nullptr);
    DeselectUser();
    SetDlgItemText(IDC_PROFILE_NAME, GetDlgItemText(IDC_USER_NAME_FILTER).substr(0, kMaxUserNameLength));
    m_isNewUser = true;
    GetControl(IDC_PROFILE_NAME).SetFocus();
    SetDlgItemText(IDC_USER_NAME_FILTER, {});
}

bool CManageUsersDlg::RefuseName(int messageId)
{
    ShowErrorBoxID(messageId, IDS_PRODUCT_NAME, this);
    if (IsOpen())
        GetControl(IDC_PROFILE_NAME).SetFocus();
    return false;
}

bool CManageUsersDlg::SaveNewUser()
{
    const std::string name = GetDlgItemText(IDC_PROFILE_NAME);
    if (name.empty())
        return RefuseName(kNameMissingText);
    if (EqualsNoCase(TrimRight(name), kReservedName)) {
        MarkSaved(nullptr);
        return RefuseName(kNameReservedText);
    }
    if (!StartsWithLetter(name))
        return RefuseName(kNameNotAlphabeticText);

    auto request = std::make_unique<CUser>();
    const auto user = std::make_shared<CUser>();
    TakeFields(*user);
    TakeFields(*request);
    TakePassword(*request);
    const ItemId id = Add(std::move(request));
    if (id == kNoItemId)
        return false;

    user->SetId(id);
    MarkSaved(user);
    GetControl(IDC_USER_NAME_FILTER).SetFocus();
    m_userList.ResetSlotOf(*user);
    return true;
}

bool CManageUsersDlg::UpdateUser()
{
    if (!m_user)
        return false;
    if (Trim(GetDlgItemText(IDC_PROFILE_NAME)).empty())
        return RefuseName(kNameBlankText);

    const UserRef before = m_user;
    const auto user = std::make_shared<CUser>(*before);
    TakeFields(*user);
    TakePassword(*user);
    const bool changesOwnPassword = IsOwnUser() && !user->GetPassword().empty();
    const CDigestKey newKey = MakeStoredPasswordHash(user->GetPassword());
    if (!Store(*user))
        return false;

    // The next request must prove the password that the server has now.
    if (changesOwnPassword)
        GetVosk()->GetConnection().SetSessionKey(newKey);
    MarkSaved(user);
    // From the disabled button the focus would move on to Delete.
    GetControl(IDC_USER_NAME_FILTER).SetFocus();
    if (user->GetName() != before->GetName())
        m_userList.ResetSlotOf(*before);
    m_userList.ResetSlotOf(*user);
    return true;
}

void CManageUsersDlg::DeleteUser()
{
    // The user who is shown: the directory's selection is lost when it is filled again.
    const UserRef user = m_user;
    if (!user)
        return;
    GetVosk()->GetConnection().DeleteItem(user->GetId(), RemovalKind::Delete);
    ShowUser(nullptr);
    DeselectUser();
    m_userList.ResetSlotOf(*user);
}

void CManageUsersDlg::Join()
{
    const ItemId id = GetSelectedId(GetControl<CListBox>(kGroupsId));
    if (!m_user || id == kNoItemId || FindRowOf(GetControl<CListBox>(IDC_IN_GROUPS), id) != LB_ERR)
        return;
    const auto group = FetchGroup(id);
    if (!group)
        return;

    std::vector<ItemId> members = group->GetMembers();
    std::erase(members, m_user->GetId());
    members.push_back(m_user->GetId());
    group->SetMembers(std::move(members));
    if (!Store(*group))
        return;
    GetControl<CListBox>(IDC_IN_GROUPS).AddString(group->GetName(), id);
}

void CManageUsersDlg::Resign()
{
    const ItemId id = GetSelectedId(GetControl<CListBox>(IDC_IN_GROUPS));
    const auto group = m_user && id != kNoItemId ? FetchGroup(id) : nullptr;
    if (!group)
        return;

    std::vector<ItemId> members = group->GetMembers();
    std::erase(members, m_user->GetId());
    group->SetMembers(std::move(members));
    if (!Store(*group))
        return;
    CListBox& inGroups = GetControl<CListBox>(IDC_IN_GROUPS);
    inGroups.DeleteString(FindRowOf(inGroups, id));
}

/// Close is the default button, so Enter in the Find field comes here too.
void CManageUsersDlg::OnClose()
{
    if (IsStillFinding())
        return;
    if (const std::string text = GetFindText(); !text.empty() && text != m_searchedText) {
        m_searchedText = text;
        if (m_userList.SelectFirst() && IsOpen())
            return SelectUser();
    }
    if (IsOpen())
        Finish();
}

void CManageUsersDlg::Finish()
{
    if ((m_isNewUser || m_edited) && !OfferToSave())
        return;
    MarkSaved(nullptr);
    EndDialog(IDOK);
}
