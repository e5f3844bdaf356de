#include "client/vosk/model/message.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/station.h"

struct StationTransport {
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

    CItem& lunch = client.Load("Lunch on Friday");
    const std::string text(20000, 'x');
    auto reply = std::make_unique<CMessage>();
    reply->SetSubject("Count me in");
    reply->SetText(text);
    client.Vosk().AddItem(&lunch, std::move(reply), {}, {}, WaitMode::Wait);
    const ControlLine stored = server.Item("Count me in");
    EXPECT_EQ(stored.Number("parent"), lunch.GetId());
    EXPECT_TRUE(stored.Text("text") == text);

    client.LogOut();
    EXPECT_TRUE(PumpUntil([&] { return server.Run("sessions").empty(); }));
}
