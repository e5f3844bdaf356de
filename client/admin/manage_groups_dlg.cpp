/*
 * Runs the dialog in which an administrator edits groups, from the fetched group list to the
 * storing of a changed group. Choosing a group fetches it and turns its member ids into rows of a
 * sorted list box. Adding and removing members changes just those rows and sets m_edited;
 * StoreGroup later turns the rows back into ids and sends them, when another group is chosen, on a
 * rename or when the dialog finishes. Button commands go through RunAction. A server call or a
 * nested dialog may outlast this dialog, so many steps ask IsOpen before they use the controls
 * again.
 */
#include "client/admin/manage_groups_dlg.h"

#include "client/admin/admin_requests.h"
#include "client/admin/new_group_dlg.h"
#include "client/admin/publish_group_dlg.h"
#include "client/base/busy_cursor.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/text_entry_dlg.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/utilw/virtual_list_box.h"

namespace {

constexpr UINT IDD_MANAGE_GROUPS = 1043;
constexpr UINT IDC_DELETE = 3;
constexpr UINT IDC_NEW = 4;
constexpr UINT IDC_RENAME = 5;
constexpr UINT IDC_PUBLISH = 6;
constexpr UINT IDC_REMOVE = 108;
constexpr UINT IDC_MEMBERS = 2080;
constexpr UINT IDC_INFO = 2081;
constexpr UINT IDC_ADD = 2127;
constexpr UINT IDC_ORIGIN = 2148;

// clang-format off
const CDialogTemplate kLayout{IDD_MANAGE_GROUPS, "Manage Groups", {353, 226}, {
    LText("&Group:", 7, 7, 168),         ListBox(CAccountDialog::kGroupsId, 7, 17, 226, 68).With(LBS_SORT),
    PushButton(IDC_NEW, "&New...", 239, 17),
    PushButton(IDC_RENAME, "&Rename", 239, 35),
    PushButton(IDC_DELETE, "&Delete", 239, 53),
    PushButton(IDC_PUBLISH, "&Publish...", 239, 71),
    LText("From server:", 7, 89, 46),    ValueText(IDC_ORIGIN, 55, 89, 234),
    StaticFrame(7, 102, 282, 1),
    LText("&User:", 7, 109, 110),        EditText(IDC_USER_NAME_FILTER, 7, 119, 110),
    LText("Direc&tory:", 7, 137, 110),   UserListControl(7, 147, 110, 72),
    PushButton(IDC_ADD, "&Add >>", 123, 147),
    PushButton(IDC_REMOVE, "Re&move", 123, 165),
    PushButton(IDC_INFO, "&Info...", 123, 183),
    LText("M&embers:", 179, 109, 110),   ListBox(IDC_MEMBERS, 179, 119, 110, 100).With(LBS_SORT),
    DefPushButton(CAccountDialog::kCloseId, "&Close", 296, 17),
    HelpButton(296, 35),
}};
// clang-format on

/// The row of an empty list. It carries no id.
constexpr std::string_view kNoneRow = "<none>";

int AddRow(CListBox& list, std::string_view text, ItemId id)
{
    // A lone row with data 0 is the placeholder, which goes before the first real row comes. A
    // real item therefore needs an id other than 0, or as the sole row it would be wiped here.
    if (list.GetCount() == 1 && list.GetItemData(0) == 0)
        list.ResetContent();
    return list.AddString(text, id);
}

void ShowNoneIfEmpty(CListBox& list)
{
    if (list.GetCount() == 0)
        list.AddString(kNoneRow);
}

// The id must be listed. Removing the last real row brings the placeholder back, so the list has
// at least one row afterwards.
void RemoveRow(CListBox& list, ItemId id)
{
    list.DeleteString(FindRowOf(list, id));
    ShowNoneIfEmpty(list);
}

} // namespace

void CManageGroupsDlg::Run(CWnd* parent, CVosk& vosk)
{
    // The fetch may wait, and the parent or the Vosk can go meanwhile. `vosk` is used again only
    // after `survivor` has been tested, and `parent` not at all.
    const WeakRef<CWnd> owner = parent;
    const WeakRef<CVosk> survivor = &vosk;
    if (auto groups = FetchGroups(vosk); groups && survivor)
        CManageGroupsDlg(owner.Get(), vosk, std::move(*groups)).DoModal();
}

CManageGroupsDlg::CManageGroupsDlg(CWnd* parent, CVosk& vosk, GroupList groups)
    : CAccountDialog(IDD_MANAGE_GROUPS, parent, vosk), m_initialGroups(std::move(groups))
{
    // This handler enters RunAction itself, since it has to clear the list's selection when an
    // action is already running.
    AddNotification(kGroupsId, LBN_SELCHANGE, &CManageGroupsDlg::OnGroupSelected);
    AddNotification(IDC_MEMBERS, LBN_SELCHANGE, &CManageGroupsDlg::UpdateButtons);
    AddNotification(IDC_USER_LIST, LBN_SELCHANGE, [this] { EnableDlgControl(*this, IDC_INFO, true); });
    AddNotification(IDC_USER_LIST, LBN_DBLCLK, [this] { RunAction([this] { AddMember(); }); });
    AddCommand(IDC_ADD, [this] { RunAction([this] { AddMember(); }); });
    AddCommand(IDC_REMOVE, [this] { RunAction([this] { RemoveMember(); }); });
    AddCommand(IDC_INFO, [this] { RunAction([this] { ShowUserInfo(); }); });
    AddCommand(IDC_NEW, [this] { RunAction([this] { NewGroup(); }); });
    AddCommand(IDC_RENAME, [this] { RunAction([this] { RenameGroup(); }); });
    AddCommand(IDC_DELETE, [this] { RunAction([this] { DeleteGroup(); }); });
    AddCommand(IDC_PUBLISH, [this] { RunAction([this] { PublishGroup(); }); });
    AddCommand(kCloseId, [this] { RunAction([this] { OnClose(); }); });
}

CListBox& CManageGroupsDlg::Groups() const
{
    return GetControl<CListBox>(kGroupsId);
}

CListBox& CManageGroupsDlg::Members() const
{
    return GetControl<CListBox>(IDC_MEMBERS);
}

bool CManageGroupsDlg::OnInitDialog()
{
    CAccountDialog::OnInitDialog();
    // The exchange leaves m_initialGroups empty, as the rows carry the names and ids from here on.
    // The list sorts, so a row is later found by its id and not by its place in the fetched list.
    for (const auto& group : std::exchange(m_initialGroups, {}))
        Groups().AddString(group->GetName(), group->GetId());
    ShowNoneIfEmpty(Groups());
    EnableDlgControl(*this, IDC_INFO, false);
    UpdateButtons();
    // A command given during the directory's first wait would hold that up for as long as it ran.
    GetControl(IDC_USER_LIST).SendMessage(VL_INITIALIZE);
    return true;
}

// Derives the selection and the buttons from m_currentId and m_group, so a row that was clicked
// but not taken up loses its selection to the current group.
void CManageGroupsDlg::UpdateButtons()
{
    Groups().SetCurSel(m_currentId == kNoItemId ? LB_ERR : FindRowOf(Groups(), m_currentId));
    // Deleting and publishing need no more than the id, so they are also offered for a group whose
    // members did not load. Adding and renaming lead to StoreGroup, which needs m_group.
    for (const UINT button : {IDC_DELETE, IDC_PUBLISH})
        EnableDlgControl(*this, button, m_currentId != kNoItemId);
    for (const UINT button : {IDC_ADD, IDC_RENAME})
        EnableDlgControl(*this, button, m_group != nullptr);
    EnableDlgControl(*this, IDC_REMOVE, m_group && GetSelectedId(Members()) != kNoItemId);
}

void CManageGroupsDlg::OnGroupSelected()
{
    if (IsBusy())
        Groups().SetCurSel(LB_ERR);
    else
        RunAction([this] { SelectGroup(GetSelectedId(Groups())); });
}

void CManageGroupsDlg::SelectGroup(ItemId id)
{
    const CBusyCursor busy;
    // The old group must be stored first, because StoreGroup reads the member rows that are
    // cleared below.
    if (m_edited)
        StoreGroup();
    if (!IsOpen())
        return;

    // The id is set before the fetch, m_group only after all members have come. If loading fails,
    // the group stays current but its members cannot be edited.
    m_currentId = id;
    m_group = nullptr;
    Members().ResetContent();
    SetDlgItemText(IDC_ORIGIN, {});
    const auto group = id == kNoItemId ? nullptr : FetchGroup(id);
    if (!group)
        return;

    SetDlgItemText(IDC_ORIGIN, group->GetOrigin());
    if (LoadMembers(*group)) {
        m_group = group;
        return ShowNoneIfEmpty(Members());
    }
    // LoadMembers may have set this for rows that came before the failure. Left set, it would make
    // the next selection call StoreGroup without a group.
    m_edited = false;
    if (IsOpen())
        Members().ResetContent();
}

void CManageGroupsDlg::SelectFirstGroup()
{
    // Row 0 exists even without groups, as the placeholder stands there. SetCurSel sends no
    // LBN_SELCHANGE, so SelectGroup has to be called.
    Groups().SetCurSel(0);
    SelectGroup(GetSelectedId(Groups()));
}

// Fetches the users one by one to get the names for the rows. False means that the rows may be
// incomplete and must not be stored.
bool CManageGroupsDlg::LoadMembers(const CGroup& group)
{
    for (const ItemId id : group.GetMembers()) {
        const auto user = std::make_shared<CUser>(id);
        const UserFetch outcome = FetchUser(*GetVosk(), user);
        if (outcome == UserFetch::Failed || !IsOpen())
            return false;
        // A user who has been deleted is dropped.
        if (outcome == UserFetch::NotFound)
            continue;
        // The server is to keep them in the order of their names.
        const int last = Members().GetCount();
        // The sorted list returns the row where the name landed. If Adams, Clark and Baker come in
        // this order, Baker lands in row 1 while `last` is 2, so the group counts as edited and is
        // stored in the new order.
        m_edited |= Members().AddString(user->GetName().Format(NameStyle::LastCommaFirst), id) != last;
    }
    return true;
}

// Rebuilds the member ids from the rows, top to bottom. The placeholder's 0 is skipped, so a list
// with nothing else gives an empty group. m_group must not be null.
bool CManageGroupsDlg::StoreGroup()
{
    std::vector<ItemId> members;
    for (int row = 0; row < Members().GetCount(); ++row) {
        if (const auto id = static_cast<ItemId>(Members().GetItemData(row)))
            members.push_back(id);
    }
    m_group->SetMembers(std::move(members));
    // Cleared before the result is known, which is why RenameGroup keeps the old value.
    m_edited = false;
    return Store(*m_group);
}

void CManageGroupsDlg::AddMember()
{
    const UserRef user = CopySelectedUser();
    // The comparison is by id, so two users with the same name can both be members, but one user
    // cannot be listed twice.
    if (!m_group || !user || FindRowOf(Members(), user->GetId()) != LB_ERR)
        return;
    AddRow(Members(), user->GetName().Format(NameStyle::LastCommaFirst), user->GetId());
    m_edited = true;
    // With the filter empty, the next Enter closes the dialog instead of adding someone.
    SetDlgItemText(IDC_USER_NAME_FILTER, {});
}

void CManageGroupsDlg::RemoveMember()
{
    const ItemId id = GetSelectedId(Members());
    if (!m_group || id == kNoItemId)
        return;
    RemoveRow(Members(), id);
    Members().SetCurSel(LB_ERR);
    m_edited = true;
}

void CManageGroupsDlg::ShowUserInfo()
{
    const UserRef user = CopySelectedUser();
    if (!user)
        return;
    // Info comes back here only if Show returns true and the dialog is still open. Otherwise it
    // stays off until a user is selected in the directory.
    EnableDlgControl(*this, IDC_INFO, false);
    if (CUserInfoDlg::Show(*this, *GetVosk(), user) && IsOpen())
        EnableDlgControl(*this, IDC_INFO, true);
}

void CManageGroupsDlg::NewGroup()
{
    CNewGroupDlg dialog(this, *GetVosk());
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;

    const auto& source = dialog.GetSource();
    auto group = std::make_unique<CGroup>();
    group->SetName(dialog.GetName());
    if (source)
        group->SetOrigin(source->origin);
    const ItemId id = Add(std::move(group));
    if (id == kNoItemId) {
        // The message box waits too, so IsOpen is asked once more after it.
        if (IsOpen())
            ::MessageBox(this, "Server could not add the item", "ERROR", MB_OK);
        if (IsOpen())
            SelectFirstGroup();
        return;
    }

    // SelectGroup stores the edits of the previous group before it shows the new one. ObtainGroup
    // comes last and needs the id that Add returned.
    Groups().SetCurSel(AddRow(Groups(), dialog.GetName(), id));
    SelectGroup(id);
    if (source && IsOpen())
        ObtainGroup(*GetVosk(), source->serverId, source->groupId, id);
}

void CManageGroupsDlg::RenameGroup()
{
    if (!m_group)
        return;
    const std::string oldName = m_group->GetName();
    CTextEntryDlg dialog(this);
    dialog.SetCaption("New Group");
    dialog.SetPrompt("&Group name:");
    dialog.SetText(oldName);
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;
    if (dialog.GetText().empty())
        return ShowErrorBoxID(IDS_GROUP_NAME_MISSING, IDS_PRODUCT_NAME, this);

    // StoreGroup also sends pending member changes and clears m_edited. After a failure the name
    // and the flag go back, so those changes still count as unsaved.
    const bool wasEdited = m_edited;
    m_group->SetName(dialog.GetText());
    if (StoreGroup()) {
        // The new name may belong elsewhere in the sorted list, so the row is removed and added
        // again. For a sole group the placeholder appears in between, and AddRow clears it.
        RemoveRow(Groups(), m_currentId);
        AddRow(Groups(), dialog.GetText(), m_currentId);
    } else {
        m_group->SetName(oldName);
        m_edited = wasEdited;
    }
}

void CManageGroupsDlg::DeleteGroup()
{
    const ItemId id = m_currentId;
    if (id == kNoItemId)
        return;
    // SelectFirstGroup would otherwise store the deleted group, as m_group still points to it.
    m_edited = false;
    RemoveRow(Groups(), id);
    GetVosk()->GetConnection().DeleteItem(id, RemovalKind::Delete);
    if (IsOpen())
        SelectFirstGroup();
}

void CManageGroupsDlg::PublishGroup()
{
    // Passes on ids and names without members. Publish is enabled only with a current group, so
    // the placeholder is not among the rows.
    GroupList groups;
    for (int row = 0; row < Groups().GetCount(); ++row)
        groups.push_back(
            std::make_shared<CGroup>(static_cast<ItemId>(Groups().GetItemData(row)), Groups().GetText(row)));
    CPublishGroupDlg::Run(*this, *GetVosk(), std::move(groups), m_currentId);
}

/// Close is the default button, so Enter in the User field comes here too.
void CManageGroupsDlg::OnClose()
{
    if (IsStillFinding())
        return;
    // With a group loaded and text in the filter, Close adds the first match and stays open.
    // Typing a name and pressing Enter twice thus adds the user and then closes. If nothing can be
    // selected, the dialog finishes.
    if (m_group && !GetDlgItemText(IDC_USER_NAME_FILTER).empty() && m_userList.SelectFirst() && IsOpen()) {
        AddMember();
        // Also for one who is a member already, or the dialog could not be closed.
        return SetDlgItemText(IDC_USER_NAME_FILTER, {});
    }
    if (IsOpen())
        Finish();
}

void CManageGroupsDlg::Finish()
{
    // This must precede EndDialog, since StoreGroup reads the rows from the list box.
    if (m_edited)
        StoreGroup();
    EndDialog(IDOK);
}
