/*
 * Checks the administration requests of the client against a test server, down to the bytes that
 * go each way. The main test walks through a table in which each row makes one call, and compares
 * the request, the reply and the result put into words. Its rows share one server and build on
 * each other, so their order is part of the test. The other tests cover the proof of a password,
 * which errors are shown, and answers that break off.
 */
#include "client/admin/admin_requests.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/hex.h"

namespace {

class AdminRequests : public CServerFixture {
public:
    void SetUp() override { ASSERT_EQ(client.LogIn(kAdministrator), ServerError::None); }

    // The body of the newest administration reply, in hex. There has to be one, as back() needs an
    // element.
    std::string LastReply() { return server.Run("sent", {{"code", Code::Administration}}).back().Text("body"); }

    static CServerInfo MakeServer()
    {
        CServerInfo hub;
        hub.name = "hub";
        hub.type = ServerType::Tcp;
        hub.numericAddress = true;
        hub.address = "1.2";
        // Each schedule has another word set to another number, so a mix-up of priorities or words
        // would show in the bytes. In the block each takes three little-endian 32-bit words and a
        // zero byte: {0, 2, 0} is 00 00 00 00 02 00 00 00 00 00 00 00 00.
        hub.GetSchedule(ReplicationPriority::Low) = {1, 0, 0};
        hub.GetSchedule(ReplicationPriority::Medium) = {0, 2, 0};
        hub.GetSchedule(ReplicationPriority::High) = {0, 0, 3};
        return hub;
    }

    /// What follows the name in the block of MakeServer.
    const std::string details = " 02 00 01 00 03 31 2E 32"
                                " 01 00 00 00 00 00 00 00 00 00 00 00 00"
                                " 00 00 00 00 02 00 00 00 00 00 00 00 00"
                                " 00 00 00 00 00 00 00 00 03 00 00 00 00";
};

// Refused and Unanswered both come out as "failed"; tests that need to tell them apart compare the
// result itself.
std::string Describe(AdminResult result)
{
    return result == AdminResult::Done ? "done" : "failed";
}

std::string Describe(const ReplicaRights& rights)
{
    // One digit for each right, so "010" is a replica that may forward and nothing else.
    return Format("%d%d%d", rights.readOnly, rights.mayForward, rights.includeSubsections);
}

std::string Describe(const CSubscriptionInfo& info)
{
    return Format("%s:%s %s %d", info.serverName, info.sectionName, Describe(info.rights),
                  static_cast<int>(info.state));
}

template <class Entry>
std::string Describe(const std::optional<std::vector<Entry>>& entries)
{
    // An empty list gives an empty text, as in the last row of the table, whereas value() throws
    // if there was no list, which fails the test.
    std::string text;
    for (const Entry& entry : entries.value())
        text += Format("%u=%s", entry.id, entry.name);
    return text;
}

TEST_F(AdminRequests, EveryOperationHasItsBytes)
{
    // The server numbers these from 0x65 on.
    server.Run("add-server", {{"name", "A"}});
    // The order counts: A becomes 0x65, section S 0x66, group G 0x67 and the subscription 0x68,
    // and the bytes in the table spell these numbers out. Anything added in between shifts them.
    server.Run("offer", {{"server", "A"}, {"section", "S"}});
    server.Run("offer", {{"server", "A"}, {"group", "G"}});
    server.Run("add-subscription", {{"item", 3}, {"server", "B"}, {"section", "T"}});
    // The administrator's number is the server's to give, so it is looked up and spliced into the
    // expected bytes of Subscribe.
    const std::string user = Hex(CFlat().WriteU32(server.IdOf(kAdministrator)));
    CVosk& vosk = Vosk();
    CServerInfo changed = MakeServer();
    changed.id = 0x65;
    const CSubscription accepted{{"", "", {false, true, false}, SubscriptionState::Accepted}, 0x68};
    const SubscribeRequest replica{3, "N", 0x65, 0x66, true, -1, ReplicationPriority::Medium};
    // The schedules are compared here because the text that is returned leaves them out.
    const auto getServer = [&] {
        const CServerInfo got = GetServer(vosk, changed).value();
        EXPECT_EQ(got.schedules, changed.schedules);
        return Format("%u %d %d %s", got.id, static_cast<int>(got.type), got.numericAddress, got.address);
    };
    const auto getSettings = [&] {
        const CPublishSettings got = GetPublishSettings(vosk, 3).value();
        return Format("%s %d", Describe(got.rights), static_cast<int>(got.permit));
    };
    const auto listSubscriptions = [&] {
        const CSubscription got = ListSubscriptions(vosk, 3).value().at(0);
        return Format("%u %s", got.id, Describe(got));
    };

    // Numbers are little-endian, names have their length in front, and FF FF FF FF ends a list: 65
    // 00 00 00 01 41 FF FF FF FF is server 101, named A. Later rows see what earlier ones did: the
    // update renames A to hub, GetSubscription finds a source only after Subscribe, and the last
    // list is empty because the server has been deleted.
    const struct {
        std::function<std::string()> call;
        std::string request, reply, result;
    } cases[] = {
        {[&] { return Describe(ListServers(vosk)); }, "65", "65 00 00 00 01 41 FF FF FF FF", "101=A"},
        {[&] { return Describe(UpdateServer(vosk, changed)); }, "68 00 65 00 00 00 03 68 75 62" + details, "00",
         "done"},
        {getServer, "66 65 00 00 00", "03 68 75 62" + details, "101 2 1 1.2"},
        {[&] { return Describe(ListRemoteSections(vosk, 0x65)); }, "6A 65 00 00 00", "66 00 00 00 01 53 FF FF FF FF",
         "102=S"},
        {[&] {
             // An empty passkey, here and in Subscribe, means a single request, without the 7E
             // that comes first in the test of AddServer.
             return Describe(SetPublishSettings(vosk, 3, {{true, false, false}, PermitMode::Always}, ""));
         },
         "6D 00 03 00 00 00 01 00 00 02", "00", "done"},
        {getSettings, "6C 03 00 00 00", "01 00 00 02", "100 2"},
        {[&] { return Describe(GetSubscription(vosk, 3).value()); }, "70 03 00 00 00", "02", ": 000 0"},
        {[&] { return Describe(Subscribe(vosk, replica, "")); },
         "6E 00 03 00 00 00 65 00 00 00 66 00 00 00 " + user + " 01 FF FF FF FF 01 01 4E", "00", "done"},
        {[&] { return Describe(GetSubscription(vosk, 3).value()); }, "70 03 00 00 00",
         "00 03 68 75 62 01 53 00 00 01 00 00", "hub:S 001 0"},
        {[&] { return Describe(SetSubscription(vosk, accepted)); }, "75 68 00 00 00 00 01 00 01 00", "00", "done"},
        {listSubscriptions, "71 03 00 00 00", "03 00 00 00 01 42 01 54 00 01 00 68 00 00 00 01 00 FF FF FF FF",
         "104 B:T 010 1"},
        {[&] { return Describe(ListServerGroups(vosk, 0x65)); }, "7A 65 00 00 00", "67 00 00 00 01 47 FF FF FF FF",
         "103=G"},
        {[&] { return Describe(PublishGroup(vosk, 0x65, 2)); }, "7B 65 00 00 00 02 00 00 00", "00", "done"},
        {[&] { return Describe(GetGroupServers(vosk, 2)); }, "79 02 00 00 00",
         "00 00 00 00 00 00 65 00 00 00 03 68 75 62 FF FF FF FF", "101=hub"},
        {[&] { return Describe(ObtainGroup(vosk, 0x65, 0x67, 2)); }, "7C 65 00 00 00 67 00 00 00 02 00 00 00", "00",
         "done"},
        {[&] { return Describe(UnpublishGroup(vosk, 0x65, 2)); }, "7D 65 00 00 00 02 00 00 00", "00", "done"},
        {[&] { return Describe(DeleteServer(vosk, 0x65)); }, "69 65 00 00 00", "00", "done"},
        {[&] { return Describe(ListServers(vosk)); }, "65", "FF FF FF FF", ""},
    };
    for (const auto& [call, request, reply, result] : cases) {
        // Clears the record, so that the comparison also fails if a call sends more than its one
        // request.
        server.Run("forget");
        EXPECT_EQ(call(), result) << request;
        EXPECT_EQ(server.Received(Code::Administration), Texts{request});
        EXPECT_EQ(LastReply(), reply) << request;
    }
}

TEST_F(AdminRequests, AddServerProvesThePasswordAndMasksThePasskey)
{
    CMessageBoxes boxes;
    CServerInfo hub = MakeServer();
    hub.passkey = "key1";
    // Known bytes in place of the server's challenge make the proof below a constant. They also
    // make the server refuse it, as it checks against its own.
    server.Fault("corrupt", Code::Administration, {{"value", 0}, {"hex", "01 02 03 04 05 06 07 08"}});

    // That is not the challenge which the server gave.
    EXPECT_EQ(AddServer(Vosk(), hub), AdminResult::Refused);
    EXPECT_EQ(boxes.Take(), Texts{"Error creating server replication information"});
    const int64_t job = server.Run("received", {{"code", Code::Administration}}).at(0).Number("job");
    // The low byte of the job's number between two FF bytes: job 0x123 would give FF 23 FF.
    const std::string challengeJob = Format("FF %02X FF", static_cast<int>(job & 0xFF));
    // Taken through FromHex and Hex to get the spacing and capitals in which the server reports
    // bytes. The name in the request below is in capitals, 48 55 42, although hub was given in
    // small letters.
    const std::string proof = Hex(FromHex("f44561a9e5dea6cf034f877254ab52eb 81d94111be321aec2b19ce924109be1d"));
    EXPECT_EQ(server.Received(Code::Administration),
              (Texts{"7E " + challengeJob, "67 " + challengeJob + " 03 48 55 42" + details + " " + proof}));

    // The same call with the server's real challenge succeeds, and the number in the reply ends up
    // in hub.id.
    EXPECT_EQ(AddServer(Vosk(), hub), AdminResult::Done);
    EXPECT_EQ(LastReply(), "65 00 00 00");
    EXPECT_EQ(hub.id, 0x65U);
}

TEST_F(AdminRequests, SubscribeReportsOnlyStatusOne)
{
    CMessageBoxes boxes;
    // Both statuses are refusals to the caller, but the two calls together bring up just one box.
    for (const uint8_t status : {2, 1}) {
        server.Refuse(Code::Administration, status);
        EXPECT_EQ(Subscribe(Vosk(), {}, ""), AdminResult::Refused);
    }
    EXPECT_EQ(boxes.Take(), Texts{"Error requesting a subscription"});
}

TEST_F(AdminRequests, ACutAnswerGivesNothing)
{
    server.Run("add-server", {{"name", "A"}});
    server.Fault("cut", Code::Administration, {{"value", -1}});
    // A broken list gives no value at all, which callers can tell from a list without servers.
    EXPECT_FALSE(ListServers(Vosk()));

    server.Run("forget");
    server.Fault("cut", Code::Administration, {{"value", -1}});
    EXPECT_EQ(SetPublishSettings(Vosk(), 3, {}, "key1"), AdminResult::Unanswered);
    // The operation ends at the first broken answer, without a further request.
    EXPECT_EQ(server.Received(Code::Administration).size(), 1U);
}

} // namespace
