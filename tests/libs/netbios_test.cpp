/*
 * Runs two or more registrants in one process over the NetBIOS transport and compares the notices
 * their windows collect with expected lines of text. A test registers the server "FORUM" and a
 * client, joins them with `Connect`, then sends, hangs up or breaks the session and drains both
 * ends with `Take`. The fixture sets the station before a registrant is made, since names and
 * sessions depend on it.
 */
#include "libs/tptmgr/registrants.h"
#include "platform/network/netbios.h"
#include "tests/libs/registrant.h"
#include "tests/support/loopback.h"
#include "tests/support/station.h"

namespace {

constexpr auto kNetBios = PROTOCOLTYPE::NetBios;

class NetBiosTransport : public testing::Test {
protected:
    NetBiosTransport() { SetStation(address); }

    /// Both ends get the connection as `lastConnection`.
    static void Connect(CRegistrant& client, CRegistrant& server)
    {
        // The caller learns its connection from the return value, the server from the call notice
        // that `Take` pumps. A failed assertion leaves this helper alone, so a caller that must
        // stop wraps it in `ASSERT_NO_FATAL_FAILURE`.
        client.lastConnection = client.Call("FORUM");
        ASSERT_NE(client.lastConnection, 0);
        ASSERT_EQ(server.Take(1), Texts{"call " + NameOf(client)});
    }

    static std::string NameOf(const CRegistrant& registrant)
    {
        return reinterpret_cast<const char*>(TptGetSrcAddr(registrant.index));
    }

    std::string address = UniqueLoopbackAddress();
};

} // namespace

TEST_F(NetBiosTransport, MessagesArriveWholeAndAheadOfTheHangup)
{
    CRegistrant server(kNetBios, APPTYPE::Server, "FORUM");
    CRegistrant client(kNetBios);
    Connect(client, server);
    const HCONNECTION connection = client.lastConnection;

    Texts expected;
    char bracket[] = "last";
    for (const size_t length : {1, 507, 508, 8227, 8228, 20000, 32762}) {
        std::vector<uint8_t> message(length);
        for (size_t i = 0; i < length; ++i)
            message[i] = static_cast<uint8_t>(i % 251);
        // Just the longest message carries a bracket, and a null one gives no notice, so the
        // client's list below holds a single "sent last".
        EXPECT_EQ(client.Send(connection, message, length == 32762 ? bracket : nullptr), 1);
        expected.push_back("[" + Hex(message) + "]");
    }
    // One byte over the longest message is refused. It adds nothing to `expected`, so the
    // comparison below also shows that no part of it arrived.
    EXPECT_EQ(client.Send(connection, std::vector<uint8_t>(32763)), 0);
    TptHangup(client.index, connection);
    EXPECT_EQ(client.Send(connection, {1}), 0);

    expected.push_back("hangup 3");
    EXPECT_TRUE(server.Take(expected.size()) == expected);
    EXPECT_EQ(client.Take(2), (Texts{"sent last", "hangup 3"}));
}

TEST_F(NetBiosTransport, EndedSessionsLeaveTheRequestTable)
{
    CRegistrant server(kNetBios, APPTYPE::Server, "FORUM");
    CRegistrant client(kNetBios);
    EXPECT_EQ(client.Call("NOBODY"), 0);
    for (int round = 0; round < 9; ++round) {
        ASSERT_NO_FATAL_FAILURE(Connect(client, server));
        // The called side hangs up here, yet both ends get the notice. Taking both leaves the
        // lists empty for the call of the next round.
        TptHangup(server.index, server.lastConnection);
        EXPECT_EQ(client.Take(1), Texts{"hangup 3"});
        EXPECT_EQ(server.Take(1), Texts{"hangup 3"});
    }
}

TEST_F(NetBiosTransport, TheSecondAdapterWorksAfterTheFirstHasDeregistered)
{
    // Held in an optional so that it can deregister in mid-test while the others stay. The 1 given
    // to `second` picks the other adapter, which shows in its name as 0201 in place of 0200.
    std::optional<CRegistrant> first(std::in_place, kNetBios);
    CRegistrant server(kNetBios, APPTYPE::Server, "FORUM");
    CRegistrant second(kNetBios, APPTYPE::Client, "", 1);
    EXPECT_TRUE(NameOf(*first).starts_with("VTc_02007F"));
    EXPECT_TRUE(NameOf(second).starts_with("VTc_02017F"));
    EXPECT_EQ(NameOf(server), "FORUM           ");
    first.reset();

    Connect(second, server);
    server.Send(server.lastConnection, {7});
    EXPECT_EQ(second.Take(1), Texts{"[07]"});
}

TEST_F(NetBiosTransport, AFaultEndsTheSessionsAtOnce)
{
    CRegistrant server(kNetBios, APPTYPE::Server, "FORUM");
    CRegistrant client(kNetBios);
    Connect(client, server);
    DropPeerConnectionsInAChild();
    EXPECT_EQ(server.Take(1), Texts{"hangup 3"});
    EXPECT_EQ(client.Take(1), Texts{"hangup 3"});
}

TEST_F(NetBiosTransport, ALengthBelowFourDropsTheSession)
{
    CRegistrant server(kNetBios, APPTYPE::Server, "FORUM");
    CRegistrant client(kNetBios);
    Connect(client, server);
    // The length is little-endian and counts its own four bytes, so 3 is impossible. The frame
    // goes out through a raw command because `Send` would write a matching length.
    uint8_t frame[] = {3, 0, 0, 0, 0xEA};
    tagNCB send{.byCommand = NcbCommand::Send,
                .byLocalSession = static_cast<uint8_t>(client.lastConnection),
                .lpNcbData = frame,
                .wDataLength = sizeof frame};
    NetBiosCall(send);
    EXPECT_EQ(server.Take(1), Texts{"hangup 3"});
    EXPECT_EQ(client.Take(1), Texts{"hangup 3"});
}

TEST_F(NetBiosTransport, ADatagramReachesTheGroup)
{
    CRegistrant client(kNetBios);
    tagNCB group{.byCommand = NcbCommand::AddGroupName};
    std::string_view("VTNET           ").copy(group.cLocalName.data(), 16);
    NetBiosCall(group);
    char text[8] = {};
    tagNCB receive{.byCommand = NcbCommand::ReceiveDatagram,
                   .byNameNumber = group.byNameNumber,
                   .lpNcbData = text,
                   .wDataLength = sizeof text};
    // The receive stays pending until a datagram comes, so `receive` and `text` must outlive the
    // pump below. The zeroed buffer ends the five bytes of "hello".
    NetBiosCall(receive);

    EXPECT_EQ(TptSendDatagram(client.index, "VTNET", std::string(513, 'x').data(), 513), 0);
    EXPECT_EQ(TptSendDatagram(client.index, "VTNET", "hello", 5), 1);
    EXPECT_TRUE(PumpUntil([&] { return receive.byCompletionCode == NcbCode::Success; }));
    EXPECT_STREQ(text, "hello");
    group.byCommand = NcbCommand::DeleteName;
    NetBiosCall(group);
}
