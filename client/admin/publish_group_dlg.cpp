#include "client/admin/publish_group_dlg.h"

#include "client/admin/account_dialog.h"
#include "client/base/resources.h"
#include "client/vosk/model/vosk.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDD_PUBLISH_GROUP = 1068;
constexpr UINT IDC_EXPLANATION = 107;
constexpr UINT IDC_REMOVE = 108;
constexpr UINT IDC_SERVERS = 1001;
constexpr UINT IDC_AVAILABLE = 1003;
constexpr UINT IDC_GROUP = 1017;
constexpr UINT IDC_ADD = 2127;

// clang-format off
const CDialogTemplate kLayout{IDD_PUBLISH_GROUP, "Publish Group", {323, 152}, {
    FieldLabel("&Group:", 7, 7, 26),               DropList(IDC_GROUP, 37, 7, 222),
    LText("&Servers:", 7, 27, 95),                 ListBox(IDC_SERVERS, 7, 37, 95, 74),
    PushButton(IDC_ADD, "&Add >>", 108, 58),
    PushButton(IDC_REMOVE, "&Remove", 108, 76),
    LText("A&vailable to server:", 164, 27, 95),   ListBox(IDC_AVAILABLE, 164, 37, 95, 74).With(LBS_SORT),
    LText("Publishing a group grants the specified servers the security rights necessary to obtain the group.  At the "
          "subscribing server, choose New from the Manage Groups dialog, and select Obtain from elsewhere to receive "
          "the published group.", 7, 118, 309, 27).Id(IDC_EXPLANATION),
    OkButton(266, 7), CancelButton(266, 24), HelpButton(266, 41),
}};
// clang-format on

} // namespace

void CPublishGroupDlg::Run(CDialog& parent, CVosk& vosk, GroupList groups, ItemId selected)
{
    const WeakRef<CVosk> survivor = &vosk;
    auto servers = ListServers(vosk);
    if (!servers || !survivor || parent.HasEnded())
        return;
    groups.insert(groups.begin(), std::make_shared<CGroup>(kEveryoneGroupId, "Everyone"));
    CPublishGroupDlg(&parent, vosk, std::move(groups), selected, std::move(*servers)).DoModal();
}

CPublishGroupDlg::CPublishGroupDlg(CWnd* parent, CVosk& vosk, GroupList groups, ItemId selected,
                                   std::vector<CServerInfo> servers)
    : CVoskDialog(IDD_PUBLISH_GROUP, parent, vosk), m_groups(std::move(groups)), m_servers(std::move(servers)),
      m_groupId(selected)
{
    AddNotification(IDC_GROUP, CBN_SELCHANGE, &CPublishGroupDlg::OnGroupChanged);
    AddNotification(IDC_SERVERS, LBN_SELCHANGE, &CPublishGroupDlg::UpdateButtons);
    AddNotification(IDC_AVAILABLE, LBN_SELCHANGE, &CPublishGroupDlg::UpdateButtons);
    AddCommand(IDC_ADD, &CPublishGroupDlg::OnAdd);
    AddCommand(IDC_REMOVE, &CPublishGroupDlg::OnRemove);
}

bool CPublishGroupDlg::OnInitDialog()
{
    CVoskDialog::OnInitDialog();
    GetControl(IDC_EXPLANATION).SetFont(CResources::Get().GetFont());
    for (const CServerInfo& server : m_servers)
        GetControl<CListBox>(IDC_SERVERS).AddString(server.name, server.id);

    CComboBox& groups = GetControl<CComboBox>(IDC_GROUP);
    for (const auto& group : m_groups) {
        const int row = groups.AddString(group->GetName(), group->GetId());
        if (row == 0 || group->GetId() == m_groupId)
            groups.SetCurSel(row);
    }
    OnGroupChanged();
    return true;
}

void CPublishGroupDlg::UpdateButtons()
{
    EnableDlgControl(*this, IDC_ADD, GetControl<CListBox>(IDC_SERVERS).GetCurSel() != LB_ERR);
    EnableDlgControl(*this, IDC_REMOVE, GetControl<CListBox>(IDC_AVAILABLE).GetCurSel() != LB_ERR);
}

void CPublishGroupDlg::OnGroupChanged()
{
    const CComboBox& groups = GetControl<CComboBox>(IDC_GROUP);
    const ItemId id = groups.GetCurSel() == CB_ERR ? kNoItemId : m_groups[groups.GetCurSel()]->GetId();
    m_groupId = id;
    GetControl<CListBox>(IDC_AVAILABLE).ResetContent();
    UpdateButtons();
    if (id == kNoItemId || !GetVosk())
        return;

    const int choice = ++m_choiceCount;
    const auto servers = GetGroupServers(*GetVosk(), id);
    if (!servers || !IsStillShown(choice))
        return;
    for (const CServerInfo& server : *servers)
        GetControl<CListBox>(IDC_AVAILABLE).AddString(server.name, server.id);
}

bool CPublishGroupDlg::IsStillShown(int choice) const
{
    return !HasEnded() && choice == m_choiceCount;
}

void CPublishGroupDlg::OnAdd()
{
    if (m_groupId == kNoItemId)
        return ShowErrorBox("Please select a group to publish.", IDS_PRODUCT_NAME, this);
    const int row = GetControl<CListBox>(IDC_SERVERS).GetCurSel();
    if (row == LB_ERR || !GetVosk())
        return;

    const CServerInfo& server = m_servers[row];
    const int choice = m_choiceCount;
    if (PublishGroup(*GetVosk(), server.id, m_groupId) != AdminResult::Done || !IsStillShown(choice))
        return;
    CListBox& available = GetControl<CListBox>(IDC_AVAILABLE);
    if (FindRowOf(available, server.id) == LB_ERR)
        available.AddString(server.name, server.id);
}

void CPublishGroupDlg::OnRemove()
{
    const ItemId serverId = GetSelectedId(GetControl<CListBox>(IDC_AVAILABLE));
    if (serverId == kNoItemId || !GetVosk())
        return;

    const int choice = m_choiceCount;
    if (UnpublishGroup(*GetVosk(), serverId, m_groupId) != AdminResult::Done || !IsStillShown(choice))
        return;
    CListBox& available = GetControl<CListBox>(IDC_AVAILABLE);
    available.DeleteString(FindRowOf(available, serverId));
    available.SetCurSel(LB_ERR);
    UpdateButtons();
}
