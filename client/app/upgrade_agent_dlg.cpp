/*
 * Carries out an upgrade that a server offers. CUpgradeAgent registers itself with the protocol
 * services, asks the user, and then runs a CUpgradeAgentDlg. The dialog reads the file list,
 * checks the space and fetches one file after another into temporary files, driven by posted
 * completions. After it has closed with IDOK, the files are moved into place. The temporary path
 * in an UpgradeFile records what has to be removed on failure. Since dialogs and waits let other
 * messages in, the Vosk and the set of drafts are looked at again after them.
 */
#include "client/app/upgrade_agent_dlg.h"

#include "client/app/main_frame.h"
#include "client/app/upgrade_prompt_dlg.h"
#include "client/base/main_window.h"
#include "client/files/fetch_file_job.h"
#include "client/vosk/model/drafts.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file_handlers.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kFailedText = 1117;
constexpr int kNotMovedText = 1118;
constexpr int kAccessDeniedText = 1119;
constexpr int kNoSpaceText = 1120;

const CStringTable kStrings{
    {kFailedText, "Upgrade failed."},
    {kNotMovedText, "Vantrell could not move file \"%s\" to \"%s\".  Upgrade has failed."},
    {kAccessDeniedText,
     "An error occurred creating file \"%s\" (access denied).  If this is a network drive, please ask "
     "the file server administrator to upgrade the installation."},
    {kNoSpaceText, "Insufficient disk space is available on the drive containing directory \"%s\".  Approximately %uk "
                   "additional space is needed.  Part of this space is needed only temporarily."},
};

constexpr char kStartQuestion[] =
    "The server asks that the program \"%s\" be started to complete the upgrade.  Vantrell "
    "cannot verify this program.  Start it only if you trust the server.\r\n\r\n"
    "Start it now?";
constexpr char kNotStartedText[] = "Vantrell could not start \"%s\".";

constexpr UINT IDD_UPGRADE_AGENT = 1080;
constexpr UINT IDC_DESTINATION = 107;
constexpr uint16_t IDI_UPGRADE = 1081;

// clang-format off
const CDialogTemplate kLayout{IDD_UPGRADE_AGENT, "Vantrell Upgrade Agent", {217, 78}, {
    IconControl(IDI_UPGRADE, 7, 7),
    LText("Copying files from server, please wait...", 36, 7, 174),
    ValueText(IDC_DESTINATION, 36, 22, 174, 26),
    CancelButton(83, 57),
}};
// clang-format on

/// It is on no search path, so nothing that a server puts there is ever loaded unasked.
std::string GetSystemDirectory()
{
    const std::string directory = JoinPath(GetDataDirectory(), "system");
    CreateDirectory(directory);
    return directory;
}

// A file whose status cannot be read counts as not arrived.
bool HasArrivedWhole(const UpgradeFile& file)
{
    const std::optional<FileStatus> status = GetFileStatus(file.temporary);
    return status && status->size == file.item->GetFileSize();
}

} // namespace

CUpgradeAgentDlg::CUpgradeAgentDlg(CWnd* parent, int16_t offerId, std::string directory, CVosk& vosk)
    : CVoskDialog(IDD_UPGRADE_AGENT, parent, vosk),
      m_offerId(offerId), m_directories{std::move(directory), GetSystemDirectory()}
{
}

bool CUpgradeAgentDlg::Run(CFlat& offer)
{
    SendStatus(UpgradeStatus::Started);
    // Each step runs only if the one before it succeeded. The Vosk is tested again because it may
    // close while the dialog is up.
    const bool installed = Prepare(offer) && DoModal() == IDOK && GetVosk() && Install();
    // After a successful Install the temporary paths are empty, so no installed file is touched
    // here.
    DiscardFetchedFiles();
    return installed;
}

bool CUpgradeAgentDlg::Prepare(CFlat& offer)
{
    if (GetVosk())
        m_files = ReadUpgradeFiles(offer, GetVosk()->GetConnection(), m_directories);
    // Reading the list may wait for the server, and the Vosk may close during that wait. Then this
    // ends quietly, without the error box that an unreadable list gets.
    if (!GetVosk())
        return false;
    if (m_files.empty() || !IsDirectory(m_directories.program) || !IsDirectory(m_directories.system)) {
        Fail(LoadString(kFailedText));
        return false;
    }

    const std::optional<SpaceShortage> shortage = FindShortage(m_files, MeasureSpace(m_directories));
    if (shortage) {
        const std::string& directory = shortage->onSystemDrive ? m_directories.system : m_directories.program;
        Fail(FormatString(kNoSpaceText, Utf8ToAnsi(directory), shortage->kilobytes));
    }
    return !shortage;
}

bool CUpgradeAgentDlg::OnInitDialog()
{
    CVoskDialog::OnInitDialog();
    FetchNextFile();
    return true;
}

// Fetches one file at a time, and each completion calls this again. With three files, the call
// from OnInitDialog starts the first, two completions start the others, and the third completion
// finds m_nextFile at 3 and ends the dialog with IDOK.
void CUpgradeAgentDlg::FetchNextFile()
{
    if (m_nextFile == m_files.size())
        return EndDialog(IDOK);

    UpgradeFile& file = m_files[m_nextFile++];
    SetDlgItemText(IDC_DESTINATION, Utf8ToAnsi(file.destination));
    if (!CreateTemporaryFile(file))
        return;

    // The end is posted, as a cached file reports it from inside the fetch. With the window the agent stops hearing.
    const auto onDone = [this, window = m_hWnd](bool succeeded, const std::string&) {
        PostCall(window, [this, succeeded] { OnFileFetched(succeeded); });
    };
    const FileFetch fetch{.mode = FetchFileMode::Copy, .destination = file.temporary, .onDone = onDone};
    // If the dialog has ended during the call, that end has already cleaned up, and no failure is
    // added to it.
    if (CFetchFileJob::Fetch(GetVosk()->GetConnection(), *file.item, fetch, &m_fetch) != FileError::None && !HasEnded())
        Abandon();
}

bool CUpgradeAgentDlg::CreateTemporaryFile(UpgradeFile& file)
{
    const std::string path = ChooseTemporaryPath(file, m_files);
    // CreateNew refuses an existing file, so nothing is overwritten even if one appears after the
    // path was chosen.
    const FileError error = CFile().Open(path, {FileMode::CreateNew, FileMode::Write});
    if (error == FileError::None) {
        // Set only once the file has been created, since DiscardFetchedFiles deletes whatever path
        // stands here.
        file.temporary = path;
    } else if (error == FileError::AccessDenied) {
        Fail(FormatString(kAccessDeniedText, Utf8ToAnsi(path)));
    } else {
        Abandon();
        ReportFileException(path, error);
    }
    return error == FileError::None;
}

void CUpgradeAgentDlg::OnFileFetched(bool succeeded)
{
    // The posted call may arrive after a cancel or a failure, and must not start another fetch
    // then.
    if (HasEnded())
        return;
    if (succeeded)
        FetchNextFile();
    else
        Fail(LoadString(kFailedText));
}

bool CUpgradeAgentDlg::Install()
{
    // Checked for all files before the first move, so that a short file leaves the installed
    // version untouched.
    if (!std::ranges::all_of(m_files, HasArrivedWhole)) {
        Fail(LoadString(kFailedText));
        return false;
    }
    for (UpgradeFile& file : m_files) {
        if (CommitReplacement(file.temporary, file.destination) != FileError::None) {
            Fail(FormatString(kNotMovedText, Utf8ToAnsi(file.temporary), Utf8ToAnsi(file.destination)));
            return false;
        }
        // The path no longer names a file of ours. If it stayed, DiscardFetchedFiles would try to
        // delete it.
        file.temporary.clear();
    }

    // Only now, so that neither a question nor a program that was started meets half an installation.
    for (const UpgradeFile& file : m_files) {
        if (file.runAfterCopy)
            OfferToStart(file);
    }
    SendStatus(UpgradeStatus::Finished);
    return true;
}

void CUpgradeAgentDlg::OfferToStart(const UpgradeFile& file)
{
    const std::string path = GetFullPath(file.destination);
    // No is the default button, so pressing Enter alone starts nothing.
    if (MessageBox(GetModalParent(), Format(kStartQuestion, Utf8ToAnsi(path)), kProductName,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;

    // Comes after the Yes, so a program that the user declines is not given the permission here.
    SetExecutePermission(path);
    if (!CProcess::Start({path}))
        ShowErrorBox(Format(kNotStartedText, Utf8ToAnsi(path)));
}

void CUpgradeAgentDlg::OnCancel()
{
    EndDialog(IDCANCEL);
    // The dialog has ended before the fetch is cancelled, so a completion that still comes in
    // finds HasEnded true and raises no error box.
    if (m_fetch)
        m_fetch->CancelAtOnce();
    DiscardFetchedFiles();
}

void CUpgradeAgentDlg::OnVoskClosing(CloseReason reason)
{
    // The fetch was started on the Vosk's connection, so it is deleted before the base class deals
    // with the closing.
    DiscardFetchedFiles();
    CVoskDialog::OnVoskClosing(reason);
}

void CUpgradeAgentDlg::SendStatus(UpgradeStatus status)
{
    // Without a Vosk there is no connection to report on, and the status is dropped.
    if (const CVosk* vosk = GetVosk())
        SendUpgradeStatus(vosk->GetConnection(), m_offerId, status);
}

void CUpgradeAgentDlg::Abandon()
{
    // Install fails after the dialog has closed with IDOK, so there may be nothing left to end.
    if (!HasEnded())
        EndDialog(IDCANCEL);
    DiscardFetchedFiles();
    SendStatus(UpgradeStatus::Failed);
}

void CUpgradeAgentDlg::Fail(const std::string& message)
{
    // The box waits for the user. Cleaning up first frees the disk space and informs the server
    // without that wait.
    Abandon();
    ShowErrorBox(message, IDS_PRODUCT_NAME, GetModalParent());
}

void CUpgradeAgentDlg::DiscardFetchedFiles()
{
    if (m_fetch)
        m_fetch->Delete();
    for (UpgradeFile& file : m_files) {
        // The exchange empties the path as it hands it over, so a second call, such as the one Run
        // makes after OnCancel or Abandon, does not remove a file twice.
        if (!file.temporary.empty())
            RemoveFile(std::exchange(file.temporary, {}));
    }
}

CUpgradeAgent::CUpgradeAgent()
{
    GetProtocolServices().upgrades = this;
}

CUpgradeAgent::~CUpgradeAgent()
{
    // Cleared so that no offer is passed to an agent that is gone.
    GetProtocolServices().upgrades = nullptr;
}

UpgradeStatus CUpgradeAgent::AskUser(CVosk& vosk, const std::string& directory, uint16_t version)
{
    switch (CUpgradePromptDlg(GetMainFrame(), directory, vosk, version).DoModal()) {
    case CUpgradePromptDlg::kUpgradeNow:
        // The program ends once the files are in place, and every session with it. Keeping a draft puts that off.
        m_agreedDrafts = ListDrafts(GetOpenVosks());
        return ConfirmDiscardingDrafts(GetMainFrame(), GetOpenVosks()) ? UpgradeStatus::Started : UpgradeStatus::Later;
    case IDCANCEL:
        return UpgradeStatus::Later;
    default:
        return UpgradeStatus::Skipped;
    }
}

void CUpgradeAgent::Upgrade(CVosk& vosk, const std::string& directory, int16_t offerId, CFlat& offer)
{
    if (!CUpgradeAgentDlg(GetMainFrame(), offerId, directory, vosk).Run(offer))
        return;
    // The compose windows take keys while the files are copied, so drafts may have been begun that the user did not
    // agree to lose. Then the question comes again, about those, and No keeps the program, which takes the new files at
    // its next start.
    if (!ConfirmDiscardingOtherDrafts(GetMainFrame()))
        return;
    // By now the user has agreed to lose the drafts that are open, hence Discard.
    if (auto* const frame = dynamic_cast<CMainFrame*>(GetMainFrame()))
        frame->CloseAllAndSave(DraftPolicy::Discard);
}

bool CUpgradeAgent::ConfirmDiscardingOtherDrafts(CWnd* owner)
{
    // The question pumps messages, so yet another draft may be begun while it is shown.
    for (;;) {
        // Suppose A and B are agreed, and B and C are open. One draft counts, so the box asks
        // about 1. Yes adds C to the set, and the next pass returns true unless a D has been begun
        // meanwhile.
        std::set<DraftId> drafts = ListDrafts(GetOpenVosks());
        const auto others =
            std::ranges::count_if(drafts, [&](DraftId draft) { return !m_agreedDrafts.contains(draft); });
        if (others == 0)
            return true;
        if (!AskToDiscardDrafts(owner, static_cast<int>(others)))
            return false;
        m_agreedDrafts.merge(drafts);
    }
}
