/*
 * Starts the desktop's program for a file and tells the main frame when that program ends. A path
 * goes to the lookup of an open command, then to a dialog if there is none, and the started
 * process is handed to one shared watcher that is made at the first launch. The watcher polls its
 * processes on a timer and posts each ended one's task number, which callers use to tie a cache
 * lock to the program's life.
 */
#include "client/files/launch.h"

#include "client/base/main_window.h"
#include "client/files/assoc_dlg.h"
#include "platform/core/string_table.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/system/file_handlers.h"
#include "platform/system/process.h"
#include "toolkit/misc/error_box.h"

#include <map>

namespace {

constexpr int kLaunchFailedText = 1100;

const CStringTable kStrings{{kLaunchFailedText, "An error occurred when trying to launch the application."}};

constexpr int64_t kPollIntervalMs = 100;

/// Posts the end of each of its programs to the main frame.
class CTaskWatcher {
public:
    TaskId Watch(std::unique_ptr<CProcess> process)
    {
        m_processes.emplace(++s_lastTask, std::move(process));
        m_timer.Start(kPollIntervalMs, [this] { Poll(); });
        return s_lastTask;
    }

private:
    void Poll()
    {
        // An ended process is dropped even when there is no main frame to tell, so its end is
        // posted at most once.
        std::erase_if(m_processes, [](const auto& entry) {
            const auto& [task, process] = entry;
            if (!process->WaitForExit())
                return false;
            if (const CWnd* const frame = GetMainFrame())
                frame->PostMessage(WM_TASK_EXITED, task);
            return true;
        });
        if (m_processes.empty())
            m_timer.Stop();
    }

    // Counted up before use, so the first task is one above kNoTask. Being static, it goes on
    // counting when a new watcher replaces one that was reset.
    static inline TaskId s_lastTask = CFileCache::kNoTask;

    std::map<TaskId, std::unique_ptr<CProcess>> m_processes;
    CTimer m_timer;
};

std::unique_ptr<CTaskWatcher> g_watcher;

} // namespace

TaskId ShellOpenFile(const std::string& path, const std::string& name)
{
    std::vector<std::string> command = FindOpenCommand(path);
    if (command.empty()) {
        CAssocDlg dialog(GetMainFrame(), path, name);
        if (dialog.DoModal() != IDOK)
            return CFileCache::kNoTask;
        command = dialog.GetCommand();
    }

    // The dialog may also give an empty command, which counts as a failed start and shows the same
    // error.
    std::unique_ptr<CProcess> process = command.empty() ? nullptr : CProcess::Start(command);
    if (!process) {
        ShowErrorBoxID(kLaunchFailedText);
        return CFileCache::kNoTask;
    }
    if (!g_watcher)
        g_watcher = std::make_unique<CTaskWatcher>();
    return g_watcher->Watch(std::move(process));
}

void LaunchAndWatchFile(const std::string& path, const std::string& name)
{
    if (const TaskId task = ShellOpenFile(path, name); task != CFileCache::kNoTask)
        CFileCache::Get()->LockFile(path, task);
}

void StopWatchingTasks()
{
    g_watcher.reset();
}
