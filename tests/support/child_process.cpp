/*
 * Starts a program with one end of a socket pair as its standard input and output and talks to it
 * in lines over the other end. ReadLine and WaitForExit poll within PumpUntil, and Reap alone
 * collects the exit status, which it keeps.
 */
#include "tests/support/child_process.h"

#include "platform/system/paths.h"
#include "tests/support/ui_driver.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCouldNotStart = 127;
constexpr int kSignalBase = 128;

} // namespace

CChildProcess::CChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string path =
        program.find('/') == std::string::npos ? JoinPath(GetProgramDirectory(), program) : program;
    std::vector<const char*> argv{path.c_str()};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps both ends from leaking into other children; the copies that dup2 makes
    // stay open across execv.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 || (m_processId = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "starting " + path);
    if (m_processId == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        // _exit leaves out the exit handlers and stream buffers copied from the test.
        _exit(kCouldNotStart);
    }
    // With this copy open, recv would never report the end of the output.
    close(ends[1]);
    m_channel = ends[0];
}

CChildProcess::~CChildProcess()
{
    Kill();
    close(m_channel);
}

std::optional<std::string> CChildProcess::ReadLine()
{
    const auto hasLine = [&] { return m_output.find('\n') != std::string::npos; };
    const auto hasLineOrEnded = [&] {
        char bytes[4096];
        const ssize_t count = recv(m_channel, bytes, sizeof bytes, MSG_DONTWAIT);
        if (count > 0)
            m_output.append(bytes, count);
        // Zero means that the output has ended. When nothing has come yet, count is -1 and the
        // wait goes on.
        return count == 0 || hasLine();
    };
    if (!PumpUntil(hasLineOrEnded) || !hasLine())
        return std::nullopt;
    const std::string line = m_output.substr(0, m_output.find('\n'));
    m_output.erase(0, line.size() + 1);
    return line;
}

void CChildProcess::WriteLine(const std::string& line)
{
    const std::string bytes = line + '\n';
    send(m_channel, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::optional<int> CChildProcess::WaitForExit()
{
    return PumpUntil([&] { return Reap(WNOHANG); }) ? m_exitCode : std::nullopt;
}

void CChildProcess::Kill()
{
    if (!m_exitCode)
        kill(m_processId, SIGKILL);
    Reap(0);
}

bool CChildProcess::Reap(int options)
{
    int status = 0;
    // A collected process is not waited for again, as its number may be reused. SIGKILL is 9 and
    // gives 137.
    if (!m_exitCode && waitpid(m_processId, &status, options) == m_processId)
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalBase + WTERMSIG(status);
    return m_exitCode.has_value();
}
