/*
 * Moves users and groups from a directory into a list of chosen ones, and handles the Add, Remove
 * and Info buttons. The dialog passes its commands to OnCommand, which picks the action from the
 * control and from what last had the focus or changed its selection. The chosen entries live
 * twice, as rows of a sorted list box and as items in m_chosen, and a row number serves as index
 * into both. Insert and OnRemove therefore change the two together. Fetching a group and showing a
 * user's information can wait, and the picker may be gone afterwards.
 */
#include "client/dialogs/people_picker.h"

#include "client/dialogs/user_info_dlg.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

constexpr int kEveryoneRefused = 1097;
constexpr int kCannotRemoveSelf = 1101;

const CStringTable kStrings{
    {kEveryoneRefused,
     "To specify security for Everyone, select the \"to everyone\" radio button in the Security dialog."},
    {kCannotRemoveSelf, "You may not remove yourself from the participant list."},
};

std::string GetListedName(const CItem& person)
{
    // The list box sorts by this text, so it also decides an entry's row: users go by last name,
    // groups by title.
    const auto* const user = dynamic_cast<const CUser*>(&person);
    return user ? user->GetName().Format(NameStyle::LastCommaFirst) : person.GetTitle();
}

} // namespace

DialogControl ChosenListControl(UINT id, int x, int y, int width, int height)
{
    // An owner-drawn box keeps no text of its own without LBS_HASSTRINGS, and LBS_SORT would then
    // have to ask its owner to compare the rows.
    return ListBox(id, x, y, width, height).With(LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
}

CPeoplePicker::CPeoplePicker(CDialog& dialog, CVosk& vosk, CUserList& directory, RecipientList& chosen, UINT listId,
                             Purpose purpose)
    : m_dialog(dialog), m_vosk(&vosk), m_directory(directory), m_chosen(chosen), m_listId(listId), m_purpose(purpose)
{
}

void CPeoplePicker::OnInitDialog()
{
    // Has to come first, since Insert needs the list's window.
    m_list.SubclassDlgItem(m_listId, &m_dialog);
    m_list.SetItemSize(0, 0);
    // The list is emptied and filled again through Insert, which brings it into the order of the
    // box whatever order it came in.
    for (std::shared_ptr<CItem>& person : std::exchange(m_chosen, {}))
        Insert(std::move(person));
    if (m_purpose == Purpose::Participants && GetOpenVosk())
        Insert(std::make_shared<CUser>(*m_vosk->GetConnection().GetOwnUser()));
    m_dialog.GetControl(IDC_REMOVE_PERSON).EnableWindow(false);
    m_dialog.GetControl(IDC_PERSON_INFO).EnableWindow(false);
}

bool CPeoplePicker::OnCommand(UINT id, int code)
{
    if (id == IDC_ADD_PERSON && code == BN_CLICKED) {
        // Pressing Add moves the focus to the button, so m_groupMode remembers whether the groups
        // or the users had it before.
        m_groupMode ? AddGroup() : AddUser();
    } else if (id == IDC_USER_LIST && code == LBN_DBLCLK) {
        AddUser();
    } else if (id == IDC_REMOVE_PERSON && code == BN_CLICKED) {
        OnRemove();
    } else if (id == IDC_PERSON_INFO && code == BN_CLICKED) {
        OnInfo();
    } else if ((id == m_listId || id == IDC_USER_LIST) && code == LBN_SELCHANGE) {
        // Info applies to the list whose selection changed last, while Remove depends on the
        // chosen list alone, whichever of the two sent the command.
        m_infoFromChosen = id == m_listId;
        EnableDlgControl(m_dialog, IDC_REMOVE_PERSON, m_list.GetCurSel() != LB_ERR);
        UpdateInfoButton();
    } else if ((id == IDC_USER_NAME_FILTER && code == EN_CHANGE) || (id == IDC_USER_GROUPS && code == CBN_SELCHANGE)) {
        UpdateInfoButton();
    } else if (id == IDC_USER_GROUPS && code == CBN_SETFOCUS) {
        m_groupMode = true;
    } else if ((id == IDC_USER_NAME_FILTER && code == EN_SETFOCUS) || (id == IDC_USER_LIST && code == LBN_SETFOCUS)) {
        m_groupMode = false;
    } else {
        return false;
    }
    return true;
}

bool CPeoplePicker::CommitTypedName()
{
    if (m_dialog.GetDlgItemText(IDC_USER_NAME_FILTER).empty())
        return false;
    // When nobody matches, nothing is added, but the result is still true because a name had been
    // typed.
    if (m_directory.SelectFirst())
        AddUser();
    return true;
}

CVosk* CPeoplePicker::GetOpenVosk() const
{
    // Null both when the Vosk has been destroyed and while it is closing.
    return m_vosk && !m_vosk->IsClosing() ? m_vosk.Get() : nullptr;
}

bool CPeoplePicker::RefuseIfChosen(ItemId id)
{
    // Compares ids and not pointers, because the chosen entries are copies of those in the
    // directory.
    if (std::ranges::find(m_chosen, id, &CItem::GetId) == m_chosen.end())
        return false;
    if (m_purpose != Purpose::Selection) {
        m_dialog.GetControl(IDC_USER_NAME_FILTER).SetFocus();
        ShowErrorBox("Name already added", IDS_PRODUCT_NAME, m_dialog.GetTopLevelWindow());
    }
    return true;
}

void CPeoplePicker::Insert(std::shared_ptr<CItem> person)
{
    // AddString returns the row into which the box sorted the text, and the item goes to the same
    // index. With Adams and Clark listed, Baker gets row 1 and is inserted at begin() + 1.
    const int row = m_list.AddString(GetListedName(*person));
    if (m_list.GetSafeHwnd())
        m_chosen.insert(m_chosen.begin() + row, std::move(person));
}

UserRef CPeoplePicker::GetInfoUser() const
{
    if (!m_infoFromChosen)
        return m_directory.GetSelected();
    const int row = m_list.GetCurSel();
    // A chosen group fails the cast and gives null, which leaves the Info button disabled.
    return row == LB_ERR ? nullptr : std::dynamic_pointer_cast<CUser>(m_chosen[row]);
}

void CPeoplePicker::UpdateInfoButton()
{
    const bool allowed = GetOpenVosk() && !m_vosk->GetConnection().GetOwnUser()->IsOutsideUser();
    EnableDlgControl(m_dialog, IDC_PERSON_INFO, allowed && GetInfoUser());
}

void CPeoplePicker::AddUser()
{
    const UserRef user = m_directory.GetSelected();
    if (!user || RefuseIfChosen(user->GetId()))
        return;
    // A copy, so that the chosen entry does not share its object with the directory.
    Insert(std::make_shared<CUser>(*user));
    m_dialog.SetDlgItemText(IDC_USER_NAME_FILTER, "");
}

void CPeoplePicker::AddGroup()
{
    const std::shared_ptr<CGroup> listed = m_directory.GetSelectedGroup();
    if (!listed || !GetOpenVosk())
        return;
    // Everyone is refused for every purpose, but explained only for a selection.
    if (listed->GetId() == kEveryoneGroupId) {
        if (m_purpose == Purpose::Selection)
            ShowErrorBoxID(kEveryoneRefused, IDS_PRODUCT_NAME, &m_dialog);
        return;
    }
    if (RefuseIfChosen(listed->GetId()))
        return;

    // The fetch can outlast the picker, so `self` is tested before any member is used again. The
    // fetch fills a new group and leaves the directory's entry as it was.
    const WeakRef<CPeoplePicker> self = this;
    const auto group = std::make_shared<CGroup>(listed->GetId(), listed->GetName());
    // Add can be pressed again during the wait.
    if (m_vosk->FetchItem(*group, kFetchEverything) && self && !RefuseIfChosen(group->GetId()))
        Insert(group);
}

void CPeoplePicker::OnRemove()
{
    const int row = m_list.GetCurSel();
    // The Vosk is needed for the user's own id, against which the row is compared below.
    if (row == LB_ERR || !GetOpenVosk())
        return;
    if (m_purpose == Purpose::Participants && m_chosen[row]->GetId() == m_vosk->GetConnection().GetOwnUser()->GetId())
        return ShowErrorBoxID(kCannotRemoveSelf, IDS_PRODUCT_NAME, m_dialog.GetTopLevelWindow());

    // The row and the item at the same index go together; removing just one would shift every
    // later row against its item.
    m_list.DeleteString(row);
    m_list.SetCurSel(LB_ERR);
    m_chosen.erase(m_chosen.begin() + row);
    EnableDlgControl(m_dialog, IDC_REMOVE_PERSON, false);
    UpdateInfoButton();
}

void CPeoplePicker::OnInfo()
{
    const WeakRef<CPeoplePicker> self = this;
    // Holds the user through the wait, even if the entry is removed from the list meanwhile.
    const UserRef user = GetInfoUser();
    if (!user || !GetOpenVosk())
        return;
    EnableDlgControl(m_dialog, IDC_PERSON_INFO, false);
    // Worked out afresh and not simply enabled, as the selection may have changed in the meantime.
    if (CUserInfoDlg::Show(*m_dialog.GetTopLevelWindow(), *m_vosk, user) && self)
        UpdateInfoButton();
}
