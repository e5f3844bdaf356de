/*
 * Carries the program from its arguments to its exit code and handles the commands that no window
 * has claimed. Constructing the object makes it both the global application and the client of the
 * message loop, so keys and idle passes reach it from then on. Main calls InitInstance, Run and
 * ExitInstance in that order. The main window is held by a weak reference, and its destruction is
 * what ends Run.
 */
#include "platform/frames/app.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/drawing/printing.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/command_ids.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

const CStringTable kPrompts{
    {AFX_IDS_IDLEMESSAGE, "For help, press F1"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    {ID_APP_EXIT, "Quit the application"},
};

CWinApp* g_app = nullptr;

bool IsHelpKey(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_F1 && !(message.lParam & KF_REPEAT) &&
           GetHeldModifiers() == 0;
}

} // namespace

CWinApp::CWinApp()
{
    VT_ASSERT(!g_app);
    g_app = this;
    SetLoopClient(this);

    AddCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
    AddCommand(ID_HELP, &CWinApp::OnHelp);
    AddCommand(ID_FILE_PRINT_SETUP, [this] { RunPrintSetupDialog(GetMainWnd()); });
}

CWinApp::~CWinApp()
{
    // Both pointers are cleared so that neither a later loop nor AfxGetApp reaches a destroyed
    // object, and so that another application can be constructed afterwards.
    SetLoopClient(nullptr);
    g_app = nullptr;
}

int CWinApp::Main(int argc, const char* const* argv)
{
    if (argc > 1)
        m_arguments.assign(argv + 1, argv + argc);
    // When InitInstance fails, Run is skipped but the two steps below still happen. m_exitCode
    // then keeps its initial 0, which ExitInstance returns unless it is overridden.
    if (InitInstance())
        m_exitCode = Run();
    if (CWnd* main = GetMainWnd())
        main->DestroyWindow();
    return ExitInstance();
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::Run()
{
    // The window is tested again before each message, so the loop ends with 0 once a handler has
    // destroyed it, without a quit message. If there was no main window to begin with, nothing is
    // pumped.
    while (GetMainWnd()) {
        if (!PumpMessage())
            return RunMessageLoop();
    }
    return 0;
}

int CWinApp::ExitInstance()
{
    return m_exitCode;
}

bool CWinApp::OnIdle(int count)
{
    if (const CWnd* main = GetMainWnd(); main && count == 0)
        main->SendMessageToDescendants(WM_IDLEUPDATECMDUI);
    return false;
}

bool CWinApp::PreTranslateMessage(MSG& message)
{
    // The windows see the key first, so one that uses F1 itself keeps it from the general help
    // below.
    if (WalkPreTranslateTree(message))
        return true;
    if (IsHelpKey(message)) {
        OnHelp();
        return true;
    }

    // The accelerators of the main window also work in the windows that float beside it. A window that belongs to
    // another, as a viewer to its dialog, keeps its keys: there they would act on a window that the user has not
    // got in mind.
    CWnd* main = GetMainWnd();
    const CWnd* target = CWnd::FromHandle(message.hwnd);
    const CWnd* top = target ? target->GetTopLevelWindow() : nullptr;
    return main && top && top != main && top->GetWindow(GW_OWNER) == main && main->IsWindowEnabled() &&
           main->PreTranslateMessage(message);
}

CWnd* CWinApp::GetMainWnd() const
{
    // The object can outlive its window, so the handle must also still name one.
    return m_mainWnd && IsWindow(m_mainWnd->GetSafeHwnd()) ? m_mainWnd.Get() : nullptr;
}

void CWinApp::SetMainWnd(CWnd* window)
{
    m_mainWnd = window;
}

bool CWinApp::RunEmbedded()
{
    return TakeSwitch("Embedding");
}

bool CWinApp::RunAutomated()
{
    return TakeSwitch("Automation");
}

bool CWinApp::TakeSwitch(std::string_view name)
{
    // "-Embedding" and "/embedding" both match, a bare "Embedding" does not. The first match alone
    // is erased, so asking again for a switch given once answers false.
    const auto found = std::ranges::find_if(m_arguments, [name](std::string_view argument) {
        return (argument.starts_with('-') || argument.starts_with('/')) && EqualsNoCase(TrimLeft(argument, "-/"), name);
    });
    if (found == m_arguments.end())
        return false;
    m_arguments.erase(found);
    return true;
}

int CWinApp::GetProfileInt(std::string_view section, std::string_view key, int fallback) const
{
    return CProfile().GetInt(section, key, fallback);
}

std::string CWinApp::GetProfileString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return CProfile().GetString(section, key, fallback);
}

bool CWinApp::WriteProfileInt(std::string_view section, std::string_view key, int value) const
{
    return CProfile().WriteInt(section, key, value);
}

bool CWinApp::WriteProfileString(std::string_view section, std::string_view key, std::string_view value) const
{
    return CProfile().WriteString(section, key, value);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE leaves the decision to the window, which may stay open.
    if (const CWnd* main = GetMainWnd())
        main->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp()
{
    // A handler may destroy the window that it answers for. The reference then turns null and the
    // walk ends without the default help.
    WeakRef<CWnd> window = CWnd::GetFocus() ? CWnd::GetFocus() : GetMainWnd();
    while (window) {
        if (window->SendMessage(WM_COMMANDHELP) || !window)
            return;
        window = window->GetParent();
    }
    if (const CWnd* main = GetMainWnd())
        main->SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    else
        OnCmdMsg({.id = ID_DEFAULT_HELP});
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->GetMainWnd() : nullptr;
}
