/*
 * Runs a server and a client on two loopback stations, once for each transport, and sends texts of
 * critical sizes both ways. One user posts the replies and the server's store is checked; a second
 * user then logs in and fetches them back. The station setting is shared, so the server has to
 * start before it is switched to the client's address.
 */
#include "client/vosk/model/message.h"
#include "platform/core/text.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/station.h"

struct StationTransport {
    // Passed to the server as its transport and also used as the test's name suffix, so it must
    // keep to letters, digits and underscores.
    const char* name;
    PROTOCOLTYPE protocol;
};

using SessionBetweenStations = testing::TestWithParam<StationTransport>;

INSTANTIATE_TEST_SUITE_P(, SessionBetweenStations,
                         testing::Values(StationTransport{"spx", PROTOCOLTYPE::IpxSpx},
                                         StationTransport{"netbios", PROTOCOLTYPE::NetBios}),
                         [](const auto& row) { return row.param.name; });

TEST_P(SessionBetweenStations, LogsInBrowsesAndPosts)
{
    const std::string serverStation = UniqueLoopbackAddress();
    SetStation(serverStation);
    CTestServer server({"--transport", GetParam().name});
    SetStation(UniqueLoopbackAddress(), serverStation, 30);
    CFileCache fileCache;
    CStandInHost host;
    CTestClient client(server, GetParam().protocol);
    ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);

    // Around the sizes at which the transports cut a message: 512-byte packets in segments of 12, 8232-byte sends.
    CItem& lunch = client.Load("Lunch on Friday");
    // Twelve packets of 512 bytes make 6144, just above 6000. The sizes 8150 and 8250 lie on
    // either side of 8232, and 16400 is just under two sends, 16464.
    const size_t lengths[] = {1, 6000, 8150, 8250, 16400, 20000, 30000};
    for (const size_t length : lengths) {
        auto reply = std::make_unique<CMessage>();
        reply->SetSubject(Format("Reply of %d", static_cast<int>(length)));
        reply->SetText(std::string(length, 'x'));
        client.Vosk().AddItem(&lunch, std::move(reply), {}, {}, WaitMode::Wait);
        // Looked up by subject, which the length makes unique.
        const ControlLine stored = server.Item(Format("Reply of %d", static_cast<int>(length)));
        EXPECT_EQ(stored.Number("parent"), lunch.GetId());
        EXPECT_EQ(stored.Text("text").size(), length);
    }

    ASSERT_EQ(client.LogIn("Ben Okafor"), ServerError::None);
    for (const size_t length : lengths) {
        auto& reply = client.Load<CMessage>(Format("Reply of %d", static_cast<int>(length)));
        ASSERT_TRUE(client.Vosk().FetchItem(reply)) << length;
        // Compared inside EXPECT_TRUE, so a mismatch does not print up to 30000 characters.
        EXPECT_TRUE(reply.GetText() == std::string(length, 'x')) << length;
    }

    client.LogOut();
    // The server may notice the logout later, so its session list is polled until empty.
    EXPECT_TRUE(PumpUntil([&] { return server.Run("sessions").empty(); }));
}
