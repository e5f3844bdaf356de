#include "client/admin/new_group_dlg.h"

#include "client/admin/account_dialog.h"
#include "client/admin/admin_requests.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kNoServerText = 1133;
constexpr int kNoGroupText = 1134;
constexpr int kNameNotAlphabeticText = 1146;

const CStringTable kStrings{
    {IDS_GROUP_NAME_MISSING, "Please specify a group name"},
    {kNoServerText, "No server selected"},
    {kNoGroupText, "No group selected"},
    {kNameNotAlphabeticText, "Group name must start with an alphabetic character"},
};

constexpr UINT IDD_NEW_GROUP = 1047;
constexpr UINT IDC_OBTAIN = 113;
constexpr UINT IDC_SERVER = 1029;
constexpr UINT IDC_LOCAL = 2021;
constexpr UINT IDC_NAME = 2041;
constexpr UINT IDC_GROUP = 2095;

// clang-format off
const CDialogTemplate kLayout{IDD_NEW_GROUP, "New Group", {250, 132}, {
    FieldLabel("&Group name:", 7, 7, 44),  EditText(IDC_NAME, 55, 7, 131),
    GroupBox("O&rigin", 7, 26, 179, 42),
    RadioButton(IDC_LOCAL, "Create &locally", 14, 38, 165),
    RadioButton(IDC_OBTAIN, "Obtain from &elsewhere", 14, 52, 165),
    GroupBox("Obtain &from:", 7, 74, 179, 51),
    FieldLabel("&Server:", 14, 87, 37),    DropList(IDC_SERVER, 55, 87, 124).Disabled(),
    FieldLabel("Grou&p:", 14, 104, 37),    DropList(IDC_GROUP, 55, 104, 124).Disabled(),
    OkButton(193, 7), CancelButton(193, 24), HelpButton(193, 41),
}};
// clang-format on

constexpr int kMaxNameLength = 30;

void Fill(CComboBox& box, const std::vector<CServerInfo>& entries)
{
    for (const CServerInfo& entry : entries)
        box.AddString(entry.name, entry.id);
    box.SetCurSel(0);
}

uint32_t GetSelectedId(const CComboBox& box)
{
    return static_cast<uint32_t>(box.GetItemData(box.GetCurSel()));
}

} // namespace

CNewGroupDlg::CNewGroupDlg(CWnd* parent, CVosk& vosk) : CVoskDialog(IDD_NEW_GROUP, parent, vosk)
{
    AddCommand(IDC_LOCAL, &CNewGroupDlg::OnOriginChanged);
    AddCommand(IDC_OBTAIN, &CNewGroupDlg::OnOriginChanged);
    AddNotification(IDC_SERVER, CBN_SELCHANGE, &CNewGroupDlg::LoadGroups);
}

bool CNewGroupDlg::OnInitDialog()
{
    GetControl<CEdit>(IDC_NAME).LimitText(kMaxNameLength);
    CheckDlgButton(IDC_LOCAL, true);
    return CVoskDialog::OnInitDialog();
}

void CNewGroupDlg::OnOriginChanged()
{
    const bool obtains = IsDlgButtonChecked(IDC_OBTAIN);
    EnableDlgControl(*this, IDC_SERVER, obtains);
    EnableDlgControl(*this, IDC_GROUP, obtains);
    if (obtains && GetVosk())
        LoadServers();
}

void CNewGroupDlg::LoadServers()
{
    GetControl<CComboBox>(IDC_SERVER).ResetContent();
    GetControl<CComboBox>(IDC_GROUP).ResetContent();
    const int request = ++m_requestCount;
    const auto servers = ListServers(*GetVosk());
    if (!servers || HasEnded() || request != m_requestCount)
        return;
    Fill(GetControl<CComboBox>(IDC_SERVER), *servers);
    LoadGroups();
}

void CNewGroupDlg::LoadGroups()
{
    GetControl<CComboBox>(IDC_GROUP).ResetContent();
    const CComboBox& servers = GetControl<CComboBox>(IDC_SERVER);
    if (servers.GetCurSel() == CB_ERR || !GetVosk())
        return;
    const int request = ++m_requestCount;
    const auto groups = ListServerGroups(*GetVosk(), GetSelectedId(servers));
    if (groups && !HasEnded() && request == m_requestCount)
        Fill(GetControl<CComboBox>(IDC_GROUP), *groups);
}

void CNewGroupDlg::OnOK()
{
    m_name = GetDlgItemText(IDC_NAME);
    if (!StartsWithLetter(m_name))
        return ShowErrorBoxID(m_name.empty() ? IDS_GROUP_NAME_MISSING : kNameNotAlphabeticText, IDS_PRODUCT_NAME, this);

    if (IsDlgButtonChecked(IDC_OBTAIN)) {
        const CComboBox& servers = GetControl<CComboBox>(IDC_SERVER);
        const CComboBox& groups = GetControl<CComboBox>(IDC_GROUP);
        if (servers.GetCurSel() == CB_ERR)
            return ShowErrorBoxID(kNoServerText, IDS_PRODUCT_NAME, this);
        if (groups.GetCurSel() == CB_ERR)
            return ShowErrorBoxID(kNoGroupText, IDS_PRODUCT_NAME, this);
        m_source = {GetSelectedId(servers), GetSelectedId(groups),
                    servers.GetLBText(servers.GetCurSel()) + ":" + groups.GetLBText(groups.GetCurSel())};
    }
    EndDialog(IDOK);
}
