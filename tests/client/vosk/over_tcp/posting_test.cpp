/*
 * Posts, changes and deletes items from one client and checks the outcome in the server's store
 * and in a second client logged in as another user. The fixture's Post() sends an item, waits,
 * synchronises and returns the new id, or 0 on refusal, and BenFollows() subscribes the second
 * client to a section so that changes there are sent to it. Most checks need that order: follow or
 * load first, then post, then look at the other side. The last test goes below this level and
 * builds its requests by hand, to see how a queued posting fares when a message is too long.
 */
#include <algorithm>

#include "client/vosk/model/folder.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/add_item_job.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "client/vosk/protocol/item_records.h"
#include "platform/core/text.h"
#include "tests/client/vosk/vosk_fixture.h"
#include "tests/server/fixture/server_fixture.h"

namespace {

constexpr char kBen[] = "Ben Okafor";
constexpr char kLunch[] = "Lunch on Friday";

// Builds a posting that is not yet sent. A reply passes an empty subject.
template <class Message>
std::unique_ptr<Message> Write(std::string subject, std::string text)
{
    auto message = std::make_unique<Message>();
    message->SetSubject(std::move(subject));
    message->SetText(std::move(text));
    return message;
}

/// The body of a search for one word of that many letters: by date, at any time, for every kind of item, 200 hits at
/// most. The rest of the message takes 47 bytes.
CFlat SearchFor(size_t letters)
{
    CFlat body = FlatOf("01 00 00 00 00 00 00 00 00 00 00 00 00 00 03 2A 2E 2A 01 01 01 01 01");
    // The word's length goes out as a 0xFF byte and a 16-bit count, so `letters` must not exceed
    // 65535, or the cast would drop the upper bits.
    body.WriteU8(0xFF).WriteU16(static_cast<uint16_t>(letters)).WriteBytes(std::vector<uint8_t>(letters, 'q'));
    return body.AppendFlat(FlatOf("00 00 00 00 00 00 00 00 00 00 00 00 00 C8 00 00 00"));
}

/// Notes how the request that it waits for ends.
class CNotingJob : public CClientJob {
public:
    // Takes `notes` by reference, so the list must outlive the job, which deletes itself only when
    // its request has ended.
    CNotingJob(CClientConnection& connection, JobId id, Texts& notes) : CClientJob(connection, id), m_notes(notes) {}

    void OnReply(CFlat&) override
    {
        m_notes.push_back("answered");
        Delete();
    }

    void OnEnd(CFlat* end) override
    {
        // A null `end` means that the request ended without word from the server, as when it could
        // not be sent; that is how the tests tell the two apart.
        m_notes.push_back(end ? "ended by the server" : "failed");
        Delete();
    }

private:
    Texts& m_notes;
};

/// Ann posts, and Ben is logged in as well.
class PostingOverTcp : public CServerFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the second client needs its server. The viewer
        // gets its vosk only after the login, when there is one.
        CServerFixture::SetUp();
        ASSERT_EQ(ben.LogIn(kBen), ServerError::None);
        m_bensViewer.vosk = &ben.Vosk();
        ben.Vosk().SetTileWindow(&m_bensViewer);
    }

    /// 0 when it is refused.
    ItemId Post(CItem& parent, std::unique_ptr<CItem> item, AddOptions options = {}, RecipientList recipients = {})
    {
        // Without this, a refused posting would return the id of the one before it.
        ClearLastAddedItemId();
        Vosk().AddItem(&parent, std::move(item), options, std::move(recipients), WaitMode::Wait);
        // AddItem() waits just for the poster's own answer; the Sync() also gives the other client
        // time to hear of the change.
        server.Sync();
        return GetLastAddedItemId();
    }

    CItem& PostBoxOf(const char* section) { return *client.Load(section).GetFirstChildItem(); }

    /// Ben opens the section, as his viewer would.
    WeakRef<CDynUpdateJob> BenFollows(const char* name)
    {
        CSection& section = ben.Load<CSection>(name);
        // Set before the subscription is requested, so the viewer already points at the section's
        // post box when updates begin to arrive.
        m_bensViewer.contextItem = section.GetFirstChildItem();
        const WeakRef<CDynUpdateJob> job = ben.Connection().RequestDynUpdate(section, &m_bensViewer);
        server.Sync();
        return job;
    }

private:
    // Declared before `ben`, and so destroyed after it: the client's vosk holds a pointer to this
    // viewer, which must stay valid until that client is gone.
    CRecordingViewer m_bensViewer;

protected:
    CTestClient ben{server};
};

TEST_F(PostingOverTcp, ASubjectAndItsReplyReachAnotherClient)
{
    BenFollows("Lounge");
    const CNodeRef lunch = &ben.Load(kLunch);

    client.LoadChildren(&PostBoxOf("Lounge"));
    // \xE9 is a single byte above the ASCII range, and the text holds a CR LF; both must reach the
    // other client unchanged.
    const ItemId subject = Post(PostBoxOf("Lounge"), Write<CSubject>("Caf\xE9", "One line.\r\nAnother."));
    ASSERT_TRUE(Vosk().FindCachedItem(subject));
    // The posting counts as read for its author, while the other client sees it as new.
    EXPECT_FALSE(server.IsUnread(subject, kUser));

    EXPECT_TRUE(ben.Load("Lounge").HasNewItems());
    const CSubject& seen = ben.Load<CSubject>(subject);
    EXPECT_EQ(seen.GetSubject(), "Caf\xE9");
    EXPECT_EQ(seen.GetText(), "One line.\r\nAnother.");
    EXPECT_EQ(seen.GetAuthor()->GetName(), CPName("Lee", "Ann"));
    EXPECT_TRUE(seen.IsNew());

    const ItemId reply = Post(client.Load(subject), Write<CMessage>("", "Who wrote this?"), AddOption::Anonymous);
    EXPECT_EQ(seen.GetReplyCount(), 1);
    EXPECT_EQ(ben.Load(reply).GetAuthor(), GetAnonymousUser());

    ASSERT_TRUE(Vosk().DeleteItem(client.Load(reply), RemovalKind::Delete));
    // DeleteItem() above has only sent the request. The refusal is handled during the Sync(), so
    // the boxes need to be captured from here on.
    const CMessageBoxes boxes;
    server.Sync();
    EXPECT_EQ(boxes.All().size(), 1u) << "an anonymous posting is nobody's to delete";
    // The server's own command can still delete the reply, and the following client must drop it
    // and lower the reply count.
    server.Run("delete", {{"item", reply}});
    server.Sync();
    EXPECT_FALSE(ben.Vosk().FindCachedItem(reply));
    EXPECT_EQ(seen.GetReplyCount(), 0);
}

TEST_F(PostingOverTcp, ABulletinIsListedAmongTheBulletinsOfItsSectionAndNothingTwice)
{
    const auto list = [](CTestClient& reader) {
        std::vector<std::pair<ItemType, ItemId>> items;
        for (const CNodeRef& child : reader.LoadChildren(reader.Load("Tidewater").GetFirstChildItem()))
            items.emplace_back(AsItem(child)->GetType(), AsItem(child)->GetId());
        return items;
    };
    const auto listed = [&] { return list(client); };
    BenFollows("Tidewater");
    const auto before = listed();
    ASSERT_EQ(list(ben), before);
    ASSERT_GT(before.size(), 1u);
    ASSERT_EQ(before.front().first, ItemType::Bulletin);
    ASSERT_EQ(before.back().first, ItemType::Subject);

    const ItemId bulletin = Post(PostBoxOf("Tidewater"), Write<CBulletin>("Fire drill", "On Tuesday at ten."));
    ASSERT_NE(bulletin, 0u);
    auto expected = before;
    expected.emplace_back(ItemType::Bulletin, bulletin);
    // Pairs sort by type first and then by id. That gives the order of the list, bulletins before
    // subjects as checked above, with the new bulletin behind the older ones.
    std::ranges::sort(expected);
    // Comparing whole lists also catches an item that is linked in twice.
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(list(ben), expected) << "as another client that follows the section hears of it";

    // A new session takes the list from the server, so the order kept by inserting must match the
    // one the server sends.
    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    EXPECT_EQ(listed(), expected);
}

TEST_F(PostingOverTcp, ASectionThatIsNotFollowedIsFlaggedAndCatchesUpLater)
{
    // Follows the section and gives it up again, so the next posting is not sent to this client as
    // an item.
    BenFollows("Archive")->Unsubscribe();
    CItem& bensPostBox = *ben.Load("Archive").GetFirstChildItem();
    const ItemId first = Post(PostBoxOf("Archive"), Write<CSubject>("First", "Text"));
    // Without a subscription the client still learns that there is something new, though not what
    // it is.
    EXPECT_TRUE(ben.Load("Archive").HasNewItems());

    BenFollows("Archive");
    // Following again must bring the posting that was missed, and bring it once.
    const std::vector<CNodeRef> listed = ben.LoadChildren(&bensPostBox);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(AsItem(listed[0])->GetId(), first);
}

TEST_F(PostingOverTcp, APrivateDiscussionReachesItsParticipantsOnly)
{
    ben.LoadChildren(ben.Connection().GetPersonalPostBox());
    const RecipientList participants = {client.Connection().GetOwnUser(), ben.Connection().GetOwnUser()};
    CItem& personal = *client.Connection().GetPersonalPostBox();
    const ItemId id = Post(personal, Write<CPrivateDiscussion>("Between us", "Text"), {}, participants);

    EXPECT_TRUE(ben.Connection().GetPersonalSection()->HasNewItems());
    EXPECT_EQ(ben.Load<CPrivateDiscussion>(id).GetParticipantNames(), "A. Lee\nB. Okafor\n");
    // Rights are 0 even for the administrator, who is not a participant.
    EXPECT_EQ(server.Run("item", {{"item", id}, {"user", kAdministrator}}).at(0).Number("rights"), 0);

    ASSERT_TRUE(ben.Vosk().DeleteItem(ben.Load(id), RemovalKind::Drop));
    server.Sync();
    // Dropping takes just the user who drops out of the discussion, so the participant list
    // shrinks to the single id of the other one.
    EXPECT_EQ(server.Item(id).Number("participants"), server.IdOf(kUser));
}

TEST_F(PostingOverTcp, MarksAreThereAtTheNextLogin)
{
    client.LoadChildren(&PostBoxOf("Lounge"));
    Vosk().GetTrackList().RequestMarks();
    const ItemId posted =
        Post(PostBoxOf("Lounge"), Write<CSubject>("Mine", "Text"), TrackLevelToAddOptions(TrackLevel::High));
    // The mark's own id is kept to check after the next login that the same mark has come back,
    // not merely one for the same item.
    const ItemId markId = Vosk().GetTrackList().FindMark(posted)->GetId();
    Vosk().TrackItem(client.Load<CSubject>(kLunch), TrackLevel::Normal);
    server.Sync();
    // Follows a Sync(), so the server has already stored the first level and this is a change to
    // it; the later level must win.
    Vosk().TrackItem(client.Load<CSubject>(kLunch), TrackLevel::Low);
    Vosk().TrackItem(client.Load<CSubject>("TG-200 release schedule"), TrackLevel::None);
    server.Sync();

    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    EXPECT_EQ(client.Load(posted).GetTrackLevel(), TrackLevel::High);
    EXPECT_EQ(client.Load(kLunch).GetTrackLevel(), TrackLevel::Low);
    EXPECT_EQ(client.Load("TG-200 release schedule").GetTrackLevel(), TrackLevel::None);
    // By default the list may leave out marks without news, so the filter is widened before the
    // marks are requested.
    Vosk().GetTrackList().SetFilter(kTrackEverything, false, TrackGrouping::Section);
    Vosk().GetTrackList().RequestMarks();
    server.Sync();
    EXPECT_EQ(Vosk().GetTrackList().FindMark(posted)->GetId(), markId);
}

TEST_F(PostingOverTcp, AnFyiArrivesInTheTrackList)
{
    // The list is requested before the FYI is sent, so the FYI has to enter a list that is already
    // in use.
    ben.Vosk().GetTrackList().RequestMarks();
    Vosk().SendFyi(client.Load(kLunch), {ben.Connection().GetOwnUser()}, "Are you coming?");
    server.Sync();

    const CMarkBase* holder = ben.Vosk().GetTrackList().FindMark(server.IdOf(kLunch));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetReferenceText(), kLunch);
    EXPECT_EQ(holder->GetShownLocation(), "Lounge");
    // The comment sits in a sub-entry of the mark that holds the FYI. The cast to a reference
    // throws if the entry is of another kind, and at(0) throws if it has no sub-entries, so either
    // fails the test.
    EXPECT_EQ(dynamic_cast<const CMark&>(*holder).GetSubEntries().at(0)->GetComment(), "Are you coming?");
}

TEST_F(PostingOverTcp, LocksAndRevisionsAreSeenByAnotherClient)
{
    BenFollows("Engineering");
    CFileDocument& annsCopy = client.Load<CFileDocument>("TG200.TXT");
    ASSERT_TRUE(Vosk().LockFile(annsCopy));
    CFileDocument& bensCopy = ben.Load<CFileDocument>("TG200.TXT");
    // The lock is refused because the first client already holds it, and the user is told so.
    EXPECT_FALSE(ben.Vosk().LockFile(bensCopy));
    EXPECT_EQ(host.TakeNotices(), Texts{"Document cannot be locked.  It was just locked by someone else."});

    ASSERT_TRUE(Vosk().UnlockFile(annsCopy));
    server.Sync();
    EXPECT_FALSE(bensCopy.IsLocked());
    // A third user takes the lock directly on the server, so the second client can know of it only
    // from the update it is sent.
    server.Run("lock", {{"item", "TG200.TXT"}, {"user", "Priya Raman"}});
    server.Sync();
    ASSERT_TRUE(bensCopy.IsLocked());
    EXPECT_EQ(bensCopy.GetLockOwner()->GetName(), CPName("Raman", "Priya"));

    server.Run("post", {{"user", "Priya Raman"}, {"parent", "TG200.TXT"}, {"kind", "revision"}, {"contents", "New"}});
    server.Sync();
    EXPECT_EQ(ben.Load<CFileDocument>("TG200.TXT").GetVersion(), 4);
}

TEST_F(PostingOverTcp, SectionsFoldersAndFilesAreStoredAsTheyWereSent)
{
    auto section = std::make_unique<CSection>();
    section->SetName("Optics");
    section->SetIconIndex(7);
    section->SetLimits({10, 300, 50, -1});
    CSection& added = client.Load<CSection>(Post(client.Load("Engineering"), std::move(section)));
    // Fetched in full before it is changed and stored. The checks below show that a rename carries
    // the rest back intact: icon 7, and 300 and 50 from the limits.
    ASSERT_TRUE(Vosk().FetchItem(added));
    added.SetName("Lenses");
    client.Connection().StoreItem(added);
    server.Sync();
    const ControlLine stored = server.Item("Lenses");
    EXPECT_EQ(stored.Number("icon"), 7);
    EXPECT_EQ(stored.Number("inactive-purge-age"), 300);
    EXPECT_EQ(stored.Number("size-limit"), 50);

    auto folder = std::make_unique<CFolder>();
    folder->SetName("Drawings");
    CItem& drawings = client.Load(Post(*added.GetFirstChildItem(), std::move(folder)));

    auto document = std::make_unique<CFileDocument>();
    document->SetName("LENS.TXT");
    // More than 65535, so a size squeezed into 16 bits anywhere on the way would show up.
    document->SetFileSize(70000);
    CFileDocument& lens = client.Load<CFileDocument>(Post(drawings, std::move(document)));
    // The size is looked up under the revision's id, which the client must have learnt when the
    // document was added.
    EXPECT_EQ(server.Item(lens.GetCurrentRevisionId()).Number("size"), 70000);

    AttachmentList attachments;
    for (const char* name : {"A.TXT", "B.TXT"})
        attachments.emplace_back(std::make_unique<CAttachment>())->SetName(name);
    auto reply = Write<CMessage>("", "Two files");
    reply->SetAttachments(std::move(attachments));
    // Loads the existing replies first, so the new one is linked into a list that is already
    // there.
    client.LoadChildren(&client.Load(kLunch));
    const CMessage& linked = client.Load<CMessage>(Post(client.Load(kLunch), std::move(reply)));
    // The ids given by the server must be matched to the attachments in the order they were sent:
    // index 1 is the second name.
    EXPECT_EQ(linked.GetAttachment(1)->GetId(), server.IdOf("B.TXT"));
}

TEST_F(PostingOverTcp, APostingWithoutTheRightIsRefusedAndLeavesNoTrace)
{
    // 0 means that no id was assigned. The checks that follow cover the one notice, the client's
    // list and the server's store, where the lookup has to throw.
    EXPECT_EQ(Post(PostBoxOf("Management"), Write<CSubject>("A raise", "Please")), 0u);
    EXPECT_EQ(host.TakeNotices().size(), 1u);
    EXPECT_TRUE(client.LoadChildren(&PostBoxOf("Management")).empty());
    EXPECT_THROW(server.Item("A raise"), std::runtime_error);
}

TEST_F(PostingOverTcp, AMessageTooLongToSendFailsAloneAndAPostingQueuedBeforeItIsPosted)
{
    CClientConnection& connection = client.Connection();
    CItem& lunch = client.Load(kLunch);
    // Kept as the starting point for the last check, which expects the count to have grown by
    // exactly one.
    const std::optional<uint16_t> replies = lunch.GetReplyCount();
    ASSERT_TRUE(replies);

    // A reply built as the program builds it, but queued, as an item's fetch may be: it waits in the batch for the
    // next packet.
    auto reply = Write<CMessage>("", "Queued first");
    reply->SetAuthor(connection.GetOwnUser());
    CFlat posting;
    const JobId postingId = connection.StartRequest(RequestType::AddItem, posting);
    posting.WriteU8(1).WriteU32(lunch.GetId()).WriteU16(0);
    FlattenUnder(*reply, posting, &lunch, {}, connection.GetOwnUser()->GetId());
    // The request gets a copy of this slot, and the result is read through the one kept here.
    const StatusSlot posted;
    // The job is registered before its message is queued, so that an answer finds something to
    // receive it.
    connection.AddJob<CAddItemJob>(postingId, AddRequest{.item = std::move(reply),
                                                         .parentId = lunch.GetId(),
                                                         .position = NODE_DROPPED,
                                                         .status = posted,
                                                         .replyTo = &lunch});
    ASSERT_TRUE(connection.Queue(posting));

    Texts notes;
    // Registers the noting job before sending, so a failed Send() has a job to end and the failure
    // appears in `notes`.
    const auto search = [&](size_t letters) {
        CFlat request;
        connection.AddJob<CNotingJob>(connection.StartRequest(RequestType::Search, request), notes);
        return connection.Send(request.AppendFlat(SearchFor(letters)));
    };
    // 32710 letters and the 47 other bytes make 32757, one byte more than can be sent.
    EXPECT_FALSE(search(32710));
    EXPECT_EQ(notes, Texts{"failed"});
    // The failure must end the search alone: the posting is neither failed nor sent, and stays in
    // the batch even after the Sync().
    EXPECT_TRUE(posted.IsPending());
    server.Sync();
    EXPECT_EQ(server.Received(Code::AddItem).size(), 0u);

    // 32709 + 47 = 32756 bytes still fit, and this message takes the queued posting along with it.
    EXPECT_TRUE(search(32709));
    server.Sync();
    ASSERT_TRUE(PumpUntil([&] { return !posted.IsPending(); }));
    EXPECT_EQ(posted.Get(), 0);
    EXPECT_EQ(notes, (Texts{"failed", "answered"}));
    const ControlRows searched = server.Run("received", {{"code", Code::Search}});
    // One row shows that the oversized search never reached the server.
    ASSERT_EQ(searched.size(), 1u);
    EXPECT_EQ(FromHex(searched[0].Text("hex")).size(), 32756u);
    EXPECT_EQ(server.Received(Code::AddItem).size(), 1u);
    EXPECT_EQ(ben.Load(kLunch).GetReplyCount(), *replies + 1);
}

} // namespace
