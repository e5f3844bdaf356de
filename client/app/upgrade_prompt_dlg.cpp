/*
 * Offers the choice between upgrading now, later or not to this version, and tells where the files
 * would go. The constructor binds the buttons for now and skip, and OnInitDialog composes the
 * details from the directory. A skip is remembered in the profile, not in the dialog's result.
 */
#include "client/app/upgrade_prompt_dlg.h"

#include "client/app/upgrade_files.h"
#include "client/base/resources.h"
#include "client/vosk/protocol/protocol_services.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/system/profile.h"

namespace {

constexpr int kDirectoryText = 6005;
constexpr int kNetworkDriveText = 6006;
constexpr int kSlowConnectionText = 6007;

const CStringTable kStrings{
    {kDirectoryText, "If you choose to upgrade, the upgraded files will be placed in directory %s."},
    {kNetworkDriveText, "  If this is a network drive, choose 'Skip Upgrade' and ask the file server administrator to "
                        "upgrade the installation."},
    {kSlowConnectionText, "\r\n\r\nIf you are logged in over a slow connection (for example, via modem), you may "
                          "prefer to install from diskette or a local file server."},
};

constexpr UINT IDD_UPGRADE_PROMPT = 1079;
constexpr UINT IDC_HEADLINE = 107;
constexpr UINT IDC_CHOICES = 2140;
constexpr UINT IDC_DETAILS = 2125;
constexpr UINT IDC_SKIP_UPGRADE = 3;

// clang-format off
const CDialogTemplate kLayout{IDD_UPGRADE_PROMPT, "Vantrell Upgrade Agent", {277, 141}, {
    IconControl(IDR_MAINFRAME, 7, 7),
    LText("An upgraded version of the Vantrell client software is available.", 36, 7, 234).Id(IDC_HEADLINE),
    LText("Click 'Upgrade Now' to upgrade.  Click 'Procrastinate' to upgrade later.  Click 'Skip Upgrade' to skip the "
          "upgrade and not be asked again until a newer version is available.", 36, 22, 234, 26).Id(IDC_CHOICES),
    ValueText(IDC_DETAILS, 36, 53, 234, 63),
    DefPushButton(CUpgradePromptDlg::kUpgradeNow, "&Upgrade Now", 82, 120, 60),
    PushButton(IDCANCEL, "&Procrastinate", 146, 120, 60),
    PushButton(IDC_SKIP_UPGRADE, "&Skip Upgrade", 210, 120, 60),
}};
// clang-format on

} // namespace

CUpgradePromptDlg::CUpgradePromptDlg(CWnd* parent, std::string directory, CVosk& vosk, uint16_t version)
    : CVoskDialog(IDD_UPGRADE_PROMPT, parent, vosk), m_directory(std::move(directory)), m_version(version)
{
    // Procrastinate has the id IDCANCEL and so gets no command of its own here.
    AddCommand(kUpgradeNow, [this] { EndDialog(kUpgradeNow); });
    AddCommand(IDC_SKIP_UPGRADE, &CUpgradePromptDlg::OnSkipUpgrade);
}

bool CUpgradePromptDlg::OnInitDialog()
{
    CVoskDialog::OnInitDialog();
    for (const UINT id : {IDC_DETAILS, IDC_HEADLINE, IDC_CHOICES})
        GetControl(id).SetFont(CResources::Get().GetFont());

    // The directory is held in UTF-8, while the text of the controls is ANSI.
    std::string details = FormatString(kDirectoryText, Utf8ToAnsi(m_directory));
    // The root directory stands for the local disk. A second local drive, or a directory whose
    // status cannot be read, gets the hint as well, which is why its text says "if". An empty
    // directory gets no hint.
    if (!m_directory.empty() && !AreOnOneDrive(m_directory, "/"))
        details += LoadString(kNetworkDriveText);
    SetDlgItemText(IDC_DETAILS, details + LoadString(kSlowConnectionText));
    return true;
}

void CUpgradePromptDlg::OnSkipUpgrade()
{
    // The version is stored before the dialog ends. The result is the same IDCANCEL that
    // Procrastinate gives, so this entry is what sets the two choices apart.
    CProfile().WriteInt(kProductName, kSkipVersionKey, m_version);
    EndDialog(IDCANCEL);
}
