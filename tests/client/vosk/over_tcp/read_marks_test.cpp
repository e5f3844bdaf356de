/*
 * Checks over TCP which list of read items a client goes by at login, its own file or the
 * server's. The two ordinals decide: if they are equal the file serves, if the server's is higher
 * its list is fetched, and if it is lower the client sends its own. The tests count the requests
 * received since the last "forget", so that command has to precede the login. The later tests take
 * the same path with items at the top of a day's number range and with a list too long to send.
 */
#include "client/vosk/model/message.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/protocol/add_request.h"
#include "platform/core/text.h"
#include "platform/system/file.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/log_capture.h"

namespace {

constexpr char kOrder[] = "Port Alder has ordered twelve gauges";
constexpr char kBuild[] = "Build 41 is on the server";
constexpr char kBen[] = "Ben Okafor";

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

    // Both sides must end on the same ordinal, one above the higher of the two they had: 1 and 1
    // give 2, 1 and 2 give 3, 1 and 0 give 2. A login therefore moves the ordinal, and a second
    // one in the same test has to expect a higher number.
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
    // kBuild is marked at the server only, so finding it read after the login proves that the
    // fetched list was used.
    server.Run("set-read", {{"item", kBuild}, {"user", kUser}});
    server.Run("account", {{"user", kUser}, {"ordinal", 2}});
    ExpectLogin(1, 0, 3);
    EXPECT_FALSE(client.Load(kBuild).IsNew());
}

TEST_F(ReadMarksOverTcp, AServerThatHasLostMarksGetsThemBack)
{
    // The mark is taken away as well as the ordinal, so only a list sent by the client can make
    // kOrder read at the server again. kBuild, which Ann has not read, must stay unread there.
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
    // One missing byte makes the whole file unusable: the list is fetched although the ordinals
    // are equal at 1. Logging out then writes a full file, so the second login, with 2 on both
    // sides, fetches nothing.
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

/// Items numbered as a server may number them, up to the last sequence that a day has.
class HighSequencesOverTcp : public CServerFixture {
protected:
    /// The server numbers later items from there on.
    void NumberFrom(int day, int sequence) { server.Run("numbering", {{"day", day}, {"sequence", sequence}}); }

    ItemId PostReply(ItemId parent)
    {
        auto reply = std::make_unique<CMessage>();
        reply->SetText("Seen.");
        // Cleared first, so that the id of an earlier item cannot pass for the new one if the
        // reply is not added.
        ClearLastAddedItemId();
        Vosk().AddItem(&client.Load(parent), std::move(reply), {}, {}, WaitMode::Wait);
        server.Sync();
        return GetLastAddedItemId();
    }

    /// What the server receives is counted from here.
    void LogInAgain()
    {
        server.Sync();
        client.LogOut();
        server.Run("forget");
        ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    }
};

TEST_F(HighSequencesOverTcp, EveryWayOfMarkingAnItemKeepsItsMarkForTheNextSession)
{
    NumberFrom(200, 524281);
    const ItemId subject = server.Post(kBen, "Lounge", "Late news", "Text");
    const ItemId readOne = server.Post(kBen, subject, "", "Read");
    const ItemId leftOne = server.Post(kBen, subject, "", "Left");
    NumberFrom(201, 524282);
    const ItemId dismissed = server.Post(kBen, "Lounge", "Dismissed", "Text");
    std::vector<ItemId> dismissedReplies;
    for (int i = 0; i < 3; ++i)
        dismissedReplies.push_back(server.Post(kBen, dismissed, "", "Dismissed reply"));
    // An id is the day times 2^19 plus the sequence, and 524287 is 2^19 - 1. One more would carry
    // into the day: 201 << 19 | 524287 is 105906175, and 105906176 is already sequence 0 of day
    // 202.
    EXPECT_EQ(dismissedReplies.back(), 201u << 19 | 524287);

    // Marks are made in three ways: on one item, on a whole tree, and by posting a reply of one's
    // own. leftOne is passed over, so a list that calls everything read would fail.
    MarkItemRead(Vosk(), client.Load(readOne));
    MarkTreeRead(Vosk(), client.Load(dismissed));
    NumberFrom(202, 524287);
    const ItemId own = PostReply(subject);
    ASSERT_EQ(own, 202u << 19 | 524287);
    EXPECT_EQ(server.Received(Code::MarkAllRead).size(), 1u);

    std::vector<ItemId> read = dismissedReplies;
    read.insert(read.end(), {readOne, own});
    const auto expectMarks = [&](const char* session) {
        for (const ItemId id : read)
            EXPECT_FALSE(client.Load(id).IsNew()) << session << " " << id;
        EXPECT_TRUE(client.Load(leftOne).IsNew()) << session;
    };
    expectMarks("this session");
    LogInAgain();
    EXPECT_EQ(server.Received(Code::GetReadList).size(), 0u);
    expectMarks("from the file");

    server.Run("account", {{"user", kUser}, {"ordinal", 10}});
    LogInAgain();
    EXPECT_EQ(server.Received(Code::GetReadList).size(), 1u);
    expectMarks("from the server");
}

TEST_F(HighSequencesOverTcp, ARowOfTheFirstVersionFromTheServerTakesNewMarks)
{
    NumberFrom(100, 0);
    const ItemId subject = server.Post(kBen, "Lounge", "Day 100", "Text");
    NumberFrom(100, 40);
    const ItemId inStoredWords = server.Post(kBen, subject, "", "40");
    NumberFrom(100, 70);
    const ItemId pastTheRow = server.Post(kBen, subject, "", "70");

    // Only day 100 has a row, of the first version and in mode 0: of its 64 items, 1 to 31 are unread.
    const char list[] = "02 04 04 65 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 "
                        "43 01 "
                        "02 02 01 20 00 00 00 00 00 00 FE FF FF FF 00 00 00 00 "
                        "02 02 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                        "02 02 01 02 00 00 00 00 00 00 02 00 00 00 00 00 00 00 "
                        "40 00 00 00";
    server.Run("account", {{"user", kUser}, {"ordinal", 10}, {"read-list", list}});
    LogInAgain();
    ASSERT_EQ(server.Received(Code::GetReadList).size(), 1u);
    // Sequence 0 comes before the unread range, 40 lies after it but within the row's 64 items,
    // and 70 is past the row, where an item counts as unread.
    EXPECT_FALSE(client.Load(subject).IsNew());
    EXPECT_FALSE(client.Load(inStoredWords).IsNew());
    EXPECT_TRUE(client.Load(pastTheRow).IsNew());

    MarkItemRead(Vosk(), client.Load(pastTheRow));
    LogInAgain();
    EXPECT_EQ(server.Received(Code::GetReadList).size(), 0u);
    for (const ItemId id : {subject, inStoredWords, pastTheRow})
        EXPECT_FALSE(client.Load(id).IsNew()) << id;
}

TEST_F(HighSequencesOverTcp, AReadListTooLongToSendStaysHereAndIsOfferedAgain)
{
    // Each day whose last item is read needs a row of some 4 KB, and eight of them more than a message holds.
    std::vector<ItemId> read;
    for (int day = 300; day < 308; ++day) {
        NumberFrom(day, 524287);
        read.push_back(server.Post(kBen, kOrder, "", "Late"));
    }
    for (const ItemId id : read)
        MarkItemRead(Vosk(), client.Load(id));
    client.LogOut();

    // The server has lost its list.
    for (const ItemId id : read)
        server.Run("set-read", {{"item", id}, {"user", kUser}, {"read", 0}});
    // Ordinal 0 puts the server behind, which otherwise makes the client send its list. The marks
    // are gone there too, so the items can be read only by the client's own list.
    server.Run("account", {{"user", kUser}, {"ordinal", 0}});
    server.Run("forget");
    const CLogCapture log;
    for (const int session : {1, 2}) {
        ASSERT_EQ(client.LogIn(kUser), ServerError::None);
        // The log is captured across both logins, so the count is 1 and then 2: the server is
        // still behind at the second login.
        EXPECT_EQ(log.Count("t-Not sending read list to server: 33"), session);
        EXPECT_EQ(server.Received(Code::PutReadList).size(), 0u);
        EXPECT_EQ(server.Received(Code::GetReadList).size(), 0u);
        for (const ItemId id : read)
            EXPECT_FALSE(client.Load(id).IsNew()) << session << " " << id;
        client.LogOut();
    }
}

} // namespace
