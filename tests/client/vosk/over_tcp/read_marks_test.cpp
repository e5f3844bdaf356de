#include "client/vosk/model/read_state.h"
#include "platform/core/text.h"
#include "platform/system/file.h"
#include "tests/server/fixture/server_fixture.h"

namespace {

constexpr char kOrder[] = "Port Alder has ordered twelve gauges";
constexpr char kBuild[] = "Build 41 is on the server";

/// Ann has read one of two new subjects, and has logged out. Both ordinals are 1.
class ReadMarksOverTcp : public CServerFixture {
protected:
    void SetUp() override
    {
        CServerFixture::SetUp();
        ASSERT_TRUE(client.Load(kOrder).IsNew());
        MarkItemRead(Vosk(), client.Load(kOrder));
        client.LogOut();
        ASSERT_FALSE(server.IsUnread(kOrder, kUser));
        ASSERT_EQ(GetServersOrdinal(), 1);
        server.Run("forget");
    }

    int64_t GetServersOrdinal() { return server.Run("account", {{"user", kUser}}).at(0).Number("ordinal"); }

    void ExpectLogin(size_t listsFetched, size_t listsSent, int64_t ordinal)
    {
        ASSERT_EQ(client.LogIn(kUser), ServerError::None);
        EXPECT_EQ(server.Received(Code::GetReadList).size(), listsFetched);
        EXPECT_EQ(server.Received(Code::PutReadList).size(), listsSent);
        EXPECT_EQ(client.Connection().GetReadList().GetOrdinal(), ordinal);
        EXPECT_EQ(GetServersOrdinal(), ordinal);
        EXPECT_FALSE(client.Load(kOrder).IsNew());
    }
};

TEST_F(ReadMarksOverTcp, WithEqualOrdinalsTheFileServes)
{
    ExpectLogin(0, 0, 2);
    EXPECT_TRUE(client.Load(kBuild).IsNew());
}

TEST_F(ReadMarksOverTcp, AfterASessionElsewhereTheServersListServes)
{
    server.Run("set-read", {{"item", kBuild}, {"user", kUser}});
    server.Run("account", {{"user", kUser}, {"ordinal", 2}});
    ExpectLogin(1, 0, 3);
    EXPECT_FALSE(client.Load(kBuild).IsNew());
}

TEST_F(ReadMarksOverTcp, AServerThatHasLostMarksGetsThemBack)
{
    server.Run("set-read", {{"item", kOrder}, {"user", kUser}, {"read", 0}});
    server.Run("account", {{"user", kUser}, {"ordinal", 0}});
    ExpectLogin(0, 1, 2);
    EXPECT_FALSE(server.IsUnread(kOrder, kUser));
    EXPECT_TRUE(server.IsUnread(kBuild, kUser));
}

TEST_F(ReadMarksOverTcp, ACutFileIsWholeAgainAfterOneSession)
{
    const std::string path = fileCache.GetCacheDirectory() + Format("%x.vt", server.GetServerId());
    const std::string whole = FileContents(path);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(WriteWholeFile(path, whole.substr(0, whole.size() - 1)), FileError::None);

    ExpectLogin(1, 0, 2);
    client.LogOut();
    server.Run("forget");
    ExpectLogin(0, 0, 3);
}

TEST_F(ReadMarksOverTcp, AnotherUserOfTheSameMachineKeepsOtherMarks)
{
    ASSERT_EQ(client.LogIn("Eva Novak"), ServerError::None);
    EXPECT_TRUE(client.Load(kOrder).IsNew());
    server.Run("forget");
    ExpectLogin(0, 0, 2);
}

} // namespace
