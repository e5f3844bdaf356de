#pragma once

#include "client/files/file_services.h"
#include "client/vosk/model/file_items.h"
#include "platform/frames/app.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/frames/status_bar.h"
#include "tests/server/fixture/server_fixture.h"

/// Passes the ends of programs on, as the main frame does.
class CTaskFrame : public CMDIFrameWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

/// Ann Lee, logged in, with a bare main frame and a desktop that has no programs.
class CFilesFixture : public CServerFixture {
public:
    static constexpr char kFolder[] = "Specifications";

    void SetUp() override;
    void TearDown() override;

    /// By another user, into the folder. Logs in again to see it.
    CFileDocument& PostDocument(const std::string& name, const std::string& contents);
    /// What the server holds as the document's newest revision.
    ControlLine LastRevision(ControlValue document);
    bool IsLockedOnServer(ControlValue document);
    /// Waits for the transfers, and for what they have set off.
    void FinishTransfers();
    /// Of the server's directory in the cache.
    Texts ListCache();

    /// Makes a shell script the desktop's program for that type. It has the file in "$1".
    void InstallProgram(const std::string& type, const std::string& script = {});
    /// Blocks until that program has run and ended, and gives the file that it had.
    std::string WaitForProgram();

    CWinApp app;
    CTaskFrame frame;
    CStatusBar statusBar;
    CFileServices services;
    CMessageBoxes boxes;
};
