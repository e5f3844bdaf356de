/*
 * Isolates each test from the machine and from other tests. A listener makes a fresh directory
 * tree before every test, points the environment at it, installs the failing assertion handler,
 * and removes the tree afterwards. The path helpers work inside that tree, so they need a running
 * test. Two scoped guards change process-wide state, the assertion handler and the file size
 * limit, and put it back when they end.
 */
#include "tests/support/test_environment.h"

#include "platform/core/diagnostics.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>

namespace {

std::string g_testDirectory;
int g_assertions = 0;

void FailTest(const char* path, int line)
{
    ADD_FAILURE_AT(path, line) << "unexpected assertion";
}

void CountAssertion(const char*, int)
{
    ++g_assertions;
}

void SetPrivateDirectory(const char* variable, std::string_view name)
{
    const std::string path = JoinPath(g_testDirectory, name);
    std::filesystem::create_directory(path);
    // The XDG specification wants the runtime directory to be accessible to its owner alone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    setenv(variable, path.c_str(), true);
}

void SetFileSizeLimit(rlim_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. The hard one stays, so a process without privileges can raise
    // the soft one again; RLIM_INFINITY thus comes out as the hard limit.
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

class CIsolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        g_testDirectory = JoinPath(m_temporaryRoot, "vantrell-test-XXXXXX");
        // mkdtemp replaces the X's in place, so the string then holds the real name that TestPath
        // and the calls below build on.
        if (!mkdtemp(g_testDirectory.data()))
            std::abort();
        std::filesystem::create_directory(TestPath());
        SetPrivateDirectory("HOME", "home");
        SetPrivateDirectory("XDG_CONFIG_HOME", "config");
        SetPrivateDirectory("XDG_DATA_HOME", "data");
        SetPrivateDirectory("XDG_RUNTIME_DIR", "run");
        SetPrivateDirectory("TEMP", "temp");
        setenv("TZ", "UTC", true);
        setenv("LC_ALL", "C.UTF-8", true);
        SetAssertHandler(FailTest);
        SetTimeoutMs(kDefaultTimeoutSeconds * 1000);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ignored;
        // Leaves the directory before deleting it, in case the test had moved into it. Errors are
        // dropped, so cleanup cannot throw.
        std::filesystem::current_path(m_startDirectory, ignored);
        std::filesystem::remove_all(g_testDirectory, ignored);
    }

    const std::string m_temporaryRoot = GetSystemTempDirectory();
    const std::filesystem::path m_startDirectory = std::filesystem::current_path();
};

} // namespace

std::string TestPath(std::string_view name)
{
    const std::string directory = JoinPath(g_testDirectory, "files");
    return name.empty() ? directory : JoinPath(directory, name);
}

std::string WriteTestFile(std::string_view name, std::string_view contents)
{
    const std::string path = TestPath(name);
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string FileContents(const std::string& path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

std::string MakeContents(size_t length)
{
    std::string contents(length, 0);
    uint32_t state = 1;
    for (char& byte : contents) {
        // A linear congruential step modulo 2^32 with a fixed seed, so equal lengths give equal
        // bytes. The top byte is used because the low bits repeat after short periods. The first
        // state is 1015568748, which gives the byte 60.
        state = state * 1664525 + 1013904223;
        byte = static_cast<char>(state >> 24);
    }
    return contents;
}

CExpectAssertions::CExpectAssertions(int count) : m_expected(count)
{
    // The count and the handler are shared by the whole process, so an inner guard would restart
    // the count of an outer one.
    g_assertions = 0;
    SetAssertHandler(CountAssertion);
}

CExpectAssertions::~CExpectAssertions()
{
    SetAssertHandler(FailTest);
    if (m_expected != kAnyNumber) {
        EXPECT_EQ(g_assertions, m_expected) << "assertions raised";
    }
}

CFullDisk::CFullDisk(size_t bytes)
{
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    SetFileSizeLimit(bytes);
}

CFullDisk::~CFullDisk()
{
    SetFileSizeLimit(RLIM_INFINITY);
}

void InstallTestEnvironment()
{
    // Fontconfig would otherwise build its cache anew in every test's home.
    setenv("XDG_CACHE_HOME", JoinPath(GetDirectoryOf(GetProgramDirectory()), "test-cache").c_str(), true);
    setenv("QT_QPA_PLATFORM", "offscreen", true);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", true);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The listener list takes ownership of the object.
    testing::UnitTest::GetInstance()->listeners().Append(new CIsolation);
}
