#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/pending_ids.h"
#include "platform/core/clock.h"

#include <numeric>

namespace {

class ReceiveItems : public CVoskFixture {
protected:
    /// Loads subject 20, which has replies, and asks for those.
    JobId RequestReplies()
    {
        LoadChildren(PostBox(), {SubjectReply({0x1001, 20, 4, 5})});
        return connection->getChildrenRecursive(Loaded(20), 20, FetchFlag::Summary);
    }

    std::string Discussions() const { return Tree(PostBox().GetFirstChild()); }

    /// As the Search window does with a hit.
    CItem& PlaceOutOfTurn(ItemId id, CItem& parent)
    {
        auto subject = std::make_unique<CSubject>();
        CItem& item = *subject;
        item.SetId(id);
        item.SetParent(&parent);
        vosk->GetCache()->Insert(std::move(subject));
        vosk->RegisterItem(item);
        return item;
    }

    void AnswerFetchesWithSubjects()
    {
        session->OnRequest(RequestType::FetchItems, [](CFlat& request) {
            Messages replies;
            request.ReadU8();
            for (int left = request.ReadCompact(); left > 0; --left)
                replies.push_back(SubjectReply({uint16_t(left > 1 ? 0x0081 : 0x0001), request.ReadU32(), 4}));
            return replies;
        });
    }

    static std::string Diagnostic(const std::string& text) { return text.substr(text.find("[diagnostic: ") + 13); }

    CMessageBoxes boxes;
};

} // namespace

TEST_F(ReceiveItems, ThreeLevelsByUnknownAuthorsKeepTheirOrder)
{
    const JobId job = RequestReplies();
    session->OnRequest(RequestType::FetchItems, [](CFlat& request) {
        request.Take(2);
        const ItemId id = request.ReadU32();
        return Messages{UserReply(id == 202 ? 0x0041 : 0x0001, id, std::to_string(id), "")};
    });
    session->Reply(job, {MessageReply({0x3061, 21, 20, 0, 0, 201}), MessageReply({0x3061, 22, 21, 0, 0, 202})});
    session->Reply(job, {MessageReply({0x0081, 23, 22, 0, 0, 203}), MessageReply({0x0081, 24, 21, 0, 0, 201})});
    session->Reply(job, {MessageReply({0x3001, 25, 20, 0, 0, 204})});

    // A wait for the same stream, as a click could start at any moment.
    const CNodeRef first = vosk->GetFirstChild(&Loaded(20));
    EXPECT_EQ(AsItem(vosk->GetNextSibling(first))->GetId(), 25u);
    EXPECT_EQ(Discussions(), "20(21(22(23) 24) 25(...) ...)");
    EXPECT_EQ(Loaded(24).GetAuthor()->GetName().GetLast(), "201");
    EXPECT_EQ(Loaded(24).GetDepth(), 2);
    EXPECT_EQ(session->TakeRequests().size(), 5u);
    EXPECT_FALSE(connection->HasJob(job) || vosk->IsBusy());
}

TEST_F(ReceiveItems, OnlyUsersAreTakenFromAnAuthorLookup)
{
    session->AnswerNext(RequestType::FetchItems, {SectionReply({0x0001, 50})});
    LoadChildren(PostBox(), {SubjectReply({0x0001, 20, 4, 0, 0, 201})});
    EXPECT_EQ(Tree(&Root()), "3(4(20))");
    EXPECT_EQ(Loaded(20).GetAuthor(), nullptr);
}

TEST_F(ReceiveItems, AnAuthorWhoNeverComesBringsThePrompt)
{
    CTestClock clock;
    LoadChildren(PostBox(), {SubjectReply({0x0001, 20, 4, 0, 0, 201})});
    boxes.Answer(IDYES);
    clock.Advance(38'500);
    Settle();
    EXPECT_EQ(boxes.Take(), Texts{"Server is not responding.  Would you like to close the connection?"});
    EXPECT_TRUE(vosk->IsClosing());
    EXPECT_EQ(Discussions(), "");
}

TEST_F(ReceiveItems, NoEndLeavesALinkRequested)
{
    const struct {
        const char* name;
        std::function<void(JobId)> end;
        const char* tree;
    } cases[] = {
        {"end word", [&](JobId job) { session->Reply(job, {EndWordReply(0x0200)}); }, "20(21(22) ...)"},
        {"last record",
         [&](JobId job) {
             session->Reply(job, {MessageReply({1, 23, 21})});
         },
         "20(21(22 23) ...)"},
        {"end message", [&](JobId job) { session->EndJob(job, 99); }, "20(21(22))"},
        {"cut record", [&](JobId job) { session->Reply(job, {FlatOf("0100 0B 17")}); }, "20(21(22))"},
        {"link lost", [&](JobId) { session->OnHangup(HangupReason::LinkLost); }, "20(21(22))"},
        {"position removed", [&](JobId) { vosk->RemoveItem(Loaded(22)); }, "20(21(...) ...)"},
    };
    for (const auto& [name, end, tree] : cases) {
        LogIn();
        const JobId job = RequestReplies();
        session->Reply(job, {MessageReply({0x3061, 21, 20}), MessageReply({0x2041, 22, 21})});
        ASSERT_EQ(Discussions(), "20(21(22 *) *)");
        end(job);
        EXPECT_EQ(Discussions(), tree) << name;
        EXPECT_FALSE(connection->HasJob(job)) << name;
    }
    EXPECT_EQ(session->TakeRequests().back(), "12 00");
}

TEST_F(ReceiveItems, ARecordWithoutAnIdOrOfAnAncestorsIdIsRefusedAsACutOne)
{
    const Messages refused = {
        FlatOf("0100 0B 17"),      MessageReply({1, 0, 22}),  MessageReply({1, 22, 22}),
        MessageReply({1, 21, 22}), MessageReply({1, 20, 21}), MessageReply({1, kRootPostBoxId, 20}),
        MessageReply({1, 3, 22}),
    };
    for (const CFlat& record : refused) {
        LogIn();
        const JobId job = RequestReplies();
        session->Reply(job, {MessageReply({0x3061, 21, 20}), MessageReply({0x2041, 22, 21}), record});
        EXPECT_EQ(Tree(&Root()), "3(4(20(21(22))))") << Hex(record);
        EXPECT_EQ(vosk->FindCachedItem(0), nullptr);
        EXPECT_FALSE(connection->HasJob(job));
        EXPECT_FALSE(vosk->IsClosing());
        EXPECT_EQ(TakeNotices(), Texts{});
        EXPECT_EQ(boxes.Take(), Texts{});
    }
}

TEST_F(ReceiveItems, ARefusedSendEndsItsJobAndThoseQueuedBeforeIt)
{
    LoadChildren(PostBox(), {SubjectReply({0x1001, 20, 4, 5})});
    session->RefuseSends();
    vosk->RequestItemAndChildren(Loaded(20), FetchFlag::Summary);
    EXPECT_EQ(Discussions(), "20");
    EXPECT_TRUE(Loaded(20).HasFetchFailed());
}

TEST_F(ReceiveItems, AStreamThatBreaksTheRulesIsStopped)
{
    const struct {
        Messages replies;
        const char* diagnostic;
        bool closes;
    } cases[] = {
        {{UserReply(0x0001, 201, "Jones", "")}, "unexpected CUser]", true},
        {{MessageReply({0x0081, 21, 20}), MessageReply({1, 22, 99})}, "rqGetRecursive failure 1]", true},
        {{MessageReply({0x1021, 21, 20}), MessageReply({0x81, 22, 21}), MessageReply({1, 23, 20})},
         "rqGetRecursive failure 2]",
         true},
        {{MessageReply({0x0011, 21, 20})}, "unexpected postbox]", true},
        {{FolderReply({0x0001, 21, 20})}, "invalid under]", false},
        // Beside the discussion it would stand among the discussions.
        {{MessageReply({0x0001, 21, 0})}, "invalid under]", false},
    };
    for (const auto& [replies, diagnostic, closes] : cases) {
        LogIn();
        const JobId job = RequestReplies();
        session->Reply(job, replies);
        EXPECT_EQ(Diagnostic((closes ? TakeNotices() : boxes.Take()).at(0)), diagnostic);
        EXPECT_EQ(vosk->IsClosing(), closes) << diagnostic;
        EXPECT_EQ(Discussions().find('*'), std::string::npos) << diagnostic;
        EXPECT_FALSE(connection->HasJob(job));
    }

    LogIn();
    LoadChildren(PostBox(), {SubjectReply({0x0001, 20, 99})});
    EXPECT_EQ(TakeNotices(), Texts{"The requested information could not be retrieved."});
    EXPECT_EQ(Discussions(), "");
}

TEST_F(ReceiveItems, ASecondPersonalSectionChangesNothing)
{
    LoadChildren(PostBox(), {SectionReply({0x5411, 50})});
    EXPECT_EQ(connection->GetPersonalSection()->GetId(), kPersonalSectionId);
}

TEST_F(ReceiveItems, AKnownItemIsLinkedOnlyWhereItBelongs)
{
    CItem& known = PlaceOutOfTurn(22, PostBox());
    LoadChildren(PostBox(), {FolderReply({0x3041, 20, 4}), SubjectReply({0x0003, 22, 4}, "Whole")});
    EXPECT_EQ(Discussions(), "20(...) 22");
    EXPECT_EQ(PostBox().GetFirstChildItem()->GetNextItem(), &known);
    EXPECT_EQ(known.GetTitle(), "Whole");
    EXPECT_EQ(vosk->FindItem(22), nullptr);

    CItem& stray = PlaceOutOfTurn(30, PostBox());
    LoadChildren(Loaded(20), {SubjectReply({0x0001, 30, 20})});
    stray.SetPendingIds({30});
    session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0001, 30, 4})});
    // Beside itself it is refused, as a cut record is, without a word.
    FetchPendingItems(stray, CItem::kNextBatch, WaitMode::Wait, *vosk);
    EXPECT_EQ(boxes.Take().size(), 1u);
    EXPECT_EQ(Discussions(), "20 22");
    EXPECT_EQ(Tree(&stray), "30");
}

TEST_F(ReceiveItems, EvictedItemsAreFetchedAgain)
{
    const std::string longText(30'000, 'x');
    Messages replies;
    for (ItemId id = 40; id < 50; ++id)
        replies.push_back(SubjectReply({uint16_t(id < 49 ? 0x2041 : 0x0001), id, 11}, longText).WriteU16(2));
    session->Reply(RequestReplies(), {MessageReply({0x0001, 21, 20}, longText)});
    LoadChildren(*connection->GetPersonalPostBox(), replies);
    ASSERT_EQ(Discussions(), "...");

    session->AnswerNext(RequestType::GetChildren, {SubjectReply({0x1001, 20, 4, 1})});
    EXPECT_EQ(AsItem(vosk->GetFirstChild(&PostBox()))->GetId(), 20u);
}

TEST_F(ReceiveItems, NewItemsAreCountedForTheirSection)
{
    vosk->SetNewOnly(true);
    viewer.TakeChanges();
    connection->GetReadList().MarkRead(22);
    vosk->RequestChildren(PostBox());
    session->Reply(session->GetJobOf(RequestType::GetChildren),
                   {SubjectReply({0x2041, 20, 4, 5}), SubjectReply({0x0001, 22, 4, 9})});
    EXPECT_EQ(session->TakeRequests(), Texts{"09 04 00 00 00 18 09"});
    EXPECT_EQ(Loaded<CSection>(3).GetNewItemCount(), 6);
    EXPECT_EQ(viewer.TakeChanges(), Texts{"3:4000"});
}

TEST_F(ReceiveItems, ThirtyPendingIdsAreFetchedAsTwentyFourAndSix)
{
    std::vector<ItemId> ids(30);
    std::iota(ids.begin(), ids.end(), 20);
    LoadChildren(PostBox(), {PendingIdsReply(ids), SubjectReply({0x0001, 50, 4})});
    AnswerFetchesWithSubjects();

    EXPECT_TRUE(FetchPendingItems(PostBox(), CItem::kNextBatch, WaitMode::Wait, *vosk));
    EXPECT_EQ(session->TakeRequests().at(0).substr(0, 11), "02 01 18 14");
    EXPECT_FALSE(PostBox().HasPendingIds());
    EXPECT_EQ(Loaded(43).GetNextItem(), &Loaded(50));

    EXPECT_FALSE(FetchPendingItems(Loaded(43), CItem::kNextBatch, WaitMode::NoWait, *vosk));
    EXPECT_TRUE(FetchPendingItems(Loaded(43), CItem::kNextBatch, WaitMode::Wait, *vosk));
    EXPECT_EQ(session->TakeRequests(),
              Texts{Hex(FlatOf("02 01 06 2C000000 2D000000 2E000000 2F000000 30000000 31000000"))});

    std::string all;
    for (int id = 20; id < 50; ++id)
        all += std::to_string(id) + ' ';
    EXPECT_EQ(Discussions(), all + "50");
    EXPECT_EQ(Loaded(50).GetPrevItem(), &Loaded(49));
}

TEST_F(ReceiveItems, PendingIdsStayInPlaceAsItemsComeAndGo)
{
    LoadChildren(PostBox(), {SubjectReply({0x0081, 20, 4}), PendingIdsReply({21, 22, 23, 24, 25}), EndWordReply()});
    AnswerFetchesWithSubjects();
    FetchPendingItems(Loaded(20), 2, WaitMode::Wait, *vosk);
    EXPECT_EQ(Discussions(), "20 23");
    EXPECT_EQ(Loaded(20).GetPendingIds(), (PendingIds{21, 22}));
    EXPECT_EQ(Loaded(23).GetPendingIds(), (PendingIds{24, 25}));

    vosk->RemoveItem(Loaded(23));
    vosk->RemoveItem(Loaded(20));
    EXPECT_EQ(PostBox().GetPendingIds(), (PendingIds{21, 22, 24, 25}));
}

TEST_F(ReceiveItems, LosingThePositionEndsTheFetchOfPendingIds)
{
    LoadChildren(PostBox(), {PendingIdsReply({20, 21}), EndWordReply(0x0200)});
    FetchPendingItems(PostBox(), CItem::kNextBatch, WaitMode::NoWait, *vosk);
    session->Reply(session->GetJobOf(RequestType::FetchItems), {SubjectReply({0x0081, 20, 4})});
    vosk->RemoveItem(Loaded(20));
    EXPECT_FALSE(PostBox().IsFetchingPendingIds());
    EXPECT_EQ(Discussions(), "...");
}

TEST_F(ReceiveItems, PendingIdsWhereTheyDoNotBelongAreLeftUnused)
{
    LoadChildren(PostBox(), {FolderReply({0x3041, 15, 4}), SubjectReply({0x0081, 20, 4}),
                             PendingIdsReply({21, 22, 23, 24, 25}), EndWordReply()});
    LoadChildren(Loaded(15), {DocumentReply({0x0081, 16, 15}), PendingIdsReply({17}), EndWordReply()});
    EXPECT_FALSE(Loaded(16).HasPendingIds());

    // The fetch of one pending id brings another item, and a list of pending ids of its own.
    session->AnswerNext(RequestType::FetchItems, {PendingIdsReply({30}), SubjectReply({0x0001, 29, 4})});
    FetchPendingItems(Loaded(20), 2, WaitMode::Wait, *vosk);
    EXPECT_FALSE(Loaded(20).IsFetchingPendingIds());
    EXPECT_EQ(Loaded(20).GetPendingIds(), (PendingIds{21, 22}));
    EXPECT_EQ(Discussions().find('*'), std::string::npos) << Discussions();
}

TEST_F(ReceiveItems, AReplyAmongTheDiscussionsIsRefused)
{
    const std::function<void()> lists[] = {
        [&] {
            LoadChildren(PostBox(), {SubjectReply({0x0081, 20, 4}), MessageReply({0x0001, 21, 4})});
        },
        [&] {
            LoadChildren(PostBox(), {SubjectReply({0x0081, 20, 4}), PendingIdsReply({21, 22}), EndWordReply()});
            session->AnswerNext(RequestType::FetchItems, {MessageReply({0x0001, 21, 4})});
            FetchPendingItems(Loaded(20), CItem::kNextBatch, WaitMode::Wait, *vosk);
        },
    };
    for (const auto& list : lists) {
        LogIn();
        list();
        EXPECT_EQ(boxes.Take().size(), 1u);
        EXPECT_EQ(Discussions(), "20");
        EXPECT_EQ(vosk->FindCachedItem(21), nullptr);
        EXPECT_FALSE(vosk->IsBusy() || Loaded(20).IsFetchingPendingIds());
    }
}
