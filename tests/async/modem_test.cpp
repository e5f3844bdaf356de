/*
 * Tests how modem strings are decoded, how modems are looked up in the database files, what the
 * trace writes, and how sessions fare with a scripted modem on port 1. The database and trace
 * tests write their own files and settings and read the outcome back. In the Modem fixture a test
 * sets the answers to commands, runs a session, and compares the commands sent, the statuses and
 * the port's speed.
 */
#include "async/link_trace.h"
#include "async/modem_database.h"
#include "platform/system/serial_port.h"
#include "tests/async/link_fixture.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <filesystem>

namespace {

// With this modem the port takes the speed that CONNECT reports; with the next it stays at 19200
// whatever CONNECT says.
constexpr std::string_view kFollowingModem = "2400 baud Hayes compatible";
constexpr std::string_view kLockedModem = "9600 baud Hayes compatible";

class Modem : public CLinkFixture {
protected:
    Modem()
    {
        m_modem.line.UseAsPort(1);
        m_modem.onData = [this](std::string_view frame) {
            // Only Call frames are answered, so a caller connects once its dialling succeeds, and
            // its later packets get no reply here.
            if (frame[2] == 'C')
                m_modem.line.Write(CAsyncPacket{PacketType::Accept}.Encode());
        };
    }

    CScriptedModem m_modem;
};

} // namespace

TEST(ModemStrings, DecodeTheirEscapes)
{
    // A bar becomes a carriage return unless a backquote precedes it. Codes are decimal, or
    // hexadecimal with an h: \027 and \1Bh are both 0x1B. A caret takes a letter in either case or
    // up to three digits, so ^0651 is "A" and then "1". What fits no form, such as <XYZ> or \1x,
    // stays as it is.
    const std::pair<const char*, std::string> cases[] = {
        {"|~ATS0=1|", "\r~ATS0=1\r"},
        {"<esc>[0m<XYZ><0Dh><13><CSI><>", "\x1B[0m<XYZ>\r\r\x9B<>"},
        {"\\027\\1Bh\\1x", "\x1B\x1B\\1x"},
        {"^G^g^!^27^0651", "\a\a^!\x1B"
                           "A1"},
        {"`|`", "|`"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(DecodeModemString(text), bytes) << text;
}

TEST(ModemDatabase, DescribesEveryModemThatItLists)
{
    const Texts modems = LoadModemList();
    EXPECT_EQ(std::ranges::count(modems, kLockedModem), 1);
    for (const std::string& name : modems) {
        CModemProfile modem;
        EXPECT_TRUE(modem.Load(name) && modem.maxSpeed <= 57600) << name;
    }
}

TEST(ModemDatabase, ReadsTheWholeRangeOfMaxSpeed)
{
    // The last of the database files, which no shipped modem needs, in a folder of the test's own.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"4294967295", UINT32_MAX},
        {"115200", 115200},
        {"0", std::nullopt},
        {"4294967296", std::nullopt},
    };
    // 0 counts as no speed, and 4294967296, one more than 32 bits hold, is refused, not wrapped to
    // 0.
    std::string database;
    for (const auto& [speed, read] : cases)
        database += Format("[Test modem %s]\r\nMaxSpeed=%s\r\nDialPrefix=ATDP\r\n", speed, speed);
    WriteTestFile("vtasync2.mdm", database);

    for (const auto& [speed, read] : cases) {
        CModemProfile modem;
        const bool found = modem.Load(Format("Test modem %s", speed), TestPath());
        EXPECT_EQ(found ? std::optional(modem.maxSpeed) : std::nullopt, read) << speed;
        // A failed load leaves the default prefix, though the section has its own.
        EXPECT_EQ(modem.dialPrefix, found ? "ATDP" : "ATDT") << speed;
    }
}

TEST(ModemDatabase, TakesTheFirstFileThatGivesTheModemASpeed)
{
    // Alpha's speed of 0 sends the search on to the second file. Beta has a speed in the second
    // and third, and the second wins.
    WriteTestFile("vtasyncc.mdm", "[Modems]\r\ngroup1=Alpha;Beta\r\n"
                                  "[Alpha]\r\nMaxSpeed=0\r\nDialPrefix=ATDC\r\n");
    WriteTestFile("vtasync1.mdm", "[Modems]\r\ngroup1=Gamma\r\n"
                                  "[Alpha]\r\nMaxSpeed=9600\r\nDialPrefix=ATD1\r\n"
                                  "[Beta]\r\nMaxSpeed=2400\r\nDialPrefix=ATD1\r\n");
    WriteTestFile("vtasync2.mdm", "[Modems]\r\ngroup1=Delta\r\ngroup3=Epsilon\r\n"
                                  "[Beta]\r\nMaxSpeed=1200\r\nDialPrefix=ATD2\r\n");

    // Epsilon is absent because the numbering of its groups breaks off at group2.
    EXPECT_EQ(LoadModemList(TestPath()), (Texts{"Alpha", "Beta", "Gamma", "Delta"}));
    for (const char* name : {"Alpha", "Beta"}) {
        CModemProfile modem;
        EXPECT_TRUE(modem.Load(name, TestPath())) << name;
        EXPECT_EQ(modem.dialPrefix, "ATD1") << name;
    }
    EXPECT_EQ(FindModemFile("Beta", TestPath()), TestPath("vtasync1.mdm"));
    // Delta is listed, but no file gives it a speed.
    EXPECT_EQ(FindModemFile("Delta", TestPath()), std::nullopt);
}

TEST(LinkTrace, WritesTheLevelsOfItsMask)
{
    CProfile().WriteString("Async", "LogFile", WriteTestFile("link.log", "old\r\n"));
    CProfile().WriteString("Async", "TruncLogFile", "0");
    // With this mask two of the four levels reach the file, one of them the error. 33 has no text
    // of its own.
    CProfile().WriteString("Async", "TraceMask", "8");
    CLinkTrace trace;
    for (const TraceLevel level : {TraceLevel::Error, TraceLevel::Warning, TraceLevel::Modem, TraceLevel::Detail})
        trace.Write(level, "%s", {ResultText(LinkResult{33})});
    EXPECT_EQ(FileContents(TestPath("link.log")),
              "old\r\nASYNC: ERROR: unknown result (33)\r\nASYNC: unknown result (33)\r\n");
}

TEST(LinkTrace, WritesToALogFileDeepInFolders)
{
    std::filesystem::path folder = TestPath();
    // Each round adds 36 characters, so the path passes 600 while every single name stays short
    // enough for the file system.
    while (folder.native().size() < 600)
        folder /= "modem-sessions-of-the-harbor-office";
    std::filesystem::create_directories(folder);
    const std::string log = folder / "link.log";
    CProfile().WriteString("Async", "LogFile", log);
    CLinkTrace().Write(TraceLevel::Error, "%s", {ResultText(LinkResult{33})});
    EXPECT_EQ(FileContents(log), "ASYNC: ERROR: unknown result (33)\r\n");
}

TEST_F(Modem, IsInitialisedDialsAndHangsUp)
{
    Set("ModemInitStr", "ATM0|");
    // 0 is the digit form of OK, which must do as well.
    m_modem.answers["ATZ"] = "0\r";
    CCaller caller(OnPort(1, kLockedModem));
    caller.Call();
    ASSERT_EQ(caller.AwaitOutcome(), "connected");
    EXPECT_EQ(m_modem.line.GetSpeed(), 19200);
    caller.Hangup();

    // +++ brings the modem back from data to commands, so that ATH can hang up.
    EXPECT_EQ(m_modem.commands, (Texts{"ATE0V1X4", "ATZ", "ATE0V1X4&C1&D2", "ATM0", "ATDT5550100", "+++ATH"}));
    EXPECT_EQ(caller.statuses, (Texts{"Initializing modem ...", "Dialing 5550100 ...",
                                      "Connected on port 1 at 9600 bps", "Session established"}));
}

TEST_F(Modem, EachAnswerToTheDialHasItsOutcome)
{
    Set("CallTimeout", "5000");
    // Garbage without an end of line runs into the timeout, OK and RING are passed over, and what
    // follows the digits is ignored. A bare CONNECT means 300. In the last case 28800 is no speed
    // that the port takes, so the following modem fails where the locked one, whose port stays as
    // it is, connects.
    const struct {
        std::string answer;
        std::string_view modem;
        const char* status;
        int portSpeed;
    } cases[] = {
        {"\r\nBUSY\r\n", kLockedModem, "Unable to establish session: Phone line busy", 19200},
        {"\r\nNO CARRIER\r\n", kLockedModem, "Unable to establish session: No answer", 19200},
        {"\r\nNO DIALTONE\r\n", kLockedModem, "Unable to establish session: No dial tone", 19200},
        {"\r\nERROR\r\n", kLockedModem, "Unable to establish session: Unexpected or improper modem response", 19200},
        {"", kLockedModem, "Unable to establish session: Timeout expired", 19200},
        {std::string(9000, '#'), kLockedModem, "Unable to establish session: Timeout expired", 19200},
        {"\r\nOK\r\nRING\r\nCONNECT 28800/ARQ\r\n", kLockedModem, "Connected on port 1 at 28800 bps", 19200},
        {std::string(120, '#') + "CONNECT\r\n", kFollowingModem, "Connected on port 1 at 300 bps", 300},
        {"\r\nCONNECT 28800\r\n", kFollowingModem, "Unable to establish session: Communications error", 2400},
    };
    for (const auto& [answer, modem, status, portSpeed] : cases) {
        m_modem.answers["ATD"] = answer;
        CCaller caller(OnPort(1, modem));
        const int64_t start = GetTickCount();
        caller.Call();
        const bool connected = caller.AwaitOutcome() == "connected";
        // A connected caller has "Session established" last, so the line with the speed is the one
        // before it.
        EXPECT_EQ(caller.statuses.end()[connected ? -2 : -1], status);
        EXPECT_EQ(m_modem.line.GetSpeed(), portSpeed) << status;
        EXPECT_LT(GetTickCount() - start, 15000) << status;
    }
}

TEST_F(Modem, ALostCarrierEndsTheLink)
{
    CCaller caller(OnPort(1));
    caller.Call();
    ASSERT_EQ(caller.AwaitOutcome(), "connected");
    m_modem.line.Close();
    const int64_t dropped = GetTickCount();
    EXPECT_EQ(caller.AwaitOutcome(), "hangup -1");
    EXPECT_EQ(caller.GetLastResult(), LinkResult::ConnectionLost);
    // The loss is reported after a second at the earliest, not at the first sign.
    EXPECT_GE(GetTickCount() - dropped, 1000);
}

TEST_F(Modem, AnswersACallAndRejectsAnotherVersion)
{
    CAnswerer answerer(OnPort(1));
    answerer.Listen();
    Pass(10000);
    // ATS0=1 has the modem pick up by itself at the first ring.
    EXPECT_EQ(m_modem.commands, (Texts{"ATZ", "ATE0V1X4", "ATS0=1"}));

    std::string answers;
    m_modem.line.onBytes = [&](std::string_view frame) { answers += frame[2]; };
    m_modem.line.Write("\r\nRING\r\n\r\nCONNECT 9600\r\n");
    // Version 3 is rejected without ending the wait for a call. The repeated 2 is accepted again,
    // since a caller repeats its Call when no answer reaches it.
    for (const uint16_t version : {3, 2, 2}) {
        Pass(2000);
        m_modem.line.Write(CAsyncPacket{PacketType::Call, version}.Encode());
    }
    Pass(2000);
    EXPECT_EQ(answers, "RAA");
    EXPECT_EQ(answerer.AwaitOutcome(), "connected");
    m_modem.line.Close();
}

TEST_F(Modem, ACallThatCannotStartSaysWhy)
{
    CPseudoTerminal taken;
    taken.UseAsPort(2);
    CSerialPort holder;
    // The port must be held before the cases run, or OnPort(2) would not find it in use.
    ASSERT_EQ(holder.Open("COM2", 1, 1), CSerialPort::OpenResult::Opened);
    CProfile().WriteString("Ports", "COM3", TestPath("missing"));

    const std::pair<CAsyncChannelParams, LinkResult> cases[] = {
        {{1, 9600, "", ""}, LinkResult::NoPhoneNumber},
        {{1, 28800, "", "1"}, LinkResult::BadConfiguration},
        {OnPort(1, "Unknown"), LinkResult::NoModemProfile},
        {OnPort(2), LinkResult::DeviceInUse},
        {OnPort(3), LinkResult::NoSuchDevice},
    };
    for (const auto& [params, result] : cases) {
        CCaller caller(params);
        caller.Call();
        EXPECT_EQ(caller.AwaitOutcome(), "failed");
        EXPECT_EQ(caller.GetLastResult(), result);
    }
    // Port 1 is named in three of the cases, yet each fails before a command goes out.
    EXPECT_EQ(m_modem.commands, Texts{});
}
