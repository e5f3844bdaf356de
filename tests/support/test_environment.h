#pragma once

#include <string>
#include <string_view>

// Every test runs without a display or a session bus, in UTC and the C locale, with a home of its own, and fails
// on any assertion that it did not expect.

/// A path in the running test's own directory, which is empty at its start and removed after it.
std::string TestPath(std::string_view name = {});

/// Writes a file at TestPath(name) and returns that path.
std::string WriteTestFile(std::string_view name, std::string_view contents);

/// Empty when the file cannot be read.
std::string FileContents(const std::string& path);

/// Bytes of a file to be sent, no two chunks of which are alike.
std::string MakeContents(size_t length);

/// Fails the test unless exactly `count` assertions are raised while it lives.
class CExpectAssertions {
public:
    static constexpr int kAnyNumber = -1;

    explicit CExpectAssertions(int count = 1);
    ~CExpectAssertions();
    CExpectAssertions(const CExpectAssertions&) = delete;
    CExpectAssertions& operator=(const CExpectAssertions&) = delete;

private:
    int m_expected;
};

/// While it lives, a write that would make any file longer than `bytes` fails as on a full disk.
class CFullDisk {
public:
    explicit CFullDisk(size_t bytes);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;
};

/// Called once by main.
void InstallTestEnvironment();
