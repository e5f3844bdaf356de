#include "client/connect/login.h"
#include "client/connect/transport_registry.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/user.h"
#include "platform/core/diagnostics.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/socket_peer.h"

namespace {

TEST(LoginName, QualifiersFillTheProfile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Smith,title=Manager,DEPT=Sales", "Smith||Manager||Sales|"},
        {"Jo Smith,x,co=Acme,location=Brno,rest", "Smith|Jo||Acme||Brno"},
        {"Jo Smith ,Junior", "Smith|Jo||||"},
        {"a=b", "a=b|||||"},
        {"Smith, title=Manager", "Invalid keyword used to qualify user name"},
    };
    CMessageBoxes boxes;
    for (const auto& [name, expected] : cases) {
        CUser user;
        const bool parsed = ParseLoginName(user, "pw", name);
        const UserProfile& is = user.GetProfile();
        EXPECT_EQ(parsed ? Format("%s|%s|%s|%s|%s|%s", user.GetName().GetLast(), user.GetName().GetFirst(), is.title,
                                  is.company, is.department, is.location)
                         : boxes.Take().at(0),
                  expected);
    }
}

class SessionFromString : public testing::Test {
protected:
    ~SessionFromString() override
    {
        DeleteAllVosks();
        DeleteTransportRegistry();
    }

    CVosk* Open(const char* name = "Ann Lee", const char* password = "secret")
    {
        return OpenSessionFromString("tTest,#" + server.GetAddress(), name, password);
    }

    bool HasSessions(size_t count)
    {
        return PumpUntil([&] { return server.Run("sessions").size() == count; });
    }

    CTestServer server;
    CFileCache fileCache;
    CStandInHost host;
    CMessageBoxes boxes;
};

TEST_F(SessionFromString, GivesAVoskUpToTheLimit)
{
    const char* const users[] = {"Ann Lee",      "Grace Holt",      "Ben Okafor", "Eva Novak",
                                 "Carla Mendez", "David Lindqvist", "Jan Novak",  "Priya Raman"};
    for (const char* user : users) {
        const CVosk* vosk = Open(user);
        ASSERT_TRUE(vosk) << user;
        EXPECT_TRUE(vosk->GetConnection().IsAutomation());
    }
    EXPECT_FALSE(Open("Marcus Webb"));
    EXPECT_TRUE(HasSessions(8));
}

TEST_F(SessionFromString, AFailureLeavesNothingOpen)
{
    EXPECT_FALSE(Open("Ann Lee", "wrong"));
    server.Fault("drop", Code::Login, {{"skip", 2}});
    EXPECT_FALSE(Open());
    server.Fault("withhold", Code::Login);
    SetTimeoutMs(100);
    EXPECT_FALSE(Open());
    SetTimeoutMs(kDefaultTimeoutSeconds * 1000);

    EXPECT_TRUE(HasSessions(0));
    EXPECT_TRUE(GetOpenVosks().empty());
}

TEST_F(SessionFromString, ACallThatFailsSaysWhy)
{
    // A server that is full greets the caller and then says so.
    const CPeerListener fullServer("09 00 00 00 7F 00 00 0B 01 EA 06 00 00 00 00 02 EA");
    const std::pair<std::string, Texts> cases[] = {
        {"tNobody,#" + UniqueLoopbackAddress(), {"The Vantrell server could not be reached.  Please try again later."}},
        {"tFull,#" + fullServer.GetAddress(), {"No more server connection slots available."}},
        {"nLab,FORUM,3", {"Zarvo20: NETBIOS not loaded", "An error occurred initializing the NETBIOS transport."}},
        {"kMac,Forum,Attic", {"An error occurred initializing the AppleTalk transport."}},
        {"aHome,1,9600,5550100,<No such modem", {}},
        {"lSkipped", {}},
    };
    for (const auto& [connection, messages] : cases) {
        EXPECT_FALSE(OpenSessionFromString(connection, "Ann Lee", "secret"));
        EXPECT_EQ(boxes.Take(), messages) << connection;
    }

    for (int time = 0; time < 2; ++time) {
        const CWhenShown notice("Vantrell", [](UiWindow dialog) {
            EXPECT_TRUE(dialog.Item("Help").Exists());
            dialog.Item("OK").Click();
        });
        EXPECT_FALSE(OpenSessionFromString("sLab,FORUM", "Ann Lee", "secret"));
    }
}

} // namespace
