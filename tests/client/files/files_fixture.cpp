/*
 * Gives a test its own desktop, main frame, server and logged-in client, and takes them down
 * again. Documents are posted as another user through the server's control calls. In place of a
 * desktop program a shell script runs, which leaves its process number and its argument in the
 * file "ran" for WaitForProgram to read and remove.
 */
#include "tests/client/files/files_fixture.h"

#include "client/base/main_window.h"
#include "platform/core/text.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

LRESULT CTaskFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TASK_EXITED)
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    CFileCache::Get()->OnTaskExited(static_cast<TaskId>(wParam));
    return 0;
}

void CFilesFixture::SetUp()
{
    for (const char* directory : {"share", "work", "share/applications"})
        CreateDirectory(TestPath(directory));
    ASSERT_EQ(symlink("/usr/share/mime", TestPath("share/mime").c_str()), 0);
    // Keeps programs installed on the machine out of the lookup.
    for (const char* variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        setenv(variable, TestPath("share").c_str(), true);
    SetCurrentDirectory(TestPath("work"));

    ASSERT_TRUE(frame.LoadFrame(0) && statusBar.Create(frame));
    app.SetMainWnd(&frame);
    frame.MoveWindow(0, 0, 800, 600);
    frame.ShowWindow(SW_SHOWNORMAL);
    CServerFixture::SetUp();
}

void CFilesFixture::TearDown()
{
    // A box that the test did not take fails it here, before the logout can bring up others.
    EXPECT_EQ(boxes.Take(), Texts{});
    client.LogOut();
    Settle();
    frame.DestroyWindow();
    SetCurrentDirectory("/");
}

CFileDocument& CFilesFixture::PostDocument(const std::string& name, const std::string& contents)
{
    const ControlFields fields{
        {"user", "Ben Okafor"}, {"parent", kFolder}, {"kind", "document"}, {"title", name}, {"contents", contents}};
    const int64_t id = server.Run("post", fields).at(0).Number("id");
    client.LogIn(kUser);
    return client.Load<CFileDocument>(id);
}

ControlLine CFilesFixture::LastRevision(ControlValue document)
{
    return server.Run("children", {{"item", std::move(document)}}).back();
}

bool CFilesFixture::IsLockedOnServer(ControlValue document)
{
    server.Sync();
    return server.Item(std::move(document)).Number("lock-owner") != 0;
}

void CFilesFixture::FinishTransfers()
{
    // A closed session counts as finished, as it has no connection to ask.
    ASSERT_TRUE(PumpUntil([this] { return !client.GetVosk() || client.Connection().GetTransferCount() == 0; }));
    Settle();
}

Texts CFilesFixture::ListCache()
{
    return ListDirectory(fileCache.GetCacheDirectory() + Format("%x", server.GetServerId()));
}

void CFilesFixture::InstallProgram(const std::string& type, const std::string& script)
{
    // The result is written under another name and then renamed, so that WaitForProgram cannot
    // find the file half written.
    const std::string program =
        WriteTestFile("my editor", Format("#!/bin/sh\n%s\nprintf '%%s\\n%%s' $$ \"$1\" >'%s.new'\nmv '%s.new' '%s'\n",
                                          script, TestPath("ran"), TestPath("ran"), TestPath("ran")));
    chmod(program.c_str(), S_IRWXU);
    WriteTestFile("share/applications/editor.desktop", Format("[Desktop Entry]\nExec=\"%s\" %%f\n", program));
    // The first entry has no desktop file, so the lookup has to go on to the second.
    WriteTestFile("share/mimeapps.list", Format("[Default Applications]\n%s=gone.desktop;editor.desktop;\n", type));
}

std::string CFilesFixture::WaitForProgram()
{
    if (!PumpUntil([] { return GetFileStatus(TestPath("ran")).has_value(); }))
        return "no program has run";
    const Texts lines = Split(FileContents(TestPath("ran")), '\n');
    RemoveFile(TestPath("ran"));
    siginfo_t ended{};
    // WNOWAIT leaves the ended process to be collected by the client, which would otherwise miss
    // its end.
    waitid(P_PID, ParseInt(lines[0]), &ended, WEXITED | WNOWAIT);
    return lines[1];
}
