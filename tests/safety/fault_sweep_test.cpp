// Replays one working session with each reply of the server in turn cut, corrupted, withheld or followed by a dropped
// link. Each case runs in a process of its own, so that a crash, a leak or a hang is that case's alone.
//
// By default a sample of the cases is run, as many as fit a short stretch of time, in an order that the printed seed
// gives. VANTRELL_SWEEP=all runs them all, VANTRELL_SWEEP_SEED=<n> repeats an order, and VANTRELL_SWEEP_JOBS=<n> runs
// that many at once. A failed case prints the command that runs it alone.

#include "platform/core/diagnostics.h"
#include "platform/core/text.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "tests/client/app/running_app.h"
#include "tests/safety/session_script.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kCaseVariable[] = "VANTRELL_SWEEP_CASE";
constexpr char kRecordVariable[] = "VANTRELL_SWEEP_RECORD";
constexpr char kOneCaseTest[] = "SweepCase.OneCase";
/// The share of the sweep that an ordinary test run takes.
constexpr auto kSampleTime = std::chrono::seconds(45);
/// Longer than any of the program's own time-outs in a case.
constexpr auto kCaseLimit = std::chrono::seconds(150);
/// How long the program waits for a server in a case with a fault, so that a withheld reply is given up soon.
constexpr int kFaultTimeoutMs = 3000;

const char* const kActions[] = {"cut", "corrupt", "withhold", "drop-after"};

struct SweepCase {
    std::string action; ///< Empty for the recording run.
    int reply = 0;      ///< The how-manieth message from the server it strikes, from 0.
    int value = 0;      ///< The length that a cut leaves, or where a corruption starts.
    std::string hex;    ///< What a corruption writes.

    std::string Format() const
    {
        return action.empty() ? "record" : ::Format("%s %d %d %s", action, reply, value, hex);
    }

    static SweepCase Parse(const std::string& text)
    {
        SweepCase parsed;
        std::istringstream fields(text);
        fields >> parsed.action;
        if (parsed.action == "record")
            return {};
        fields >> parsed.reply >> parsed.value >> parsed.hex;
        return parsed;
    }
};

/// The file, relative to the test's own directory, and the folders where everything below them is the program's
/// or the script's own.
bool MayBeWritten(const std::filesystem::path& relative)
{
    static const char* const allowed[] = {
        "config/vantrell", "data/vantrell", "temp", "run", "files/upload", "files/fetched",
    };
    const std::string text = relative.generic_string();
    return std::ranges::any_of(allowed, [&](std::string_view folder) {
        return text == folder || (text.starts_with(folder) && text[folder.size()] == '/');
    });
}

void ExpectNothingWrittenElsewhere()
{
    const std::filesystem::path root = std::filesystem::path(TestPath()).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            continue;
        const std::filesystem::path relative = entry.path().lexically_relative(root);
        EXPECT_TRUE(MayBeWritten(relative)) << "written outside the program's directories: " << relative;
    }
}

/// The case that the variable names, in this process.
void RunCase(const SweepCase& sweepCase)
{
    CreateDirectory(TestPath("work"));
    SetCurrentDirectory(TestPath("work"));
    CTestServer server;
    CProfile().WriteString("Vantrell", "ConnectA", "tSweep,#" + server.GetAddress());
    if (!sweepCase.action.empty()) {
        ControlFields fault{{"action", sweepCase.action}, {"skip", sweepCase.reply}, {"value", sweepCase.value}};
        if (!sweepCase.hex.empty())
            fault["hex"] = sweepCase.hex;
        server.Run("fault", fault);
    }
    const bool started = RunApp([&](UiWindow frame) {
        if (!sweepCase.action.empty())
            SetTimeoutMs(kFaultTimeoutMs);
        CSessionScript(server, frame, !sweepCase.action.empty(), sweepCase.action == "corrupt").Run();
    });
    ASSERT_TRUE(started);
    ExpectNothingWrittenElsewhere();

    if (const char* record = std::getenv(kRecordVariable)) {
        std::ofstream lines(record);
        for (const ControlLine& row : server.Run("sent"))
            lines << row.Number("code") << ' ' << (row.Text("body").size() + 1) / 3 << '\n';
    }
}

/// A case running in a child process, whose output goes to a file.
class CCaseProcess {
public:
    CCaseProcess(const SweepCase& sweepCase, const std::string& logPath, const std::string& recordPath = {})
        : m_case(sweepCase), m_logPath(logPath), m_start(std::chrono::steady_clock::now())
    {
        const std::string program = GetProgramPath();
        const std::string filter = std::string("--gtest_filter=") + kOneCaseTest;
        const std::string spec = sweepCase.Format();
        m_processId = fork();
        if (m_processId < 0)
            throw std::runtime_error("cannot start a case");
        if (m_processId == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            setenv(kCaseVariable, spec.c_str(), true);
            if (!recordPath.empty())
                setenv(kRecordVariable, recordPath.c_str(), true);
            execl(program.c_str(), program.c_str(), filter.c_str(), nullptr);
            _exit(127);
        }
    }

    ~CCaseProcess()
    {
        if (!m_exitCode) {
            kill(m_processId, SIGKILL);
            waitpid(m_processId, nullptr, 0);
        }
    }

    /// Reaps it if it has ended; kills it when it has run too long.
    bool HasEnded()
    {
        int status = 0;
        if (!m_exitCode && waitpid(m_processId, &status, WNOHANG) == m_processId)
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (!m_exitCode && std::chrono::steady_clock::now() - m_start > kCaseLimit) {
            kill(m_processId, SIGKILL);
            waitpid(m_processId, nullptr, 0);
            m_exitCode = 128 + SIGKILL;
            m_hung = true;
        }
        return m_exitCode.has_value();
    }

    /// Empty when the case passed.
    std::string Finding() const
    {
        if (m_exitCode == 0)
            return {};
        std::string log = FileContents(m_logPath);
        constexpr size_t kTail = 6000;
        if (log.size() > kTail)
            log = "..." + log.substr(log.size() - kTail);
        return ::Format("case \"%s\" %s (exit %d). Alone: %s='%s' %s --gtest_filter=%s\n%s", m_case.Format(),
                        m_hung ? "hung" : "failed", *m_exitCode, kCaseVariable, m_case.Format(), GetProgramPath(),
                        kOneCaseTest, log);
    }

    const SweepCase& GetCase() const { return m_case; }

private:
    SweepCase m_case;
    std::string m_logPath;
    std::chrono::steady_clock::time_point m_start;
    int m_processId = -1;
    std::optional<int> m_exitCode;
    bool m_hung = false;
};

struct SentMessage {
    int code = 0;
    int length = 0;
};

std::vector<SentMessage> RecordSession()
{
    const std::string recordPath = TestPath("record");
    CCaseProcess recording({}, TestPath("record.log"), recordPath);
    while (!recording.HasEnded())
        poll(nullptr, 0, 20);
    const std::string finding = recording.Finding();
    if (!finding.empty())
        throw std::runtime_error("the session without faults fails: " + finding);

    std::vector<SentMessage> messages;
    std::ifstream lines(recordPath);
    SentMessage message;
    while (lines >> message.code >> message.length)
        messages.push_back(message);
    return messages;
}

std::vector<SweepCase> MakeCases(const std::vector<SentMessage>& messages, std::mt19937& random)
{
    std::vector<SweepCase> cases;
    for (int reply = 0; reply < static_cast<int>(messages.size()); ++reply) {
        const int length = messages[reply].length;
        for (const char* action : kActions) {
            SweepCase sweepCase{.action = action, .reply = reply};
            const bool damages = sweepCase.action == "cut" || sweepCase.action == "corrupt";
            if (damages && length == 0)
                continue;
            if (damages)
                sweepCase.value = std::uniform_int_distribution<int>(0, length - 1)(random);
            if (sweepCase.action == "corrupt") {
                const int count = std::uniform_int_distribution<int>(1, 4)(random);
                for (int i = 0; i < count; ++i)
                    sweepCase.hex += ::Format("%02X", std::uniform_int_distribution<int>(0, 255)(random));
            }
            cases.push_back(sweepCase);
        }
    }
    return cases;
}

int EnvironmentNumber(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

/// The one case of a child process that the sweep starts. It exists only there, as only there is its case named.
class CSweepCaseTest : public testing::Test {
    void TestBody() override { RunCase(SweepCase::Parse(std::getenv(kCaseVariable))); }
};

[[maybe_unused]] const bool g_isCaseProcess =
    std::getenv(kCaseVariable) && testing::RegisterTest("SweepCase", "OneCase", nullptr, nullptr, __FILE__, __LINE__,
                                                        []() -> testing::Test* { return new CSweepCaseTest; });

} // namespace

TEST(Sweep, NoFaultOfAReplyCrashesHangsLeaksOrLosesWork)
{
    const char* sweep = std::getenv("VANTRELL_SWEEP");
    const bool everything = sweep && std::string_view(sweep) == "all";
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("VANTRELL_SWEEP_SEED", std::random_device()()));
    const int jobs = std::max(1, EnvironmentNumber("VANTRELL_SWEEP_JOBS", 1));
    std::cout << "VANTRELL_SWEEP_SEED=" << seed << std::endl;

    const std::vector<SentMessage> messages = RecordSession();
    ASSERT_GT(messages.size(), 20u) << "the session is too short to be a session";
    std::mt19937 random(seed);
    std::vector<SweepCase> cases = MakeCases(messages, random);
    std::ranges::shuffle(cases, random);
    std::cout << messages.size() << " replies, " << cases.size() << " cases" << std::endl;

    const auto start = std::chrono::steady_clock::now();
    std::deque<std::unique_ptr<CCaseProcess>> running;
    size_t next = 0;
    int ran = 0;
    int failed = 0;
    while (next < cases.size() || !running.empty()) {
        const bool inTime = everything || std::chrono::steady_clock::now() - start < kSampleTime;
        while (next < cases.size() && inTime && static_cast<int>(running.size()) < jobs) {
            running.push_back(std::make_unique<CCaseProcess>(cases[next], TestPath(::Format("case%zu.log", next))));
            ++next;
        }
        if (!inTime)
            next = cases.size();
        for (auto process = running.begin(); process != running.end();) {
            if (!(*process)->HasEnded()) {
                ++process;
                continue;
            }
            ++ran;
            const std::string finding = (*process)->Finding();
            if (!finding.empty()) {
                ++failed;
                ADD_FAILURE() << finding;
            }
            process = running.erase(process);
        }
        poll(nullptr, 0, 20);
    }
    std::cout << ran << " of " << cases.size() << " cases run, " << failed << " failed" << std::endl;
    EXPECT_GT(ran, 0);
}
