/*
 * Holds a conversation with a child process, kills the child and checks that this end reports the
 * hangup and ends its jobs. Each test plays one role, client or server, and starts the far end in
 * the other, once per protocol. Events from this end collect in the fixture, while the child's are
 * read from its output.
 */
#include "net/client_net_wnd.h"
#include "net/server_net_wnd.h"
#include "tests/common/conversation.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback.h"
#include "tests/support/station.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class TwoProcesses : public testing::TestWithParam<PROTOCOLTYPE> {
protected:
    // Both ends ask the same questions, so the child's lines and the local events have to match
    // the same answers. They are read before the kill, after which four more events are due here.
    void ConverseAndKill(CChildProcess& farEnd)
    {
        const Texts answers{"job -1: 2", "job -2: 40", "job -3: 600"};
        for (const std::string& answer : answers)
            EXPECT_EQ(farEnd.ReadLine(), answer);
        EXPECT_EQ(Take(answers.size()), answers);

        farEnd.Kill();
        EXPECT_EQ(Take(4), (Texts{"hangup 1", "job -1 ended", "job -2 ended", "job -3 ended"}));
    }

    Texts Take(size_t count)
    {
        EXPECT_TRUE(PumpUntil([&] { return events.size() >= count; }));
        // Surplus events get a chance to arrive, so that they fail the caller's comparison and do
        // not spill into the next one.
        Settle();
        return std::exchange(events, {});
    }

    std::string address = UniqueLoopbackAddress();
    std::string protocol = Format("%d", GetParam());
    Texts events;
    CConversation::Report report = [this](const std::string& event) { events.push_back(event); };
};

} // namespace

// On NetBIOS the address serves as the name too.
INSTANTIATE_TEST_SUITE_P(, TwoProcesses, testing::Values(PROTOCOLTYPE::TcpIp, PROTOCOLTYPE::NetBios));

TEST_P(TwoProcesses, AClientOutlivesItsServer)
{
    SetStation(address);
    CChildProcess server("far_end", {"server", protocol, address});
    // The server prints this once it is registered; a call made earlier could find nobody
    // listening.
    ASSERT_EQ(server.ReadLine(), "listening");

    SetStation(UniqueLoopbackAddress(), address);
    CClientNetWnd window;
    CConversation session(report);
    ASSERT_TRUE(window.Register("", "QBServer", 0, GetParam()));
    ASSERT_EQ(window.call(session, address.c_str(), XCALLTYPE::Address), CallResult::Connected);
    session.Ask();
    ConverseAndKill(server);
}

TEST_P(TwoProcesses, AServerOutlivesItsClients)
{
    SetStation(address);
    CServerNetWnd window([this] { return std::make_unique<CConversation>(report); });
    ASSERT_TRUE(window.Register(address, "QBServer", 0, GetParam()));
    SetStation(UniqueLoopbackAddress(), address);
    // The second client shows that the window goes on serving after it has lost one. Its session
    // is a new one that counts its jobs from -1 again.
    for (int round = 0; round < 2; ++round) {
        CChildProcess client("far_end", {"client", protocol, address});
        ConverseAndKill(client);
        EXPECT_EQ(window.GetSessionCount(), 0u);
    }
}

TEST(TwoNetBiosStations, CannotHaveOneName)
{
    const std::string address = UniqueLoopbackAddress();
    SetStation(address);
    // The child holds FORUM at another address than the one used below, so the clash is about the
    // name.
    CChildProcess server("far_end", {"server", Format("%d", PROTOCOLTYPE::NetBios), "FORUM"});
    ASSERT_EQ(server.ReadLine(), "listening");

    SetStation(UniqueLoopbackAddress(), address);
    CMessageBoxes boxes;
    // The registration is refused, so no session is wanted and the factory may return null.
    CServerNetWnd window([] { return nullptr; });
    EXPECT_FALSE(window.Register("FORUM", "QBServer", 0, PROTOCOLTYPE::NetBios));
    EXPECT_EQ(boxes.Take(), Texts{"Zarvo22: NETBIOS add server name failed, rc=0x16"});
}
