#include "client/files/document_dialogs.h"

#include "client/files/path_field.h"
#include "client/vosk/model/file_items.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

namespace {

constexpr int kNoLocalCopyText = 39;
constexpr int kAbandonChangesText = 40;
constexpr int kLocateCopyText = 42;
constexpr int kCopyDiffersText = 44;
constexpr int kAddFileTitle = 132;
constexpr int kEnterPathText = 1108;
constexpr int kLockedByMeText = 1276;
constexpr int kLockedByOtherText = 1277;

const CStringTable kStrings{
    {kNoLocalCopyText, "The local file could not be located.  Select OK to unlock."},
    {kAbandonChangesText, "Vantrell will abandon changes to file \"%s\"."},
    {kLocateCopyText, "You have file \"%s\" locked, but Vantrell could not find the local copy.  Please specify its "
                      "location, or choose Unlock from the File menu to abandon changes."},
    {kCopyDiffersText, "The local copy of this file stored in \"%s\" is different from the one on the server."},
    {kAddFileTitle, "Add File to Folder"},
    {kEnterPathText, "Please enter the name of your local copy of this file.  Use Browse to locate it.  If you do not "
                     "have a local copy of the file, you can use the File Unlock command to relinquish your lock on "
                     "the file."},
    {kLockedByMeText, "You already have this file locked."},
    {kLockedByOtherText, "You cannot lock this file because someone else already has it locked."},
};

constexpr UINT IDD_UNLOCK_FILE = 1051;
constexpr UINT IDD_SAVE_REVISION = 1536;
constexpr UINT IDD_ADD_FILE = 1538;
constexpr UINT IDD_UPDATE_FILE = 10006;
constexpr UINT IDD_LAUNCH = 10007;
constexpr UINT IDD_LOCATE_FILE = 10008;
constexpr UINT IDD_LAUNCH_END = 10009;
constexpr UINT IDD_REPLACE_LOCAL_COPY = 10011;

constexpr UINT IDC_LOCK_NOTE = 107;
constexpr UINT IDC_LAUNCH_PATH = 2005;
constexpr UINT IDC_BROWSE = 2006;
constexpr UINT IDC_UPDATE_PATH = 2012;
constexpr UINT IDC_LOCK = 2022;
constexpr UINT IDC_RESTORE_COPY = 2104;
constexpr UINT IDC_COMMENT = 2105;
constexpr UINT IDC_DELETE_COPY = 2106;
constexpr UINT IDC_LEAVE_COPY = 2108;
constexpr UINT IDC_EXPLANATION = 2109;
constexpr UINT IDC_UPDATE_AND_UNLOCK = 2110;
constexpr UINT IDC_LEAVE_LOCKED = 2111;
constexpr UINT IDC_SAVE_NEW_COPY = 2113;
constexpr UINT IDC_OVERWRITE = 2114;
constexpr UINT IDC_RELINQUISH = 2139;

constexpr char kLockLabel[] = "&Lock file to prevent changes by others";
constexpr int kMaxDescriptionLength = 256;

// clang-format off
const CDialogTemplate kAddFilePage{IDD_ADD_FILE, PageAt{}, {280, 41}, {
    FieldLabel("De&scription:", 7, 4, 44), EditText(IDC_COMMENT, 55, 4, 218),
    CheckBox(IDC_LOCK, kLockLabel, 55, 24, 218),
}};

const CDialogTemplate kSaveRevisionPage{IDD_SAVE_REVISION, PageAt{}, {280, 33}, {
    CheckBox(IDC_LOCK, kLockLabel, 7, 4, 266),
    ValueText(IDC_LOCK_NOTE, 19, 18, 254),
}};

const CDialogTemplate kLocateFilePage{IDD_LOCATE_FILE, PageAt{}, {280, 36}, {
    ValueText(IDC_EXPLANATION, 7, 4, 266, 25),
}};

const CDialogTemplate kUpdateFileDialog{IDD_UPDATE_FILE, "Update File", {280, 108}, {
    LText("Co&mment:", 7, 7, 266), EditText(IDC_COMMENT, 7, 18, 266),
    LText("&Update from local copy at", 7, 38, 266), EditText(IDC_UPDATE_PATH, 7, 49, 212),
    PushButton(IDC_BROWSE, "&Browse...", 223, 48),
    CheckBox(IDC_RELINQUISH, "&Relinquish lock", 7, 69, 266),
    OkButton(115, 87), CancelButton(169, 87), HelpButton(223, 87),
}};

const CDialogTemplate kUnlockFileDialog{IDD_UNLOCK_FILE, "Unlock File", {280, 101}, {
    ValueText(IDC_EXPLANATION, 7, 7, 266, 25),
    RadioButton(IDC_LEAVE_COPY, "&Leave local copy as-is", 7, 36, 266),
    RadioButton(IDC_RESTORE_COPY, "&Restore local copy with server version", 7, 49, 266),
    RadioButton(IDC_DELETE_COPY, "De&lete local copy", 7, 62, 266),
    OkButton(115, 80), CancelButton(169, 80), HelpButton(223, 80),
}};

const CDialogTemplate kReplaceLocalCopyDialog{IDD_REPLACE_LOCAL_COPY, kProductName, {280, 88}, {
    ValueText(IDC_EXPLANATION, 7, 7, 266, 25),
    RadioButton(IDC_SAVE_NEW_COPY, "&Save a new copy of the server's version of the file", 7, 36, 266),
    RadioButton(IDC_OVERWRITE, "Over&write my changes with the file from the server", 7, 49, 266),
    OkButton(115, 67), CancelButton(169, 67), HelpButton(223, 67),
}};

const CDialogTemplate kLaunchDialog{IDD_LAUNCH, "Launch", {280, 88}, {
    LText("&Your copy at", 7, 7, 266), EditText(IDC_LAUNCH_PATH, 7, 18, 212),
    PushButton(IDC_BROWSE, "&Browse...", 223, 17),
    CheckBox(IDC_LOCK, kLockLabel, 7, 38, 266),
    ValueText(IDC_LOCK_NOTE, 19, 51, 254),
    OkButton(115, 67), CancelButton(169, 67), HelpButton(223, 67),
}};

const CDialogTemplate kLaunchEndDialog{IDD_LAUNCH_END, "Launch End", {280, 104}, {
    ValueText(IDC_EXPLANATION, 7, 7, 266),
    LText("Co&mment:", 7, 21, 266), EditText(IDC_COMMENT, 7, 32, 266),
    RadioButton(IDC_UPDATE_AND_UNLOCK, "&Update server copy with changes and unlock", 7, 52, 266),
    RadioButton(IDC_LEAVE_LOCKED, "&Leave file locked for further editing", 7, 65, 266),
    OkButton(115, 83), CancelButton(169, 83), HelpButton(223, 83),
}};
// clang-format on

FileDialogOptions WithPage(FileDialogOptions options, UINT templateId)
{
    options.templateId = templateId;
    return options;
}

FileDialogOptions GetOpenOptions(std::string title, uint32_t flags = 0)
{
    FileDialogOptions options;
    options.title = std::move(title);
    options.flags = flags;
    return options;
}

} // namespace

FileDialogOptions GetSaveAsOptions(std::string_view fileName)
{
    FileDialogOptions options;
    options.save = true;
    options.flags = OFN_OVERWRITEPROMPT;
    options.fileName = AnsiToUtf8(MakeDosFileName(fileName));
    return options;
}

CAddFileDlg::CAddFileDlg(CWnd* parent)
    : CFileDialog(WithPage(GetOpenOptions(LoadString(kAddFileTitle), OFN_ALLOWMULTISELECT), IDD_ADD_FILE), parent)
{
}

void CAddFileDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_COMMENT, m_description);
    DDV_MaxChars(exchange, m_description, kMaxDescriptionLength);
    DDX_Check(exchange, IDC_LOCK, m_lock);
}

CSaveRevisionDlg::CSaveRevisionDlg(CWnd* parent, const CFileDocument& document)
    : CFileDialog(WithPage(GetSaveAsOptions(document.GetFileName()), IDD_SAVE_REVISION), parent),
      m_lockedByOther(document.IsLocked())
{
}

bool CSaveRevisionDlg::OnInitDialog()
{
    if (m_lockedByOther) {
        GetControl(IDC_LOCK).EnableWindow(false);
        SetDlgItemText(IDC_LOCK_NOTE, LoadString(kLockedByOtherText));
    }
    return CFileDialog::OnInitDialog();
}

void CSaveRevisionDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Check(exchange, IDC_LOCK, m_lock);
}

CLocateFileDlg::CLocateFileDlg(CWnd* parent, const CFileDocument& document)
    : CFileDialog(WithPage(GetOpenOptions("Locate Checked Out File"), IDD_LOCATE_FILE), parent),
      m_explanation(FormatString(kLocateCopyText, GetItemDosFileName(document)))
{
}

void CLocateFileDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_EXPLANATION, m_explanation);
}

CUpdateFileDlg::CUpdateFileDlg(CWnd* parent, CVosk& vosk, std::string path)
    : CVoskDialog(IDD_UPDATE_FILE, parent, vosk), m_path(std::move(path))
{
    AddCommand(IDC_BROWSE, [this] { BrowseForPath(*this, IDC_UPDATE_PATH, m_path); });
}

void CUpdateFileDlg::OnOK()
{
    if (!UpdateData())
        return;
    if (m_path.empty())
        return ShowErrorBoxID(kEnterPathText, IDS_PRODUCT_NAME, this);
    if (const FileError error = CFile().Open(m_path, FileMode::Read); error != FileError::None)
        return ReportFileException(m_path, error);
    m_path = GetFullPath(m_path);
    EndDialog(IDOK);
}

void CUpdateFileDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_COMMENT, m_comment);
    DDV_MaxChars(exchange, m_comment, kMaxDescriptionLength);
    DDX_Path(exchange, IDC_UPDATE_PATH, m_path);
    DDX_Check(exchange, IDC_RELINQUISH, m_relinquish);
}

CUnlockFileDlg::CUnlockFileDlg(CWnd* parent, CVosk& vosk, std::string localCopy)
    : CVoskDialog(IDD_UNLOCK_FILE, parent, vosk), m_localCopy(std::move(localCopy))
{
}

bool CUnlockFileDlg::OnInitDialog()
{
    const bool hasCopy = !m_localCopy.empty();
    SetDlgItemText(IDC_EXPLANATION,
                   FormatString(hasCopy ? kAbandonChangesText : kNoLocalCopyText, Utf8ToAnsi(m_localCopy)));
    GetControl(IDC_RESTORE_COPY).EnableWindow(hasCopy);
    GetControl(IDC_DELETE_COPY).EnableWindow(hasCopy);
    return CVoskDialog::OnInitDialog();
}

void CUnlockFileDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Radio(exchange, IDC_LEAVE_COPY, m_choice);
}

CReplaceLocalCopyDlg::CReplaceLocalCopyDlg(CWnd* parent, CVosk& vosk, const std::string& path)
    : CVoskDialog(IDD_REPLACE_LOCAL_COPY, parent, vosk), m_explanation(FormatString(kCopyDiffersText, Utf8ToAnsi(path)))
{
}

void CReplaceLocalCopyDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_EXPLANATION, m_explanation);
    DDX_Radio(exchange, IDC_SAVE_NEW_COPY, m_choice);
}

CLaunchDlg::CLaunchDlg(CWnd* parent, CVosk& vosk, const CFileDocument& document, std::string path)
    : CVoskDialog(IDD_LAUNCH, parent, vosk), m_path(std::move(path)),
      m_lock(!document.IsLocked() || document.IsLockedByMe(vosk))
{
    if (document.IsLocked())
        m_lockNote = LoadString(m_lock ? kLockedByMeText : kLockedByOtherText);
    AddCommand(IDC_BROWSE, [this] { BrowseForPath(*this, IDC_LAUNCH_PATH, m_path); });
}

void CLaunchDlg::OnOK()
{
    if (!UpdateData())
        return;
    if (m_path.empty() || IsDirectory(m_path))
        return ReportFileException(m_path, FileError::BadPath);
    m_path = GetFullPath(m_path);
    EndDialog(IDOK);
}

bool CLaunchDlg::OnInitDialog()
{
    SetDlgItemText(IDC_LOCK_NOTE, m_lockNote);
    GetControl(IDC_LOCK).EnableWindow(m_lockNote.empty());
    return CVoskDialog::OnInitDialog();
}

void CLaunchDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Path(exchange, IDC_LAUNCH_PATH, m_path);
    DDX_Check(exchange, IDC_LOCK, m_lock);
}

CLaunchEndDlg::CLaunchEndDlg(CWnd* parent, CVosk& vosk, std::string_view name)
    : CVoskDialog(IDD_LAUNCH_END, parent, vosk), m_explanation(Format("You have changed the file \"%s\".", name))
{
}

void CLaunchEndDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_EXPLANATION, m_explanation);
    DDX_Text(exchange, IDC_COMMENT, m_comment);
    DDV_MaxChars(exchange, m_comment, kMaxDescriptionLength);
    DDX_Radio(exchange, IDC_UPDATE_AND_UNLOCK, m_choice);
}
