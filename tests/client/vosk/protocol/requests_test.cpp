#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/folder.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/directory_jobs.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "client/vosk/protocol/protocol_services.h"
#include "toolkit/security/password.h"

#include <numeric>

namespace {

class Requests : public CVoskFixture, public CUploadService, public CVoskSearchWindow {
protected:
    void SetUp() override
    {
        LogIn();
        GetProtocolServices().uploads = this;
        LoadChildren(PostBox(), {FolderReply({0x2041, 15, 4}), SubjectReply({0x0001, 20, 4})});
    }

    void StartUpload(CClientConnection&, const std::vector<const CFileData*>& files, AddMode mode,
                     StatusSlot status) override
    {
        for (const CFileData* file : files)
            events.push_back(Format("upload %u, mode %u", file->GetContentId(), mode));
        uploadStatus = status;
    }

    void OnItemChanged(CItem*, ItemChanges) override {}
    void BringUp() override {}
    void PostClose() override {}
    bool IsDiscussionPane(const CWnd&) const override { return false; }
    void ClearResults() override { events.push_back("clear"); }
    void SetSearchJob(CJob&) override {}
    bool OnSearchReply(CFlat& reply) override
    {
        events.push_back(Hex(reply.GetUnread()));
        return reply.ReadU8() == 0;
    }

    JobId Post(CItem& parent, std::unique_ptr<CItem> item, AddOptions options = {}, RecipientList recipients = {})
    {
        vosk->AddItem(&parent, std::move(item), options, std::move(recipients), WaitMode::NoWait);
        viewer.TakeChanges();
        return session->GetJobOf(RequestType::AddItem);
    }

    template <class Job, class... Args>
    bool RunJob(const Messages& replies, Args... args)
    {
        CFlat request;
        Job& job = connection->AddJob<Job>(connection->StartRequest(RequestType::ListUsers, request), args...);
        session->AnswerNext(RequestType::ListUsers, replies);
        connection->Send(request);
        return job.Wait();
    }

    std::string Discussions() const { return Tree(PostBox().GetFirstChild()); }

    CMessageBoxes boxes;
    Texts events;
    StatusSlot uploadStatus;
};

} // namespace

TEST_F(Requests, EachHasItsLayout)
{
    CSubject item;
    item.SetId(0x20);
    item.SetFirstChild(NODE_UNKNOWN);
    item.SetNextSibling(NODE_DROPPED);
    item.SetTrackLevel(TrackLevel::Low);

    connection->getChildrenRecursive(item, 20, FetchFlag::Summary);
    connection->getSiblings(item, 128, {FetchFlag::Summary, FetchFlag::NewOnly});
    connection->StoreItem(Loaded(15));
    connection->DeleteItem(0x20, RemovalKind::Delete);
    connection->DeleteItem(0x20, RemovalKind::Drop);
    connection->SendSecurityRequest(FlatOf("AA BB"));
    connection->SetTrackLevel(0x20, 0x06);
    connection->RemoveTrackLevel(0x20);
    connection->LockFile(item, {});
    connection->UnlockFile(item, {});
    connection->MarkAllRead(item);
    connection->SendReadState(Root());
    connection->NotifyNoNewBelow(Root());
    connection->RequestDynUpdate(Loaded<CSection>(3), &viewer);
    connection->RequestDynUpdate(Loaded<CSection>(3), &viewer)->Unsubscribe();
    connection->QueueReadMark(item);
    connection->FlushReadMarks();

    EXPECT_EQ(session->TakeSent(), (Texts{
                                       "29 FF FC FF 20 00 00 00 14 01",
                                       "0A FF FB FF 20 00 00 00 80 09",
                                       "05 FF FA FF 0F 00 00 00 08 14 00 04 06 46 6F 6C 64 65 72 "
                                       "0B 44 65 73 63 72 69 70 74 69 6F 6E",
                                       "04 FF F9 FF 20 00 00 00",
                                       "33 FF F8 FF 20 00 00 00",
                                       "25 FF F7 FF AA BB",
                                       "41 FF F6 FF 20 00 00 00 06 00",
                                       "24 FF F5 FF 20 00 00 00",
                                       "2D FF F4 FF 20 00 00 00",
                                       "2E FF F3 FF 20 00 00 00",
                                       "3B FF F2 FF 20 00 00 00 01",
                                       "3D 03 00 00 00 00",
                                       "3F 03 00 00 00",
                                       "1F FF F1 FF 03 00 00 00 00",
                                       "1F FF F0 FF 03 00 00 00 01",
                                       "20 FF F0 FF 03 00 00 00",
                                       "3C 01 00 20 00 00 00",
                                   }));
}

TEST_F(Requests, AStatusIsNeverLeftPending)
{
    const struct {
        std::function<void(JobId)> end;
        int status;
        Texts notices;
    } cases[] = {
        {[&](JobId job) { session->Reply(job, {StatusReply(0)}); }, 0, {}},
        {[&](JobId job) { session->Reply(job, {StatusReply(8)}); }, 8, {"Server directory is full."}},
        {[&](JobId job) { session->Reply(job, {StatusReply(254)}); }, 255, {}},
        {[&](JobId job) { session->Reply(job, {CFlat()}); }, 255, {}},
        {[&](JobId job) { session->EndJob(job, 111); }, 255, {"Vantrell internal error: update item failed"}},
        {[&](JobId) { session->OnHangup(HangupReason::Remote); }, 255, {}},
        {[&](JobId) {}, 255, {}},
    };
    for (const auto& [end, expected, notices] : cases) {
        const StatusSlot status;
        end(connection->LockFile(Root(), status));
        EXPECT_EQ(status.Get(), expected);
        EXPECT_EQ(TakeNotices(), notices);
    }
    EXPECT_EQ(boxes.Take(), Texts{"Server returned error code 254."});
}

TEST_F(Requests, AReplyIsLinkedTrackedAndUploadedOnceItIsConfirmed)
{
    auto reply = std::make_unique<CMessage>();
    reply->SetText("T");
    AttachmentList attachments;
    attachments.push_back(std::make_unique<CAttachment>());
    reply->SetAttachments(std::move(attachments));
    const JobId job =
        Post(Loaded(20), std::move(reply), TrackLevelToAddOptions(TrackLevel::Normal) | AddOption::Anonymous,
             {std::make_shared<CUser>(201)});
    EXPECT_EQ(
        session->TakeRequests(),
        Texts{Hex(FlatOf("03 01 14000000 0900 0B 0500 00 01 00 0154 14000000 01 0B00 00000000 00000002 0000 00"))});

    session->Reply(job, {AddedReply(30).AppendFlat(AddedReply(31))});
    EXPECT_EQ(Discussions(), "15 20(30 ?)");
    EXPECT_EQ(Loaded(30).GetAuthor(), GetAnonymousUser());
    EXPECT_TRUE(Loaded(30).IsStateChanged());
    EXPECT_FALSE(connection->GetReadList().IsUnread(30));
    EXPECT_EQ(GetLastAddedItemId(), 30u);
    EXPECT_EQ(events, Texts{"upload 31, mode 3"});
    EXPECT_EQ(vosk->GetTrackList().FindMark(20)->GetTrackLevel(), TrackLevel::Normal);
    EXPECT_EQ(session->TakeRequests(), Texts{Hex(FlatOf("03 01 00000000 0000 07 0C00 1E000000 0100 0154 C9000000"))});
    EXPECT_EQ(viewer.TakeChanges(), Texts{"20:100"});
}

TEST_F(Requests, SectionsGetAPostBoxAndFoldersAreSortedIn)
{
    session->Reply(Post(Root(), std::make_unique<CSection>()), {AddedReply(40)});
    session->AnswerNext(RequestType::AddItem, {AddedReply(50)});
    EXPECT_TRUE(vosk->AddItem(&PostBox(), std::make_unique<CFolder>(), {}, {}, WaitMode::Wait));
    EXPECT_EQ(Tree(&Root()), "3(4(15 50 20) 40(41) ?)");
}

TEST_F(Requests, AutomationWaitsForTheFilesOfADocument)
{
    connection->SetAutomation(true);
    AddRequest request{.item = std::make_unique<CFileDocument>(), .parentId = 15, .mode = AddMode::MakeReadOnly};
    const StatusSlot status = request.status;
    session->Reply(connection->AddItem(std::move(request)), {AddedReply(30).WriteU32(31)});

    EXPECT_EQ(events, Texts{"upload 31, mode 1"});
    EXPECT_EQ(Discussions(), "15 20");
    EXPECT_TRUE(status.IsPending());
    uploadStatus.Set(0);
    EXPECT_EQ(status.Get(), 0);
}

TEST_F(Requests, AnItemThatIsNotAddedLeavesNoTrace)
{
    const std::function<void(JobId)> ends[] = {
        [&](JobId job) { session->Reply(job, {AddedReply(0)}); },
        [&](JobId job) { session->Reply(job, {FlatOf("1E000000 00")}); },
        [&](JobId job) { session->EndJob(job, 99); },
    };
    for (const auto& end : ends) {
        const JobId job = Post(Loaded(20), std::make_unique<CMessage>());
        ASSERT_EQ(Discussions(), "15 20(*)");
        end(job);
        EXPECT_EQ(Discussions(), "15 20");
        EXPECT_EQ(Loaded(20).GetChildCount(), 0);
        EXPECT_EQ(Root().GetChildCount(), 5);
        EXPECT_EQ(TakeNotices().size(), 1u);
    }
}

TEST_F(Requests, AnItemWhosePlaceWentIsLeftToBeFetched)
{
    const JobId job = Post(PostBox(), std::make_unique<CSubject>());
    EXPECT_TRUE(vosk->RemoveItem(Loaded(20)));
    session->Reply(job, {AddedReply(30)});
    EXPECT_EQ(Discussions(), "15 ...");
    EXPECT_EQ(Root().GetChildCount(), 6);
}

TEST_F(Requests, AUsersPasswordTravelsMaskedBehindTheChallenge)
{
    const auto expectContinuation = [&](JobId job, const std::string& request, const std::string& fields) {
        EXPECT_EQ(session->TakeRequests(), Texts{request});
        session->Reply(job, {ChallengeReply()});
        CFlat answer = FlatOf(session->TakeRequests().at(0));
        EXPECT_EQ(Hex(answer.Take(answer.GetLength() - 32)), Hex(FlatOf(fields + "0C 00 0C00" + std::string(24, '0'))));
        CDigest hash;
        EXPECT_TRUE(VerifyAndUnwrapHashOfKey(answer, HashPassword("Secret"), hash, {1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(hash, HashPassword("fresh"));
    };

    CUser user(201);
    user.SetPassword("fresh");
    const StatusSlot stored;
    const JobId store = connection->StoreItem(user, stored);
    EXPECT_EQ(user.GetPassword(), "");
    expectContinuation(store, "47", "C9000000");
    session->Reply(store, {StatusReply(0)});
    EXPECT_EQ(stored.Get(), 0);

    auto added = std::make_unique<CUser>();
    added->SetPassword("fresh");
    const JobId add = connection->AddItem({.item = std::move(added)});
    expectContinuation(add, "46", "01 00000000 0000");
    session->Reply(add, {AddedReply(202)});
    EXPECT_EQ(GetLastAddedItemId(), 202u);
}

TEST_F(Requests, AMarkLeavesTheTrackListOnlyWhenTheServerAgrees)
{
    vosk->TrackItem(Loaded<CSubject>(20), TrackLevel::High);
    session->Reply(session->GetJobOf(RequestType::AddItem), {AddedReply(30)});
    session->Reply(connection->RemoveTrackLevel(20), {StatusReply(1)});
    EXPECT_EQ(boxes.Take(), Texts{"Warning: mark could not be removed."});
    session->EndJob(connection->RemoveTrackLevel(20), 99);
    EXPECT_EQ(TakeNotices().size(), 1u);
    EXPECT_NE(vosk->GetTrackList().FindMark(20), nullptr);

    session->Reply(connection->DeleteItem(20, RemovalKind::Delete), {StatusReply(0)});
    EXPECT_EQ(vosk->GetTrackList().FindMark(20), nullptr);
}

TEST_F(Requests, TheReadListIsNotSavedWhileTheServerMarksAllRead)
{
    const std::string file = fileCache.GetCacheDirectory() + "abc.vt";
    std::vector<ItemId> ids(1000);
    std::iota(ids.begin(), ids.end(), 16);
    CFlat thousand = FlatOf("E803");
    thousand.WriteBytes(PendingIdsReply(ids).GetBuffer().subspan(2));

    const JobId job = connection->MarkAllRead(Root());
    session->Reply(job, {thousand});
    // Short of the thousand that every reply but the last carries: still taken, and more is waited for.
    session->Reply(job, {FlatOf("0100 D0070000")});
    connection->FlushReadMarks();
    EXPECT_EQ(FileContents(file), "");

    session->Reply(job, {FlatOf("0280 14000000 0F000000")});
    connection->FlushReadMarks();
    EXPECT_NE(FileContents(file), "");
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"20:2", "15:2"}));
    EXPECT_FALSE(Loaded(20).IsNew() || connection->GetReadList().IsUnread(1015) ||
                 connection->GetReadList().IsUnread(2000));
}

TEST_F(Requests, SearchRepliesGoToTheWindowUntilItHasTheLast)
{
    vosk->SetSearchWindow(this);
    connection->StartSearch(FlatOf("AA BB"));
    EXPECT_EQ(session->TakeRequests(), Texts{"07 AA BB"});
    session->Reply(session->GetJobOf(RequestType::Search), {FlatOf("01"), FlatOf("00"), FlatOf("02")});
    EXPECT_EQ(events, (Texts{"clear", "01", "00"}));
}

TEST_F(Requests, DirectoryJobsFillTheirCallersLists)
{
    const JobSlot<GroupList> groups;
    const std::string group = "0D 09000000 00000000 0008AF2F 00000000 0000 0147";
    EXPECT_TRUE(RunJob<CGroupJob>({FlatOf("8100" + group), FlatOf("8100 0C"), FlatOf("0100" + group)}, groups));
    EXPECT_FALSE(RunJob<CGroupJob>({FlatOf("0100 0D 09")}, groups));
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ(groups->back()->GetName(), "G");

    const JobSlot<std::vector<ItemId>> ids;
    EXPECT_FALSE(RunJob<CIdListJob>({FlatOf("00 0200 09000000")}, ids));
    EXPECT_TRUE(ids->empty());
    EXPECT_TRUE(RunJob<CIdListJob>({FlatOf("00 0200 09000000 0A000000")}, ids));
    EXPECT_EQ(*ids, (std::vector<ItemId>{9, 10}));

    const auto user = std::make_shared<CUser>(201);
    const JobSlot<DetailStatus> ended, answered;
    EXPECT_FALSE(RunJob<CItemDetailJob>({FlatOf("0300 0C C9")}, user, ended));
    EXPECT_EQ(*ended, DetailStatus::Ended);
    EXPECT_FALSE(user->IsComplete());
    const JobSlot<DetailStatus> summaryOnly;
    EXPECT_FALSE(RunJob<CItemDetailJob>({UserReply(0x0001, 201, "Jones", "Bob")}, user, summaryOnly));
    EXPECT_EQ(*summaryOnly, DetailStatus::Ended);
    EXPECT_FALSE(user->IsComplete());
    EXPECT_TRUE(RunJob<CItemDetailJob>({UserReply(0x0003, 201, "Jones", "Bob")}, user, answered));
    EXPECT_EQ(*answered, DetailStatus::Answered);
    EXPECT_EQ(user->GetName().GetLast(), "Jones");
}
