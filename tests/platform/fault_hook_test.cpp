/*
 * Runs fault_child once for each kind of fault and compares the lines it printed and the signal
 * that ended it, since a handled fault must not turn into an ordinary exit.
 */
#include "platform/core/text.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>

TEST(FaultHook, RunsTheRoutineOnceAndLetsTheSignalEndTheProgram)
{
    const struct {
        const char* fault;
        int signal;
        std::vector<std::string> sortedLines;
    } cases[] = {
        {"null", SIGSEGV, {"routine"}},
        {"arithmetic", SIGFPE, {"routine"}},
        {"recursion", SIGSEGV, {"report", "routine"}},
        {"nested", SIGSEGV, {"routine"}},
        {"breakpoint", SIGTRAP, {}},
        {"unregistered", SIGSEGV, {}},
    };
    for (const auto& [fault, signal, sortedLines] : cases) {
        // exec puts the child in the shell's place, so pclose reports the child's own signal and
        // not an exit code made by the shell.
        FILE* child = popen(Format("exec '%s/fault_child' %s", GetProgramDirectory(), fault).c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::vector<std::string> lines;
        for (char line[80]; std::fgets(line, sizeof line, child);)
            lines.emplace_back(Trim(line));
        const int status = pclose(child);

        std::ranges::sort(lines);
        EXPECT_EQ(lines, sortedLines) << fault;
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal) << fault;
    }
}
