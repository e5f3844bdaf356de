#pragma once

#include "platform/window/command_target.h"
#include "platform/window/message_loop.h"

#include <string>
#include <vector>

class CWnd;

/// The application object, of which there is at most one at a time. It is last on the route of every command, and
/// from its construction on it does the idle work and pre-translation of every loop.
///
/// It handles ID_APP_EXIT, ID_HELP and ID_FILE_PRINT_SETUP.
class CWinApp : public CCmdTarget, private CLoopClient {
public:
    CWinApp();
    ~CWinApp() override;

    /// InitInstance, Run if that succeeded, and ExitInstance. Returns the exit code.
    int Main(int argc, const char* const* argv);

    virtual bool InitInstance();
    /// Pumps until the main window has been destroyed.
    virtual int Run();
    /// Returns the exit code.
    virtual int ExitInstance();
    /// The first pass updates the control bars. True asks for more idle time.
    bool OnIdle(int count) override;
    bool PreTranslateMessage(MSG& message) override;

    CWnd* GetMainWnd() const;
    void SetMainWnd(CWnd* window);

    /// Whether the command line has the switch "Embedding" or "Automation". A switch that is found is removed.
    bool RunEmbedded();
    bool RunAutomated();

    // The program's profile.
    int GetProfileInt(std::string_view section, std::string_view key, int fallback) const;
    std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) const;
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) const;

private:
    bool TakeSwitch(std::string_view name);
    void OnAppExit();
    /// Sends WM_COMMANDHELP from the focus outwards, and ID_DEFAULT_HELP when nobody answers.
    void OnHelp();

    std::vector<std::string> m_arguments;
    WeakRef<CWnd> m_mainWnd;
    int m_exitCode = 0;
};

/// Both are null while there is none.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
