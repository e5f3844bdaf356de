/*
 * Tests the client and server windows that join sessions to the transport, against raw socket
 * peers. A client call connects, waits for the server's version frame and only then counts as
 * connected; a server window greets each caller with that frame and creates a session for it.
 * Packets and hang-ups travel through the message queue to the session, which notes them as text
 * in the fixture's events. A test clock stands in for real time, so tests must advance it and let
 * messages run before timers have an effect.
 */
#include "libs/tptmgr/notices.h"
#include "net/client_net_wnd.h"
#include "net/flat.h"
#include "net/server_net_wnd.h"
#include "platform/core/clock.h"
#include "platform/system/profile.h"
#include "platform/window/message_loop.h"
#include "tests/support/hex.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback.h"
#include "tests/support/socket_peer.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <ctime>
#include <list>
#include <utility>

namespace {

constexpr char kVersionFrame[] = "09 00 00 00 7F 00 00 0B 01 EA";
// A message of 00 and one more byte is a control word and does not reach the session. A single 00
// is ordinary data.
constexpr char kHangupFrame[] = "06 00 00 00 00 01 EA";
constexpr char kNoSlotsFrame[] = "06 00 00 00 00 02 EA";
constexpr char kKeepAliveFrame[] = "06 00 00 00 00 03 EA";

/// Notes what reaches it as lines of text.
class CNotingSession : public CRemoteSession {
public:
    // Keeps a reference, so the list must outlive the session. The fixtures hold it in their base
    // class, which is destroyed after their own members.
    explicit CNotingSession(Texts& events) : m_events(events) {}

    int Receive(CFlat& packet) override
    {
        m_events.push_back(Hex(packet.GetUnread()));
        return 1;
    }

    void OnHangup(HangupReason reason) override { m_events.push_back(Format("hangup %d", reason)); }

private:
    Texts& m_events;
};

class NetWnd : public testing::Test {
protected:
    // Settling after the wanted number has come lets surplus events arrive too, so comparing the
    // result also proves that there were no more. Take(0) checks for silence.
    Texts Take(size_t count)
    {
        EXPECT_TRUE(PumpUntil([&] { return events.size() >= count; }));
        Settle();
        return std::exchange(events, {});
    }

    // Goes minute by minute and handles messages after each step, so timers that fall due act at
    // their own time and not all after one jump.
    void PassMinutes(int minutes)
    {
        for (; minutes > 0; --minutes) {
            clock->Advance(60'000);
            Settle();
        }
    }

    // Optional so that a test can drop it and run on real time.
    std::optional<CTestClock> clock{std::in_place};
    Texts events;
};

class ClientNetWnd : public NetWnd {
protected:
    ClientNetWnd() { EXPECT_TRUE(window.Register("", "QBServer", 1456, PROTOCOLTYPE::TcpIp)); }

    CallResult Call(CRemoteSession& caller)
    {
        return window.call(caller, server.GetAddress().c_str(), XCALLTYPE::Address);
    }

    // Greets with the right version by default; a test that wants a call to fail changes the
    // greeting first.
    CPeerListener server{kVersionFrame};
    CClientNetWnd window;
    CNotingSession session{events};
};

class ServerNetWnd : public NetWnd {
protected:
    ServerNetWnd() { EXPECT_TRUE(window.Register(address, "QBServer", 0, PROTOCOLTYPE::TcpIp)); }

    std::string address = UniqueLoopbackAddress();
    // Runs once for each caller to make its session. All of them note into the same list, so
    // events do not tell which caller they came from.
    CServerNetWnd window{[this] { return std::make_unique<CNotingSession>(events); }};
};

} // namespace

TEST_F(ClientNetWnd, CarriesPacketsFromCallToHangup)
{
    EXPECT_EQ(session.GetTransportType(), PROTOCOLTYPE::None);
    EXPECT_FALSE(session.Send(CFlat(), nullptr));
    ASSERT_EQ(Call(session), CallResult::Connected);
    EXPECT_EQ(session.GetTransportType(), PROTOCOLTYPE::TcpIp);
    EXPECT_NE(session.GetConnectionId(), 0);

    CSocketPeer& peer = server.GetPeer();
    EXPECT_TRUE(session.Send(FlatOf("7F 00 00"), nullptr));
    EXPECT_EQ(peer.ReadHex(8), "07 00 00 00 7F 00 00 EA");

    // An empty packet, a keep-alive and an are-you-alive between two that are data.
    peer.WriteHex(std::string("05 00 00 00 00 EA  04 00 00 00 EA") + kKeepAliveFrame +
                  "06 00 00 00 00 04 EA  06 00 00 00 7F 01 EA");
    // Of the five frames only two are data. The are-you-alive is answered with a keep-alive by the
    // window, without the session noticing.
    EXPECT_EQ(Take(2), (Texts{"00", "7F 01"}));
    EXPECT_EQ(peer.ReadHex(7), kKeepAliveFrame);

    session.Hangup();
    // The second hang-up must do nothing: one event is expected, not two.
    session.Hangup();
    EXPECT_TRUE(peer.SeesClose());
    EXPECT_EQ(Take(1), Texts{"hangup 0"});
    EXPECT_EQ(session.GetConnectionId(), 0);
}

TEST_F(ClientNetWnd, TheFarSideEndsASessionWithOneReason)
{
    const struct {
        const char* lastFrame;
        // A bare close gives 1, a hang-up word 0 and a no-slots word 3. The close that follows a
        // word must not add a second event, and the packet before it still arrives first.
        const char* event;
    } cases[] = {{"", "hangup 1"}, {kHangupFrame, "hangup 0"}, {kNoSlotsFrame, "hangup 3"}};
    size_t caller = 0;
    for (const auto& [lastFrame, event] : cases) {
        const CLogCapture log;
        ASSERT_EQ(Call(session), CallResult::Connected);
        CSocketPeer& peer = server.GetPeer(caller++);
        peer.WriteHex(std::string("05 00 00 00 2A EA") + lastFrame);
        peer.Close();
        EXPECT_EQ(Take(2), (Texts{"2A", event}));
        EXPECT_EQ(window.GetSessionCount(), 0u);
        // The comparison turns into 1 or 0: the log line appears once after a hang-up word and not
        // at all in the other cases.
        EXPECT_EQ(log.Count("[TCP/IP] hangup socket"), lastFrame == kHangupFrame);
    }
}

TEST_F(ClientNetWnd, TheNoticesOfOtherTransportsBecomeReasons)
{
    const struct {
        HANGUPTYPE type;
        Texts expected;
    } cases[] = {
        {HANGUPTYPE::hangupWatchdog, {"hangup -1"}},
        {HANGUPTYPE::hangupSndNoRsp, {"hangup 2"}},
        {HANGUPTYPE::hangupNoServerSlots, {"hangup 3"}},
        {HANGUPTYPE::hangupLocal, {}},
    };
    for (const auto& [type, expected] : cases) {
        ASSERT_EQ(Call(session), CallResult::Connected);
        const tagHangupRcvdParams record{type};
        // SendMessage returns after the notice has been handled, so a record on the stack is good
        // enough. The local type yields no event, yet the session is removed all the same.
        window.SendMessage(WMU_HANGUP_RECEIVED, session.GetConnectionId(), ToParam(&record));
        EXPECT_EQ(Take(0), expected);
        EXPECT_EQ(window.GetSessionCount(), 0u);
    }
}

TEST_F(ClientNetWnd, WaitsOutTheTimeoutForTheRightVersion)
{
    CProfile().WriteInt("Vantrell", "Timeout", 5);
    // Each idle wait moves the clock by 100 ms, so the five-second timeout passes without real
    // waiting and ends between 5000 and 5200 ms.
    clock->SetIdleStep(100);
    const struct {
        const char* greeting;
        CallResult result;
    } cases[] = {
        {"09 00 00 00 7F 00 00 0A 01 EA", CallResult::WrongVersion},
        {"", CallResult::NoAnswer},
        {"08 00 00 00 7F 00 00 0B 01", CallResult::NoAnswer},
    };
    size_t caller = 0;
    for (const auto& [greeting, result] : cases) {
        server.SetGreeting(greeting);
        const int64_t start = GetTickCount();
        EXPECT_EQ(Call(session), result) << greeting;
        EXPECT_NEAR(GetTickCount() - start, 5100, 100);
        EXPECT_TRUE(server.GetPeer(caller++).SeesClose());
    }

    // A packet before the version is dropped without reaching the session. The version is
    // recognised by its last two bytes, 0B 01, since FF FF FF in front of them is accepted.
    server.SetGreeting("05 00 00 00 2A EA  09 00 00 00 FF FF FF 0B 01 EA");
    EXPECT_EQ(Call(session), CallResult::Connected);
    EXPECT_EQ(Take(0), Texts{});
}

TEST_F(ClientNetWnd, AHangupDuringTheVersionWaitEndsOnlyTheCall)
{
    // The clock stands still, so only the hang-up can end these waits. A full server says so after its greeting.
    const struct {
        const char* word;
        CallResult result;
    } cases[] = {{kHangupFrame, CallResult::NoAnswer}, {kNoSlotsFrame, CallResult::ServerFull}};
    for (const auto& [word, result] : cases) {
        // The word has to end the call even if the right version came just before it; otherwise
        // the caller would hold a connected session that is already over.
        for (const char* before : {"", kVersionFrame}) {
            server.SetGreeting(std::string(before) + word);
            EXPECT_EQ(Call(session), result) << before << word;
        }
    }
    server.SetGreeting("");
    server.CloseAfterGreeting();
    EXPECT_EQ(Call(session), CallResult::NoAnswer);
    EXPECT_EQ(window.call(session, UniqueLoopbackAddress().c_str(), XCALLTYPE::Address), CallResult::NoAnswer);
    EXPECT_EQ(Take(0), Texts{});
    EXPECT_EQ(window.GetSessionCount(), 0u);
}

TEST_F(ClientNetWnd, SessionOrWindowMayGoDuringTheVersionWait)
{
    server.SetGreeting("");
    auto doomedSession = std::make_unique<CNotingSession>(events);
    // The posted call runs inside the message loop of the version wait, so the session is
    // destroyed while the window is still calling for it.
    PostCall(kNoWindow, [&] { doomedSession.reset(); });
    EXPECT_EQ(Call(*doomedSession), CallResult::NoAnswer);
    EXPECT_TRUE(server.GetPeer().SeesClose());

    window.Deregister();
    auto doomedWindow = std::make_unique<CClientNetWnd>();
    ASSERT_TRUE(doomedWindow->Register("", "QBServer", 1456, PROTOCOLTYPE::TcpIp));
    // Here the window itself goes while its own call is on the stack. The call must still return,
    // without touching its members.
    PostCall(kNoWindow, [&] { doomedWindow.reset(); });
    EXPECT_EQ(doomedWindow->call(session, server.GetAddress().c_str(), XCALLTYPE::Address), CallResult::NoAnswer);
}

TEST_F(ClientNetWnd, ACallFromInsideAPacketHandlerDoesNotStall)
{
    struct CCallingSession : CNotingSession {
        using CNotingSession::CNotingSession;
        // The comma runs the handler before the packet is noted, so the nested call finishes while
        // the outer packet is still being received.
        int Receive(CFlat& packet) override { return onPacket(), CNotingSession::Receive(packet); }
        std::function<void()> onPacket;
    } outer(events);
    outer.onPacket = [&] { EXPECT_EQ(Call(session), CallResult::Connected); };
    ASSERT_EQ(Call(outer), CallResult::Connected);
    server.GetPeer().WriteHex("05 00 00 00 2A EA");
    EXPECT_EQ(Take(1), Texts{"2A"});
}

TEST_F(ClientNetWnd, HoldsEightSessionsAndHangsThemUpWhenTheDesktopEnds)
{
    std::list<CNotingSession> sessions;
    // A list keeps its elements in place, which matters because the window refers to the earlier
    // sessions while more are added.
    while (sessions.size() < 8)
        ASSERT_EQ(Call(sessions.emplace_back(events)), CallResult::Connected);
    EXPECT_EQ(Call(session), CallResult::NoFreeSlot);
    EXPECT_FALSE(window.Register("", "QBServer", 1456, PROTOCOLTYPE::TcpIp));

    window.SendMessage(WM_ENDSESSION, true);
    EXPECT_EQ(Take(8), Texts(8, "hangup 0"));
    // The transport library is unloaded with the last registration.
    EXPECT_EQ(GetModuleHandle("tpttcp"), HMODULE::None);
}

TEST_F(ClientNetWnd, AbortDropsSessionsSilentlyAndWhatWasQueuedForThem)
{
    ASSERT_EQ(Call(session), CallResult::Connected);
    server.GetPeer().WriteHex("05 00 00 00 2A EA");
    MSG packet;
    // Stops as soon as a message for the window is queued, and leaves it there. Abort must then
    // discard that packet as well as the session.
    while (!PeekMessage(packet, window.GetSafeHwnd(), 0, 0, PM_NOREMOVE))
        DispatchOneMessage();

    window.AbortAll();
    EXPECT_TRUE(server.GetPeer().SeesClose());
    EXPECT_EQ(Take(0), Texts{});
    EXPECT_EQ(GetModuleHandle("tptres"), HMODULE::None);
}

TEST_F(ClientNetWnd, AFailedRegistrationCanBeTriedAgain)
{
    const CLogCapture log;
    CClientNetWnd other;
    EXPECT_FALSE(other.Register("", "VTServer", 0, PROTOCOLTYPE::AppleTalk));
    EXPECT_EQ(log.Count("Client Zarvo registration idx=1 failed!"), 1);
    // The index is 1 again because the failed attempt gave it back.
    EXPECT_TRUE(other.Register("", "QBServer", 1456, PROTOCOLTYPE::TcpIp));
    EXPECT_EQ(log.Count("Client Zarvo registration idx=1 OK"), 1);
}

TEST_F(ClientNetWnd, EverySessionSendsAKeepAliveEveryTwoMinutes)
{
    CClientNetWnd otherWindow;
    CNotingSession otherSession(events);
    ASSERT_TRUE(otherWindow.Register("", "QBServer", 1456, PROTOCOLTYPE::TcpIp));
    ASSERT_EQ(Call(session), CallResult::Connected);
    ASSERT_EQ(otherWindow.call(otherSession, server.GetAddress().c_str(), XCALLTYPE::Name), CallResult::Connected);

    for (int round = 0; round < 2; ++round) {
        // One minute and 59,999 ms pass in silence; the next millisecond brings the frame. The
        // second round shows that the interval starts afresh, and the second window that both keep
        // time.
        PassMinutes(1);
        clock->Advance(59'999);
        Settle();
        EXPECT_EQ(server.GetPeer(0).ReadWaitingHex(), "");
        clock->Advance(1);
        EXPECT_EQ(server.GetPeer(0).ReadHex(7), kKeepAliveFrame);
        EXPECT_EQ(server.GetPeer(1).ReadHex(7), kKeepAliveFrame);
    }
}

TEST_F(ClientNetWnd, WaitingForASilentPeerLeavesTheProcessorAlone)
{
    clock.reset();
    CProfile().WriteInt("Vantrell", "Timeout", 1);
    server.SetGreeting("");
    const std::clock_t start = std::clock();
    EXPECT_EQ(Call(session), CallResult::NoAnswer);
    // On POSIX, std::clock measures processor time, so a busy wait of one second would far exceed
    // this fifth.
    EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC / 5);
}

TEST_F(ServerNetWnd, GreetsCallersAndPurgesThoseSilentForFiveMinutes)
{
    CSocketPeer silent(address), alive(address);
    EXPECT_EQ(silent.ReadHex(10), kVersionFrame);
    EXPECT_EQ(alive.ReadHex(10), kVersionFrame);

    PassMinutes(4);
    const CLogCapture log;
    alive.WriteHex(kKeepAliveFrame);
    // The keep-alive must have been handled before the clock moves on. At minute six the silent
    // caller is past five minutes, while the other was heard from two minutes ago.
    ASSERT_TRUE(PumpUntil([&] { return log.Count("watchdogKeepAlive Rcvd") > 0; }));
    EXPECT_EQ(window.GetSessionCount(), 2u);

    PassMinutes(2);
    EXPECT_EQ(Take(1), Texts{"hangup 0"});
    EXPECT_TRUE(silent.SeesClose());

    // A client's first packet is no version.
    alive.WriteHex("09 00 00 00 7F 01 00 01 43 EA");
    EXPECT_EQ(Take(1), Texts{"7F 01 00 01 43"});
}

TEST_F(ServerNetWnd, TellsACallerTooManyAndHangsUp)
{
    std::list<CSocketPeer> callers;
    while (callers.size() < 350)
        ASSERT_EQ(callers.emplace_back(address).ReadHex(10), kVersionFrame);

    // The transport's table takes 351 connections, one more than there are sessions, which leaves
    // room to accept this caller, greet it and tell it why it is turned away.
    CSocketPeer refused(address);
    EXPECT_EQ(refused.ReadHex(10), kVersionFrame);
    EXPECT_EQ(refused.ReadHex(7), kNoSlotsFrame);
    EXPECT_TRUE(refused.SeesClose());
    EXPECT_EQ(window.GetSessionCount(), 350u);
    EXPECT_EQ(Take(0), Texts{});
}
