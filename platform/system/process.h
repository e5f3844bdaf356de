#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Another program that this one has started. Destroying the object leaves it running.
class CProcess {
public:
    /// The first argument names the program, which is looked for on the PATH. No shell takes part, and the program
    /// inherits nothing but standard output and error. Null when it cannot be started.
    static std::unique_ptr<CProcess> Start(const std::vector<std::string>& arguments);

    ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    /// Blocks, without pumping, until the program has ended or the real time is up; nothing while it still runs.
    /// A program that a signal ended has the exit code -1.
    std::optional<int> WaitForExit(int milliseconds = 0);

private:
    explicit CProcess(int id) : m_id(id) {}

    int m_id;
    std::optional<int> m_exitCode;
};

/// Runs one of the desktop's helpers, such as xdg-open, and tells whether it has taken the job. Some of them end at
/// once and others stay as long as the program that they chose, so one that has not failed after a moment counts too.
bool HandToDesktop(const std::vector<std::string>& arguments);
