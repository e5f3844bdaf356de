#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/user.h"
#include "platform/core/clock.h"
#include "tests/support/log_capture.h"
#include "toolkit/security/password.h"

namespace {

class Login : public CLoginFixture {
protected:
    /// Leaves the login waiting for its sections.
    void GetAccepted(uint32_t serverOrdinal = 1, CFlat readList = ReadListReply())
    {
        StartLogin();
        session->AnswerNext(RequestType::GetReadList, {readList});
        session->Reply(-1, {ChallengeReply()});
        session->TakeSent();
        session->Reply(-1, {AcceptanceReply(serverOrdinal), OwnUserReply()});
    }

    /// Gives the types of the requests that settled the read list.
    std::string LogInAgain(uint32_t serverOrdinal, CFlat readList = ReadListReply())
    {
        GetAccepted(serverOrdinal, readList);
        session->Reply(-1, DefaultSections());
        std::string types;
        for (const std::string& request : session->TakeSent())
            types += request.substr(0, request.starts_with("42") ? 14 : 2);
        return types;
    }

    bool IsUnread(ItemId id) const { return connection->GetReadList().IsUnread(id); }
};

} // namespace

TEST_F(Login, AnswersTheChallengeAndKeepsOnlyTheKey)
{
    StartLogin();
    EXPECT_EQ(Hex(session->GetPackets().at(0)), "7F 01 00 04 43 FF FF FF");

    session->Reply(-1, {ChallengeReply()});
    EXPECT_EQ(session->TakeSent().at(1), "FF FF FF 01 35 00 00 00 00 00 "
                                         "0C 00 14 00 05 53 6D 69 74 68 03 41 6E 6E 00 00 00 00 00 00 00 00 00 00 "
                                         "AF 12 F2 04 96 A9 58 0E AF 1A 31 FC 7E 87 E0 D0");
    EXPECT_EQ(connection->GetSessionKey(), HashOfDigest(HashPassword("secret")));
}

TEST_F(Login, BringsTheUserThePersonalSectionAndTheRootLevel)
{
    LogIn({SectionReply({0x3C51, 3}), SectionReply({0x5491, 10}, "Ann"), SectionReply({0x1011, 30})});

    EXPECT_EQ(Tree(&Root()), "3(4(...) ...) 30(31)");
    EXPECT_EQ(Tree(connection->GetPersonalSection()), "10(11(...))");
    EXPECT_EQ(connection->GetPersonalSection()->GetName(), "Personal");
    EXPECT_EQ(connection->GetPersonalSection()->GetIconIndex(), 54);
    EXPECT_EQ(connection->GetOwnUser()->GetName().GetLast(), "Smith");
    EXPECT_EQ(connection->GetOwnUser()->GetDiscussionCount(), 2);
    EXPECT_EQ(connection->GetServerId(), kServerId);
    EXPECT_EQ(connection->GetHighestId(), 30u);
    EXPECT_FALSE(vosk->IsBusy());
}

TEST_F(Login, ARootSectionThatNamesAParentIsStillTheRoot)
{
    // Only a damaged record does so; the root level has no parent to look for.
    LogIn({SectionReply({0x1011, 3, 77}), SectionReply({0x5491, 10}, "Ann")});
    EXPECT_EQ(Tree(&Root()), "3(4)");
}

TEST_F(Login, CountsBeyondTheirRangeInTheAcceptanceRaiseNoAssertion)
{
    LogOut();
    StartLogin();
    session->OnRequest(RequestType::GetReadList, [](CFlat&) { return Messages{ReadListReply()}; });
    session->Reply(-1, {ChallengeReply()});
    CFlat acceptance = FlatOf("00  FF FF  00 00 01 00");
    acceptance.WriteTime(GetClockTime()).WriteU32(kServerId).WriteU32(1).WriteU32(kOwnUserId);
    Messages replies{acceptance, OwnUserReply()};
    for (const CFlat& section : DefaultSections())
        replies.push_back(section);
    session->Reply(-1, replies);
    ASSERT_TRUE(PumpUntil([&] { return loginResult.has_value(); }));
    EXPECT_TRUE(vosk);
}

TEST_F(Login, AReadListKeyOfNoneIsRefusedAsACutAcceptanceIs)
{
    CFlat none = FlatOf("00  02 00  00 00 00 00");
    none.WriteTime(GetClockTime()).WriteU32(CReadList::kNoFileId).WriteU32(1).WriteU32(kOwnUserId);
    const CFlat whole = AcceptanceReply();
    for (const CFlat& acceptance : {CFlat(whole.GetBuffer().first(whole.GetLength() - 1)), none}) {
        LogOut();
        StartLogin();
        session->Reply(-1, {ChallengeReply()});
        session->Reply(-1, {acceptance, OwnUserReply()});
        ASSERT_TRUE(PumpUntil([&] { return loginResult.has_value(); }));
        EXPECT_EQ(loginResult, ServerError::Closed);
        EXPECT_EQ(GetOpenVosks().size(), 0u);
        EXPECT_EQ(TakeNotices(), Texts{"The requested information could not be retrieved."});
    }
}

TEST_F(Login, ARefusalLeavesTheConnectionForAnotherTry)
{
    StartLogin();
    session->Reply(-1, {ChallengeReply(), StatusReply(104)});
    EXPECT_EQ(loginResult, ServerError::WrongPassword);
    EXPECT_TRUE(connection->IsOpen());
    EXPECT_FALSE(connection->HasJob(-1));

    StartLogin();
    session->Reply(-1, {ChallengeReply(), StatusReply(113).WriteString("Back at 100%s")});
    EXPECT_EQ(loginResult, ServerError::Notice);
    EXPECT_EQ(TakeNotices(), Texts{"Back at 100%s"});
}

TEST_F(Login, SectionsThatOvertakeTheReadListWaitForIt)
{
    StartLogin();
    session->AnswerNext(RequestType::GetReadList, {ReadListReply({3})});
    session->Reply(-1, {ChallengeReply()});
    session->Post({FlatOf("FF FF FF").AppendFlat(SectionReply({0x2051, 30})), FlatOf("12 FF FF FF")});
    session->Reply(-1, {AcceptanceReply(), OwnUserReply(), SectionReply({0x2051, 3})});

    ASSERT_TRUE(vosk);
    EXPECT_EQ(Tree(&Root()), "3(4) 30(31)");
    EXPECT_FALSE(Root().IsNew());
    EXPECT_TRUE(Loaded(30).IsNew());
}

TEST_F(Login, FailsWhenTheSessionEndsBeforeTheLastSection)
{
    const struct {
        const char* name;
        std::function<void()> end;
        size_t notices;
    } cases[] = {
        {"link lost", [&] { session->OnHangup(HangupReason::Remote); }, 0},
        {"bad notification", [&] { session->Deliver({FlatOf("63")}); }, 1},
        {"Vosk closed", [&] { CloseAllVosks(nullptr, DraftPolicy::Discard); }, 0},
        {"no root", [&] { session->Reply(-1, {EndWordReply()}); }, 1},
    };
    for (const auto& [name, end, notices] : cases) {
        GetAccepted();
        end();
        Settle();
        EXPECT_EQ(loginResult, ServerError::Closed) << name;
        EXPECT_EQ(TakeNotices().size(), notices) << name;
        EXPECT_TRUE(GetOpenVosks().empty()) << name;
    }
}

TEST_F(Login, IsRefusedWhenTheProgramHoldsAsManySessionsAsItCan)
{
    StartLogin();
    std::vector<std::unique_ptr<CScriptedSession>> others;
    for (size_t slot = 0; slot < kMaxOpenVosks; ++slot) {
        others.push_back(std::make_unique<CScriptedSession>());
        CVosk::Create(std::make_unique<CClientConnection>(*others.back()));
    }
    session->Reply(-1, {ChallengeReply()});
    session->Reply(-1, {AcceptanceReply(), OwnUserReply()});
    EXPECT_EQ(tooManyVosks, 1);
    EXPECT_FALSE(loginResult);
    EXPECT_EQ(GetOpenVosks().size(), kMaxOpenVosks);
    EXPECT_FALSE(connection->GetVosk());
    DeleteAllVosks();
}

TEST_F(Login, LeavesSectionsThatNeverComeToTheTimeOutOfWhoeverLogsIn)
{
    CMessageBoxes boxes;
    CTestClock clock;
    GetAccepted();
    clock.Advance(120'000);
    Settle();
    EXPECT_FALSE(loginResult);
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(Login, GivesUpOnTheReadListAfterAMinute)
{
    CTestClock clock;
    clock.SetIdleStep(250);
    const int64_t start = GetTickCount();
    int64_t boxShown = 0;
    const CWhenShown box("Please Wait...", [&](UiWindow) { boxShown = GetTickCount() - start; });

    StartLogin();
    session->Reply(-1, {ChallengeReply(), AcceptanceReply()});
    EXPECT_EQ(loginResult, ServerError::NoResponse);
    EXPECT_NEAR(boxShown, 1500, 499);
    EXPECT_NEAR(GetTickCount() - start, 60'500, 499);
    EXPECT_FALSE(UiWindow::Find("Please Wait...").Exists());
}

TEST_F(Login, TheNewerReadListWins)
{
    EXPECT_EQ(LogInAgain(7, ReadListReply({20})), "3E");
    connection->QueueReadMark(Root());

    EXPECT_EQ(LogInAgain(8), "");
    EXPECT_FALSE(IsUnread(20) || IsUnread(3));

    EXPECT_EQ(LogInAgain(8), "42 09 00 00 00");
    EXPECT_FALSE(IsUnread(20) || IsUnread(3));

    EXPECT_EQ(LogInAgain(11, ReadListReply({21})), "3E");
    EXPECT_TRUE(IsUnread(20));
    EXPECT_FALSE(IsUnread(21));
}

TEST_F(Login, StaleMarksAreNeitherUsedNorSavedWhenTheServerWithholdsItsOwn)
{
    LogInAgain(1, ReadListReply({20}));
    for (const CFlat& reply : {StatusReply(99), FlatOf("00 FF")}) {
        EXPECT_EQ(LogInAgain(5, reply), "3E");
        EXPECT_EQ(loginResult, ServerError::None);
        EXPECT_TRUE(IsUnread(20));
    }
    EXPECT_EQ(LogInAgain(2), "");
    EXPECT_FALSE(IsUnread(20));
}

TEST_F(Login, AReadListGoesOnlyWhenAMessageHoldsIt)
{
    // Seven days read to their last item, more marks on the first of them, and perhaps the first item of an eighth day.
    // A read list is always of odd length, so 32,755 bytes is the longest that can go, and 32,757 is one byte too many.
    const struct {
        int moreMarks;
        bool eighthDay;
        size_t length;
    } cases[] = {{969, true, 32755}, {977, false, 32757}};
    uint32_t serverOrdinal = 100;
    for (const auto& [moreMarks, eighthDay, length] : cases) {
        EXPECT_EQ(LogInAgain(serverOrdinal += 100), "3E");
        CReadList& list = connection->GetReadList();
        for (ItemId day = 1; day <= 7; ++day)
            list.MarkRead(day << 19 | 524287);
        for (ItemId word = 0; word < static_cast<ItemId>(moreMarks); ++word)
            list.MarkRead(ItemId{1} << 19 | word * 32);
        if (eighthDay)
            list.MarkRead(ItemId{8} << 19);

        const CLogCapture log;
        GetAccepted(1);
        session->Reply(-1, DefaultSections());
        Texts lists;
        for (const std::string& request : session->TakeSent()) {
            if (request.starts_with("42"))
                lists.push_back(request);
        }
        if (length == 32755) {
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(FromHex(lists[0]).size(), length);
        } else {
            EXPECT_EQ(lists, Texts{});
            EXPECT_EQ(log.Count("t-Not sending read list to server: 32757 bytes"), 1);
        }
    }
}
