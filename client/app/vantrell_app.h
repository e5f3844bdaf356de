#pragma once

#include "client/base/base_app.h"

#include <memory>

class CAutomationServer;
class CFileCache;
class CFileServices;
class CMainFrame;
class CUpgradeAgent;

/// Starts and ends the program, and has the commands that need no window. Owns the main frame and the file cache.
class CVantrellApp : public CBaseApp {
public:
    CVantrellApp();
    ~CVantrellApp() override;

    /// Unless another program has started this one, it returns only when the first login is over.
    bool InitInstance() override;
    int ExitInstance() override;
    bool OnIdle(int count) override;

    /// A status line goes to the status bar.
    void WriteLog(LogKind kind, std::string_view line) override;

protected:
    /// False when other programs have no way to reach this one.
    virtual bool StartAutomation();

private:
    bool FreeLeftoverTransports();
    void LoadSharedResources();
    bool CreateMainFrame();
    void CreateFileCache();
    void ReconnectLastServer();
    void RecordInstallation();

    std::unique_ptr<CFileCache> m_fileCache;
    std::unique_ptr<CFileServices> m_fileServices;
    std::unique_ptr<CUpgradeAgent> m_upgradeAgent;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CAutomationServer> m_automation;
};
