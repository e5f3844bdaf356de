/*
 * Checks how a vosk turns gaps in its item tree into requests, and what the answers do to the
 * tree. A scripted session records the bytes sent and plays back replies, which AnswerNext has to
 * queue before the call that waits for them. The Request calls are judged by the bytes they leave
 * behind, while FetchItem and the iterator also wait for a result. TakeRequests empties the
 * record, so a check sees just what was sent since the previous one.
 */
#include "client/vosk/model/item_iterators.h"
#include "tests/client/vosk/model/model_fixture.h"

using VoskFetching = CModelFixture;

TEST_F(VoskFetching, EachKindOfListIsAskedForWithItsOwnRequestAndLimit)
{
    CItem& section = Put<CSection>(Root(), 0x50);
    CItem& folder = Put<CFolder>(PostBox(), 0x20);
    const struct {
        CItem& item;
        const char *children, *siblings;
    } cases[] = {
        {Put<CFileDocument>(folder, 0x21), "09 21 00 00 00 18 01", "0A 21 00 00 00 14 01"},
        {Put<CSubject>(folder, 0x22), "29 22 00 00 00 14 01", "0A 22 00 00 00 14 09"},
        {folder, "09 20 00 00 00 18 01", "0A 20 00 00 00 14 09"},
        {*section.GetFirstChildItem(), "09 51 00 00 00 18 09", "0A 51 00 00 00 80 01"},
        {section, "09 50 00 00 00 80 01", "0A 50 00 00 00 80 01"},
    };
    vosk->SetNewOnly(true);
    for (const auto& [item, children, siblings] : cases) {
        // Both links are overwritten after all the Put calls are done, as either marker makes the
        // list one that must be asked for. Item 0x21 then gives two requests that carry its id as
        // 21 00 00 00, lowest byte first.
        item.SetFirstChild(NODE_UNKNOWN);
        item.SetNextSibling(NODE_DROPPED);
        // The second pass repeats both calls while the first requests are still unanswered, and
        // must add nothing.
        for (int i = 0; i < 2; ++i) {
            vosk->RequestChildren(item);
            vosk->RequestSiblings(item);
        }
        EXPECT_EQ(session->TakeRequests(), (Texts{children, siblings}));
    }
}

TEST_F(VoskFetching, WalkingTheModelWaitsForEachMissingPartOfAList)
{
    // The first reply brings item 20 alone, so the second Next has to ask for siblings and wait
    // again. The third ends the walk with null.
    session->AnswerNext(RequestType::GetChildren, {SubjectReply({0x2001, 20, kRootPostBoxId})});
    session->AnswerNext(RequestType::GetSiblings, {SubjectReply({0x0001, 30, kRootPostBoxId})});

    CModelChildIterator children(&PostBox(), *vosk);
    EXPECT_EQ(children.Next()->GetId(), 20u);
    EXPECT_EQ(children.Next()->GetId(), 30u);
    EXPECT_EQ(children.Next(), nullptr);
    EXPECT_EQ(vosk->GetModalWaitCount(), 0);
}

TEST_F(VoskFetching, AFullRecordIsAskedForOnceAndChargedToTheCache)
{
    auto& subject = Put<CSubject>(PostBox(), 0x20);
    subject.SetTextStart("");
    // Read after the text start is set, so the difference at the end is what the fetched record
    // added: 900 for 900 characters.
    const int32_t sizeBefore = vosk->GetCache()->GetTotalSize();
    session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0002, 0x20, kRootPostBoxId}, std::string(900, 'x'))});

    vosk->RequestItem(subject);
    // This fetch waits for the request RequestItem already sent, and the next finds the record
    // there.
    EXPECT_TRUE(vosk->FetchItem(subject));
    EXPECT_TRUE(vosk->FetchItem(subject));
    EXPECT_EQ(session->TakeRequests(), Texts{"02 02 01 20 00 00 00"});
    EXPECT_EQ(vosk->GetCache()->GetTotalSize(), sizeBefore + 900);
}

TEST_F(VoskFetching, AnItemAndItsChildrenAreAskedForInOnePacket)
{
    auto& subject = Put<CSubject>(PostBox(), 0x20);
    subject.SetFirstChild(NODE_DROPPED);
    const size_t packets = session->GetPackets().size();

    vosk->RequestItemAndChildren(subject, kFetchEverything);
    EXPECT_EQ(session->TakeRequests(), (Texts{"02 02 01 20 00 00 00", "29 20 00 00 00 14 03"}));
    EXPECT_EQ(session->GetPackets().size(), packets + 1);
}

TEST_F(VoskFetching, AFetchWithoutARecordFailsAndOnlyAnotherFetchAsksAgain)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    // The job is looked up when the call runs, since it exists only once FetchItem has sent its
    // request.
    const auto endJob = [&] { session->EndJob(session->GetJobOf(RequestType::FetchItems)); };
    const std::function<void()> failures[] = {
        [&] { session->AnswerNext(RequestType::FetchItems, {EndWordReply()}); },
        [&] { session->AnswerNext(RequestType::FetchItems, {FlatOf("02 00 13 00")}); },
        [&] { PostCall(kNoWindow, endJob); },
        // Records that do not answer the fetch: a summary alone, another item, another type.
        [&] {
            session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0001, 20, kRootPostBoxId})});
        },
        [&] {
            session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0002, 21, kRootPostBoxId})});
        },
        [&] {
            session->AnswerNext(RequestType::FetchItems, {FolderReply({0x0002, 20, kRootPostBoxId})});
        },
    };
    for (const auto& arrange : failures) {
        arrange();
        EXPECT_FALSE(vosk->FetchItem(subject));
        EXPECT_TRUE(subject.HasFetchFailed());
        EXPECT_FALSE(subject.IsComplete());
        // RequestItem sends nothing for an item whose fetch failed, so the one request counted is
        // FetchItem's own.
        vosk->RequestItem(subject);
        EXPECT_EQ(session->TakeRequests().size(), 1u);
    }
    EXPECT_EQ(boxes.Take(), Texts{"Server could not locate this item."});

    session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0002, 20, kRootPostBoxId})});
    EXPECT_TRUE(vosk->FetchItem(subject));
    EXPECT_FALSE(subject.HasFetchFailed());
}

TEST_F(VoskFetching, AFetchFailsWhenItsItemIsRemovedMeanwhile)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    // Runs inside the wait of FetchItem, which must then give up on an item that is gone.
    PostCall(kNoWindow, [&] { EXPECT_TRUE(vosk->RemoveItem(subject)); });
    EXPECT_FALSE(vosk->FetchItem(subject));
    EXPECT_EQ(Discussions(), "");
}

TEST_F(VoskFetching, AnItemThatWasReadStillCountsAsChangedAfterEviction)
{
    Put<CSubject>(PostBox(), 20).SetStateChanged();
    Put<CSubject>(PostBox(), 30);
    ASSERT_TRUE(vosk->GetCache()->DiscardChildren(PostBox()));

    // The mark has to outlive the discarded item to show up on its replacement. Item 30 proves
    // that a new item does not start out changed.
    EXPECT_TRUE(Put<CSubject>(PostBox(), 20).IsStateChanged());
    EXPECT_FALSE(Put<CSubject>(PostBox(), 30).IsStateChanged());
}
