#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto kLongestEnd = std::chrono::seconds(10);

/// The status of the child, or none when it did not end in time and has been killed.
std::optional<int> WaitForEnd(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestEnd;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

} // namespace

TEST(AbortAllTransports, EndsTheConnectionsAndThenTheProgramWhileTheAllocatorIsHeld)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const int server = ends[0];
    const int connection = ends[1];
    const std::string program = JoinPath(GetProgramDirectory(), "crash_child");
    const std::string argument = std::to_string(connection);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fcntl(connection, F_SETFD, 0);
        execl(program.c_str(), program.c_str(), argument.c_str(), nullptr);
        _exit(127);
    }

    const std::optional<int> status = WaitForEnd(child);
    ASSERT_TRUE(status) << "the fault routine hangs";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;

    // This process still holds the program's end, so only the fault routine can have ended the connection.
    char byte = 0;
    EXPECT_EQ(recv(server, &byte, 1, MSG_DONTWAIT), 0);
    close(server);
    close(connection);
}
