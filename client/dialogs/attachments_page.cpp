/*
 * Lets the user build a list of local files and turns it into attachments when the message is
 * posted. Each row shows a name, and m_paths holds the full path at the same index, so adding and
 * removing change both together. OnAttach passes the chosen paths to AddFile, which rejects
 * unreadable or oversized ones. AttachToItem opens the files again at posting time, since they may
 * have changed after they were listed.
 */
#include "client/dialogs/attachments_page.h"

#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/compose_layout.h"
#include "client/files/file_messages.h"
#include "client/files/quick_viewer.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/config.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kAllFiles = 124;
constexpr int kAttachFilesTitle = 127;

const CStringTable kStrings{{kAllFiles, "All Files (*.*)"}, {kAttachFilesTitle, "Attach Files"}};

constexpr UINT IDC_VIEW_ATTACHMENT = 105;
constexpr UINT IDC_ATTACH = 106;
constexpr UINT IDC_REMOVE_ATTACHMENT = 108;

// clang-format off
const CDialogTemplate kAttachmentsPage{IDD_ATTACHMENTS_PAGE, kComposePageAt, kComposePageSize, {
    PushButton(IDC_ATTACH, "&Attach...", 7, 7),
    PushButton(IDC_VIEW_ATTACHMENT, "&View", 7, 24).Disabled(),
    PushButton(IDC_REMOVE_ATTACHMENT, "&Remove", 7, 41).Disabled(),
    ListBox(IDC_ATTACHMENT_LIST, 64, 7, 271, 70).With(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS),
}};
// clang-format on

constexpr uint16_t IDB_ATTACHED_FILE = 155;
constexpr char kLocationsSection[] = "FileLocs";
constexpr char kAttachDirectoryKey[] = "AttachDir";

FileError CheckReadable(const std::string& path)
{
    return CFile().Open(path, {FileMode::Read, FileMode::DenyWrite});
}

// No section, the bypass right or a limit of kNone means no limit. A kilobyte is 1000 bytes here,
// so with a limit of 100 a file of 100000 bytes passes and one of 100001 does not. A file whose
// status cannot be read counts as size 0.
bool IsTooBig(const std::string& path, const CSection* section)
{
    constexpr int64_t kBytesPerKilobyte = 1000;
    if (!section || section->GetRights().Has(SectionRight::BypassPolicies))
        return false;
    const int16_t limit = section->GetLimits().maxPostingKilobytes;
    return limit != SectionLimits::kNone && GetFileStatus(path).value_or(FileStatus{}).size > limit * kBytesPerKilobyte;
}

} // namespace

CAttachmentsPage::CAttachmentsPage(CComposeDlg& dialog) : m_dialog(dialog), m_list(IDB_ATTACHED_FILE)
{
    AddCommand(IDC_ATTACH, &CAttachmentsPage::OnAttach);
    AddCommand(IDC_VIEW_ATTACHMENT, &CAttachmentsPage::OnView);
    AddCommand(IDC_REMOVE_ATTACHMENT, &CAttachmentsPage::OnRemove);
    AddNotification(IDC_ATTACHMENT_LIST, LBN_SELCHANGE, &CAttachmentsPage::UpdateButtons);
    AddNotification(IDC_ATTACHMENT_LIST, LBN_SELCANCEL, &CAttachmentsPage::UpdateButtons);
}

bool CAttachmentsPage::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_ATTACHMENT_LIST, this);
    m_list.SetItemSize(0, 0);
    return CPolyChild::OnInitDialog();
}

void CAttachmentsPage::OnAttach()
{
    const CConfig config;
    // The last directory travels through the process's current directory: set from the
    // configuration here, then read back and stored once the chooser has closed, whether or not
    // files were chosen.
    if (const std::string directory = config.GetPath(kLocationsSection, kAttachDirectoryKey); !directory.empty())
        SetCurrentDirectory(directory);

    FileDialogOptions options;
    options.flags = OFN_ALLOWMULTISELECT;
    options.title = LoadString(kAttachFilesTitle);
    options.filter = LoadString(kAllFiles) + "|*.*";

    const WeakRef<CAttachmentsPage> self = this;
    CFileDialog chooser(std::move(options), &m_dialog);
    chooser.DoModal();
    if (const std::string directory = GetCurrentDirectory(); !directory.empty())
        config.WriteString(kLocationsSection, kAttachDirectoryKey, directory);

    for (const std::string& path : chooser.GetPathNames()) {
        // AddFile may put up an error box that runs messages, so the page is checked again before
        // each path.
        if (self && m_hWnd)
            AddFile(path);
    }
    if (self)
        m_dialog.UpdateAttachmentsTab();
}

void CAttachmentsPage::AddFile(const std::string& path)
{
    if (const FileError error = CheckReadable(path); error != FileError::None)
        return ReportFileException(path, error);
    if (IsTooBig(path, m_dialog.GetSection()))
        return ShowErrorBox(FormatString(IDS_FILE_TOO_BIG_FOR_SECTION, Utf8ToAnsi(path)), IDS_PRODUCT_NAME, &m_dialog);

    // The row holds the lower-cased file name, such as plan.txt for /docs/Plan.TXT, and the file
    // is posted under that name. Both lists must grow at the end, or the rows would no longer
    // match m_paths.
    m_list.AddString(AnsiLower(Utf8ToAnsi(GetPathFileName(path))));
    m_paths.push_back(path);
}

void CAttachmentsPage::OnView()
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR)
        return;
    const std::string path = m_paths[row];
    CQuickViewer::ViewFile(m_dialog, path, Utf8ToAnsi(GetPathFileName(path)));
}

void CAttachmentsPage::OnRemove()
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR)
        return;
    m_list.DeleteString(row);
    m_paths.erase(m_paths.begin() + row);
    // Deleting a row by code sends no LBN_SELCHANGE, so the buttons are refreshed by hand.
    UpdateButtons();
    m_dialog.UpdateAttachmentsTab();
}

void CAttachmentsPage::UpdateButtons()
{
    const bool hasSelection = m_list.GetCurSel() != LB_ERR;
    for (const UINT id : {IDC_VIEW_ATTACHMENT, IDC_REMOVE_ATTACHMENT}) {
        // Focus moves first, because a disabled control that kept it would leave the keyboard
        // dead.
        if (!hasSelection && GetControl(id).HasFocus())
            GetControl(IDC_ATTACH).SetFocus();
        GetControl(id).EnableWindow(hasSelection);
    }
}

bool CAttachmentsPage::AttachToItem(CMessage& message) const
{
    AttachmentList attachments;
    // Runs from the last row to the first, so rows a, b, c are attached as c, b, a.
    for (int row = static_cast<int>(m_paths.size()) - 1; row >= 0; --row) {
        auto attachment = std::make_unique<CAttachment>();
        attachment->SetLocalPath(m_paths[row]);
        attachment->SetName(m_list.GetText(row));
        if (const FileError error = CheckReadable(m_paths[row]); error != FileError::None) {
            ReportFileException(attachment->GetLocalPath(), error);
            return false;
        }
        if (!attachment->ReadFileStatus())
            return false;
        attachments.push_back(std::move(attachment));
    }
    // Reached only when every file has passed, so a failure never leaves the message with part of
    // the list.
    message.SetAttachments(std::move(attachments));
    return true;
}
