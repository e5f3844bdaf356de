#pragma once

#include <optional>
#include <string>
#include <vector>

/// A program that a test has started, with its standard input and output as lines. It is killed when this is
/// destroyed, or when the test's process dies. The waits pump messages and give up after a generous time.
class CChildProcess {
public:
    /// A bare name is a program beside the test's own.
    explicit CChildProcess(const std::string& program, const std::vector<std::string>& arguments = {});
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    /// Without its line break. None when the output has ended or nothing came.
    std::optional<std::string> ReadLine();
    void WriteLine(const std::string& line);

    /// The exit code, or 128 and the number of the signal that ended it. None while it is still running.
    std::optional<int> WaitForExit();

    /// Gives the program no chance to say goodbye, and returns once it is gone.
    void Kill();

    int GetProcessId() const { return m_processId; }

private:
    bool Reap(int options);

    int m_processId;
    int m_channel;
    std::string m_output;
    std::optional<int> m_exitCode;
};
