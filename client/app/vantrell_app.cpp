/*
 * Brings the program up, runs its idle work and takes it down again. InitInstance goes from the
 * transports through the splash, automation, shared resources and main frame to the file cache,
 * and then offers to log in. ExitInstance releases these objects in an order that lets the frame's
 * Vosks still use the cache. OnIdle can run before start-up is complete, so it tests the members
 * it depends on.
 */
#include "client/app/vantrell_app.h"

#include "client/app/about_dlg.h"
#include "client/app/main_frame.h"
#include "client/app/splash_wnd.h"
#include "client/app/upgrade_agent_dlg.h"
#include "client/automation/ole_items.h"
#include "client/base/command_ids.h"
#include "client/base/dialing.h"
#include "client/base/file_cache.h"
#include "client/base/icon_manager.h"
#include "client/base/mail.h"
#include "client/base/main_window.h"
#include "client/base/preferences.h"
#include "client/base/resources.h"
#include "client/connect/open_session_dlg.h"
#include "client/files/file_services.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/protocol/protocol_services.h"
#include "common/connection.h"
#include "platform/automation/automation_server.h"
#include "platform/core/version.h"
#include "platform/system/library.h"
#include "platform/window/help.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/idle_task.h"
#include "toolkit/misc/window_helpers.h"

using namespace Command;

namespace {

constexpr int kTransportsInUse = 1085;
constexpr int kNoAutomation = 1089;

const CStringTable kStrings{
    {kTransportsInUse, "Vantrell cannot initialize its transports.  Please restart Windows and try again."},
    {kNoAutomation, "OLE 2.0 Initialization Failed"},
};

constexpr char kLastUserKey[] = "LastUser";
constexpr char kLastServerKey[] = "LastServer";

} // namespace

CVantrellApp::CVantrellApp()
{
    for (const UINT command : {kHelpContents, kHelpOnWindow, ID_DEFAULT_HELP})
        AddCommand(command, [] { WinHelp(HELP_INDEX); });
    // The command id doubles as the help context, so a command added here needs a help topic of
    // the same number.
    for (const UINT command : {kQuickReference, kTutorial, kSupportInformation})
        AddCommand(command, [command] { WinHelp(HELP_CONTEXT, command); });
    AddCommand(kHelpSearch, [] { WinHelp(HELP_PARTIALKEY); });
    AddCommand(kHelpOnHelp, [] { WinHelp(HELP_HELPONHELP); });
    AddCommand(ID_FILE_OPEN, &CVantrellApp::ReconnectLastServer);
    AddCommand(ID_APP_ABOUT, [] { CAboutDlg().DoModal(); });
}

CVantrellApp::~CVantrellApp() = default;

bool CVantrellApp::InitInstance()
{
    if (!FreeLeftoverTransports())
        return false;

    // When another program started this one, there is no splash and no login dialog, but
    // automation has to work.
    const bool startedByProgram = RunEmbedded() || RunAutomated();
    const bool showSplash = !startedByProgram && GetProfileInt(kProductName, "DoSplash", 1) != 0;
    const WeakRef<CSplashWnd> splash = showSplash ? CSplashWnd::Show() : nullptr;

    CBaseApp::InitInstance();
    // The cast keeps the low 16 bits, so the timeout lies between 0 and 65,535 seconds. A stored
    // -1 becomes 65,535 and a stored 70,000 becomes 4,464.
    SetTimeoutMs(int64_t{1000} * static_cast<uint16_t>(GetProfileInt(kProductName, "Timeout", kDefaultTimeoutSeconds)));
    // A person can do without automation.
    if (!StartAutomation() && startedByProgram) {
        ShowErrorBoxID(kNoAutomation);
        return false;
    }
    LoadSharedResources();
    const bool hasFrame = CreateMainFrame();
    // Comes before the test of hasFrame, so that start-up gives back its hold in either case. The
    // reference is null if there was no splash or its window has gone already.
    if (splash)
        splash->EndStartUp();
    if (!hasFrame)
        return false;

    // ReconnectLastServer uses the file cache without a null test, so the cache has to be created
    // first.
    CreateFileCache();
    if (!startedByProgram)
        ReconnectLastServer();
    RecordInstallation();
    return true;
}

bool CVantrellApp::FreeLeftoverTransports()
{
    for (const char* name : {"tptspx.dll", "tptnb.dll", "tpttcp.dll"}) {
        // GetModuleHandle looks a library up without loading it, so one that is not loaded is
        // passed over.
        const HMODULE library = GetModuleHandle(name);
        if (library == HMODULE::None)
            continue;
        // Unloading needs the value 1 in the profile. With any other value, the first library
        // found ends start-up with a message.
        if (GetProfileInt(kProductName, "KillLibs", 0) != 1) {
            ShowErrorBoxID(kTransportsInUse);
            return false;
        }
        // One FreeLibrary takes back one use, so a library with a usage of 3 is freed three times.
        for (int uses = GetModuleUsage(library); uses > 0; --uses)
            FreeLibrary(library);
    }
    return true;
}

bool CVantrellApp::StartAutomation()
{
    m_automation = CAutomationServer::Start(COleItems::GetDispatchClass());
    return m_automation != nullptr;
}

void CVantrellApp::LoadSharedResources()
{
    // The toolkit's controls draw with this set from its first use on.
    CResources::Get();
    ApplyPreferences(LoadPreferences());

    CIconManager& icons = CIconManager::Get();
    icons.GetStrip(IconSize::Small);
    GetProtocolServices().sectionIconCount = static_cast<uint16_t>(icons.GetCount());
}

bool CVantrellApp::CreateMainFrame()
{
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN))
        return false;

    // The saved placement is applied before UpdateWindow, so that the frame is painted where it is
    // going to stay.
    RestoreWindowPlacement(*m_mainFrame, SW_SHOWNORMAL, CMainFrame::kPlacementKey);
    m_mainFrame->UpdateWindow();
    SetMainWnd(m_mainFrame.get());
    return true;
}

void CVantrellApp::CreateFileCache()
{
    m_fileCache = std::make_unique<CFileCache>();
    m_fileServices = std::make_unique<CFileServices>();
    m_upgradeAgent = std::make_unique<CUpgradeAgent>();
    // Relative paths resolve against the cache's directory from here on. If the check fails, the
    // current directory stays as it was.
    if (m_fileCache->CheckDirectories())
        ChangeDirectory(m_fileCache->GetFilesDirectory());
}

void CVantrellApp::ReconnectLastServer()
{
    if (!m_fileCache->CheckDirectories())
        return;
    if (AreTooManyVosksOpen())
        return ReportTooManyVosks(m_mainFrame.get());

    COpenSessionDlg dialog(m_mainFrame.get(), GetProfileString(kProductName, kLastUserKey),
                           GetProfileInt(kProductName, kLastServerKey, 0));
    // Saved only after a login, so a cancelled attempt keeps the former user and server for the
    // next time.
    if (dialog.DoModal() == COpenSessionDlg::kLoggedIn) {
        WriteProfileString(kProductName, kLastUserKey, Trim(dialog.GetUserName()));
        WriteProfileInt(kProductName, kLastServerKey, dialog.GetServerIndex());
    }
}

void CVantrellApp::RecordInstallation()
{
    WriteProfileString(kProductName, "ExePath", GetExeDirectory());
    WriteProfileString(kProductName, "ClientVersion", GetFileVersionText());
    WriteProfileString(kProductName, "ConnectionVersion", kConnectionVersion);
}

int CVantrellApp::ExitInstance()
{
    // OnIdle tests this pointer, so once it is empty no further automation call is run from there
    // while the rest is taken down.
    m_automation.reset();
    // The Vosks, which go with the frame, save their read marks in the cache's directory.
    m_mainFrame.reset();
    // Goes after the frame, so the agent stays registered with the protocol services until the
    // Vosks are gone.
    m_upgradeAgent.reset();
    m_fileServices.reset();
    m_fileCache.reset();
    FreeMailLibraries();
    FreeTelephonyLibrary();
    WinHelp(HELP_QUIT);
    return CBaseApp::ExitInstance();
}

bool CVantrellApp::OnIdle(int count)
{
    // A box that start-up shows has idle time too, but members need the frame and the file cache.
    if (m_automation && m_fileServices)
        m_automation->RunNextCall();
    // Idle tasks get a turn only when the base class returns false.
    return CBaseApp::OnIdle(count) || RunIdleTasks();
}

void CVantrellApp::WriteLog(LogKind kind, std::string_view line)
{
    if (kind != LogKind::Status) {
        // Other kinds go to the base class. A status line goes to the status bar alone, and is
        // dropped while there is none.
        CBaseApp::WriteLog(kind, line);
    } else if (CWnd* statusBar = GetMainStatusBar()) {
        statusBar->SetWindowText(line);
        // Painted at once, since the work that the line tells of may keep paint messages waiting.
        statusBar->UpdateWindow();
    }
}
