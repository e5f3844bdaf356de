/*
 * Shows a modal table with a Yes or No for each right that the user has in one section. The
 * template lays out one row per right, and kShownRights ties the value control of a row to the
 * right it reports. The constructor takes the section's rights, and OnInitDialog turns them into
 * texts. A new right needs a control id, a row in the template and an entry in kShownRights.
 */
#include "client/dialogs/permissions_dlg.h"

#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"

namespace {

const CStringTable kStrings{{IDS_YES, "Yes"}, {IDS_NO, "No"}};

constexpr UINT IDD_PERMISSIONS = 1057;
constexpr UINT IDC_CAN_SEE = 2121;
constexpr UINT IDC_CAN_READ = 2122;
constexpr UINT IDC_CAN_POST = 2123;
constexpr UINT IDC_CAN_DELETE = 3;
constexpr UINT IDC_CAN_BYPASS = 2125;
constexpr UINT IDC_CAN_MANAGE = 2126;

// clang-format off
const CDialogTemplate kPermissionsDialog{IDD_PERMISSIONS, "Permissions", {160, 126}, {
    LText("You have the following permissions in the current section.", 7, 7, 146, 17),
    LText("Can see section:", 20, 29, 84),     ValueText(IDC_CAN_SEE, 110, 29, 30),
    LText("Can read postings:", 20, 41, 84),   ValueText(IDC_CAN_READ, 110, 41, 30),
    LText("Can post:", 20, 53, 84),            ValueText(IDC_CAN_POST, 110, 53, 30),
    LText("Can delete:", 20, 65, 84),          ValueText(IDC_CAN_DELETE, 110, 65, 30),
    LText("Can bypass policies:", 20, 77, 84), ValueText(IDC_CAN_BYPASS, 110, 77, 30),
    LText("Can manage:", 20, 89, 84),          ValueText(IDC_CAN_MANAGE, 110, 89, 30),
    DefPushButton(IDOK, "&Close", 55, 105),
}};
// clang-format on

constexpr std::pair<UINT, SectionRight> kShownRights[] = {
    {IDC_CAN_SEE, SectionRight::See},
    {IDC_CAN_READ, SectionRight::Read},
    {IDC_CAN_POST, SectionRight::Post},
    {IDC_CAN_DELETE, SectionRight::Delete},
    {IDC_CAN_BYPASS, SectionRight::BypassPolicies},
    {IDC_CAN_MANAGE, SectionRight::Manage},
};

} // namespace

// The rights are kept in a member of their own, so the dialog does not refer to the section after
// this.
CPermissionsDlg::CPermissionsDlg(CWnd* parent, const CSection& section, CVosk& vosk)
    : CVoskDialog(IDD_PERMISSIONS, parent, vosk), m_rights(section.GetRights())
{
}

bool CPermissionsDlg::OnInitDialog()
{
    // A section with See but not Post, for example, gets "Yes" at IDC_CAN_SEE and "No" at
    // IDC_CAN_POST.
    for (const auto& [id, right] : kShownRights)
        SetDlgItemText(id, LoadString(m_rights.Has(right) ? IDS_YES : IDS_NO));
    return CVoskDialog::OnInitDialog();
}
