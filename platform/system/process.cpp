/*
 * Starts other programs without a shell and collects their exit status by polling. Start spawns
 * the child, WaitForExit polls it and keeps its exit code, and the destructor puts the id of a
 * child that still runs on a list that the next Start goes through.
 */
#include "platform/system/process.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPollIntervalMs = 10;
constexpr int kHandOverMs = 2000;

/// Programs that outlived their objects. Each has to be waited for once it has ended.
std::vector<pid_t>& GetUnwatched()
{
    // Never destroyed, so a CProcess that goes away while the program itself is ending can still
    // add its id.
    static std::vector<pid_t>& ids = *new std::vector<pid_t>;
    return ids;
}

} // namespace

std::unique_ptr<CProcess> CProcess::Start(const std::vector<std::string>& arguments)
{
    // waitpid gives 0 only while the child still runs. An id that has just been collected, or that
    // cannot be waited for, leaves the list.
    std::erase_if(GetUnwatched(), [](pid_t id) { return waitpid(id, nullptr, WNOHANG) != 0; });

    std::vector<char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // A signal that is ignored here would stay ignored there.
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t id = 0;
    const int error = posix_spawnp(&id, pointers.front(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return std::unique_ptr<CProcess>(error == 0 ? new CProcess(id) : nullptr);
}

CProcess::~CProcess()
{
    if (!WaitForExit())
        GetUnwatched().push_back(m_id);
}

std::optional<int> CProcess::WaitForExit(int milliseconds)
{
    // A known exit code ends the loop before waitpid, because the system may give a collected id
    // to another process. With 2000 ms there are up to 200 pauses of 10 ms and a last check at 0;
    // with 0 ms there is a single check.
    for (int left = milliseconds; !m_exitCode; left -= kPollIntervalMs) {
        int status = 0;
        if (waitpid(m_id, &status, WNOHANG) != 0)
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        else if (left <= 0)
            break;
        else
            poll(nullptr, 0, kPollIntervalMs);
    }
    return m_exitCode;
}

bool HandToDesktop(const std::vector<std::string>& arguments)
{
    const std::unique_ptr<CProcess> helper = CProcess::Start(arguments);
    return helper && helper->WaitForExit(kHandOverMs).value_or(0) == 0;
}
