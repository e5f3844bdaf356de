/*
 * Sends updates of a section, given byte by byte, to a logged-in client and compares the tree of
 * discussions, the notices the viewer got and the section's child count. SetUp() builds one fixed
 * cache and opens the update job, and Send() puts that job's id before the given bytes. The
 * updates are hex text with little-endian numbers, so 14000000 is item 20. Where a single change
 * adds an item, the last byte is its record type as server_records.cpp writes it, such as 13 for a
 * subject (19).
 */
#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/file_items.h"
#include "client/vosk/model/held_item.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "tests/support/ui_driver.h"

#include <algorithm>

namespace {

class SectionUpdate : public CLoginFixture {
protected:
    // What Discussions() gives right after SetUp(). Tests whose updates must have no effect
    // compare against it.
    static constexpr char kTree[] = "15(16) 20(21 22) 30";

    /// Folder 15 holds a document, and 40 is pending behind subject 30.
    void SetUp() override
    {
        LogIn();
        // A record with flags 0x3041 or 0x2041 expects another of its list to follow, and one with
        // 0x0001 closes the list. Record 30 has 0x0081 and is followed by the ids of items that
        // are not sent yet, here 40, and by an end word.
        LoadChildren(PostBox(), {FolderReply({0x3041, 15, 4, 1}), SubjectReply({0x3041, 20, 4, 2}),
                                 SubjectReply({0x0081, 30, 4}), PendingIdsReply({40}), EndWordReply()});
        LoadChildren(Loaded(15), {DocumentReply({0x0001, 16, 15, 3})});
        LoadChildren(Loaded(20), {MessageReply({0x2041, 21, 20}), MessageReply({0x0001, 22, 20})});
        job = connection->RequestDynUpdate(Loaded<CSection>(3), &viewer);
        // Item 40 must still be pending when a test starts, so FetchItems is answered only from
        // here on. An update that adds a reply to 40 makes the client fetch it, and it then stands
        // after 30.
        session->OnRequest(RequestType::FetchItems, [](CFlat&) { return Messages{SubjectReply({0x0001, 40, 4})}; });
    }

    void Send(const CFlat& update) { session->Reply(job->GetId(), {update}); }
    void Send(std::string_view hex) { Send(FlatOf(hex)); }

    /// Leaves out the notices of items that leave the cache.
    std::string TakeChanges()
    {
        std::string text;
        // The colon is part of the comparison, so "20:200" is left out while a mask such as 1200
        // would stay. The rest keep their order of arrival, on which the expected texts depend.
        for (const std::string& change : viewer.TakeChanges())
            text += change.ends_with(":200") ? "" : change + ' ';
        return std::string(TrimRight(text));
    }

    std::string Discussions() const { return Tree(PostBox().GetFirstChild()); }

    // Becomes empty when the job ends, which is how tests see that an update ended it. Send()
    // needs it to be set.
    WeakRef<CDynUpdateJob> job;
};

// The single updates start with 00 and the kind of change. For additions and deletions the
// discussion, the parent and the item follow: "reply added" names 20, 22 and 50, so the list below
// 22 is dropped while the news is told of discussion 20.
const struct {
    const char* name;
    const char* update;
    const char* tree;
    // Item id in decimal, change bits in hexadecimal. 3:6 stands in the rows where one item more
    // or fewer is counted for the section, as when "reply deleted" turns 5 into 4.
    const char* changes;
    // The 5 comes from DefaultSections(). A list brings a new count behind its first byte: 0900
    // gives 9, and the folder removed by the same list lowers that to 8.
    int sectionCount = 5;
} kUpdates[] = {
    {"reply deleted", "00 00 14000000 14000000 15000000", "15(16) 20(22) 30", "20:6 3:6 21:10", 4},
    {"subject dropped", "00 04 14000000 04000000 14000000", "15(16) 30", "20:6 3:6 20:10", 4},
    {"subject added", "00 01 32000000 04000000 32000000 13", "15(16) 20(21 22) 30 ...", "3:2 4:80"},
    {"folder added", "00 01 32000000 04000000 32000000 08", "15(16) ...", "3:2 20:40"},
    {"bulletin added", "00 01 32000000 04000000 32000000 05", "...", "3:2 4:400 4:800"},
    {"reply added", "00 01 14000000 16000000 32000000 0B", "15(16) 20(21 22(...)) 30", "20:6 3:6 3:2 20:1100", 6},
    {"added to a folder", "00 01 0F000000 0F000000 32000000 09", "...", "15:6 3:6 3:2 4:400 4:800", 6},
    {"added to a pending subject", "00 01 28000000 28000000 32000000 0B", "15(16) 20(21 22) 30 40", "3:2 30:1100"},
    {"discussion changed", "00 02 14000000 00000000 00000000", "15(16) 20(...) 30", "20:100"},
    {"content changed", "00 0A 15000000", "15(16) 20(21 22) 30", "21:20"},
    {"absent document unlocked", "00 09 63000000", "15(16) 20(21 22) 30", ""},
    {"list: replies deleted and added", "02 0900 01 00 14000000 00000000 0100 00 01 1E000000 00000000 0100 01",
     "15(16) 20(...) 30(?)", "20:100 30:1100", 9},
    {"list: subject added and removed", "02 0900 00 01 32000000 32000000 0000 00 04 0F000000 00000000",
     "20(21 22) 30 ...", "4:80 15:6 3:6 15:10", 8},
    {"list: pending subject changed", "01 0500 00 01 28000000 00000000 0100 01", "15(16) 20(21 22) 30 40", "30:1100"},
    {"list: everything", "02 0900 00 05 00000000 00000000", "...", "4:400 4:800", 9},
};

} // namespace

TEST_F(SectionUpdate, ChangesTheTreeAndTellsTheViews)
{
    for (const auto& [name, update, tree, changes, sectionCount] : kUpdates) {
        // Logs in anew for each row, since the row before may have changed the tree, the count or
        // the pending item.
        SetUp();
        Send(update);
        EXPECT_EQ(Discussions(), tree) << name;
        EXPECT_EQ(TakeChanges(), changes) << name;
        EXPECT_EQ(Root().GetChildCount(), sectionCount) << name;
    }
}

TEST_F(SectionUpdate, AWindowsHoldOnAnItemGivesWayToTheServerAlone)
{
    CMessageBoxes boxes;
    const CHeldItem reply(&Loaded(21));
    const CHeldItem other(&Loaded(30));
    EXPECT_FALSE(vosk->RemoveItem(Loaded(30)));
    EXPECT_EQ(boxes.Take(), Texts{"Vantrell internal error: an item to be deleted is locked."});

    // Names subject 20 alone. The held reply 21 goes with it, so its holder must become empty and
    // know that the server did it, while the hold on 30 stays as it was.
    Send("00 04 14000000 04000000 14000000");
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_EQ(Discussions(), "15(16) 30");
    EXPECT_EQ(Root().GetChildCount(), 4);
    EXPECT_FALSE(reply);
    EXPECT_TRUE(reply.WasRemovedByServer());
    EXPECT_EQ(other.Get(), &Loaded(30));
    EXPECT_FALSE(other.WasRemovedByServer());
}

TEST_F(SectionUpdate, AListThatAHoldKeepsIsReadAgainOnceTheHoldGoesUnlessTheVoskCloses)
{
    constexpr char kEverything[] = "02 0900 00 05 00000000 00000000";
    // What lies below the discussions goes where nothing holds it.
    constexpr char kHeld[] = "15(...) 20(21(...) 22(...)) 30";
    for (const bool closes : {false, true}) {
        SetUp();
        // Holding 22 keeps the lists on the way to it, so 15, 20, 21 and 30 stay. Document 16 is
        // not on that way and goes, which leaves 15 with a dropped list.
        CNodeRef held = &Loaded(22);
        Send(kEverything);
        // The second update meets a tree that is already half dropped and must lead to the same
        // tree and the same notices.
        Send(kEverything);
        EXPECT_EQ(Discussions(), kHeld) << closes;
        EXPECT_EQ(TakeChanges(), "4:400 4:800 4:400 4:800") << closes;

        // Has to come before the release, which is what sets off the second dropping. A vosk that
        // is closing must not start it.
        if (closes)
            vosk->NotifyClosing(CloseReason::ByUser);
        held.Release();
        // The release itself tells the views nothing. The list is dropped, with its notices,
        // during Settle().
        EXPECT_EQ(TakeChanges(), "") << closes;
        Settle();
        EXPECT_EQ(Discussions(), closes ? kHeld : "...") << closes;
        EXPECT_EQ(TakeChanges(), closes ? "" : "4:400 4:800") << closes;
    }
}

TEST_F(SectionUpdate, NothingOfACutUpdateIsApplied)
{
    for (const auto& update : kUpdates) {
        const std::vector<uint8_t> bytes = FromHex(update.update);
        // In the list "replies deleted and added" the first entry is still whole without the last
        // byte, and yet it must not take effect.
        Send(CFlat(ByteSpan(bytes).first(bytes.size() - 1)));
        EXPECT_EQ(Discussions(), kTree) << update.name;
        EXPECT_EQ(TakeChanges(), "") << update.name;
        EXPECT_EQ(Root().GetChildCount(), 5) << update.name;
        // A cut update ends the job, so the next row needs a new one. A new login is not needed,
        // because the cache is unchanged.
        ASSERT_FALSE(job);
        job = connection->RequestDynUpdate(Loaded<CSection>(3), &viewer);
    }
}

TEST_F(SectionUpdate, AnItemOfTheWrongTypeIsLeftAlone)
{
    // These are whole, but do not fit the items they name. Subject 20 (14000000), for instance,
    // gets a lock and a document record, and behind user C8000000 stands type 13, a subject, where
    // UserReply() writes 12. Unlike a cut update they leave the job running, and Send() goes on
    // using it.
    const CFlat updates[] = {
        FlatOf("00 00 14000000 14000000 03000000"),
        FlatOf("00 02 03000000 00000000 00000000"),
        FlatOf("00 07 14000000 64000000"),
        FlatOf("00 08").AppendFlat(DocumentReply({0x0001, 20, 4})),
        FlatOf("01 0500 00 01 03000000 00000000 0100 00"),
        FlatOf("00 07 10000000 C8000000 0100 13"),
        FlatOf("00 08").AppendFlat(SubjectReply({0x0001, 16, 15})),
        FlatOf("00 03 14000000"),
        FlatOf("01 0500 00 02 14000000 00000000"),
    };
    for (const CFlat& update : updates) {
        Send(update);
        EXPECT_EQ(Discussions(), kTree);
        EXPECT_EQ(TakeChanges(), "");
    }
}

TEST_F(SectionUpdate, AListEntryAboutAReplyTellsOfItsNewsAndOfWhatLiesBelowIt)
{
    // LoadChildren() answers the request that it makes the client send, so the list below 21 must
    // first count as not known.
    Loaded(21).SetFirstChild(NODE_UNKNOWN);
    LoadChildren(Loaded(21), {MessageReply({0x0001, 23, 21})});
    Send("01 0500 00 00 15000000 00000000 0000 01");
    EXPECT_TRUE(Loaded(21).HasNewItems());
    EXPECT_EQ(TakeChanges(), "");

    // Takes the mark of news from 21 and gives one to 22. The list below 21 was loaded and is now
    // dropped, while 22 had no children and now has a list that is not known.
    Send("02 0500 00 01 15000000 00000000 0000 00 01 16000000 00000000 0000 01");
    EXPECT_FALSE(Loaded(21).HasNewItems());
    EXPECT_TRUE(Loaded(22).HasNewItems());
    EXPECT_EQ(Discussions(), "15(16) 20(21(...) 22(?)) 30");
    EXPECT_EQ(TakeChanges(), "21:1100 22:1100");
}

TEST_F(SectionUpdate, DocumentsFollowTheirLocksAndRevisions)
{
    const CFileDocument& document = Loaded<CFileDocument>(16);
    Send(FlatOf("00 07 10000000 C9000000").AppendFlat(UserReply(0x0001, 201, "Jones", "Bob")));
    EXPECT_EQ(document.GetLockOwner()->GetName().GetLast(), "Jones");
    Send("00 09 10000000");
    EXPECT_FALSE(document.IsLocked());

    // This record names the lock owner by id alone, and the user himself is known from the first
    // lock. It also gives 99 children, but the 3 from SetUp() stay.
    Send(FlatOf("00 08").AppendFlat(DocumentReply({0x0001, 16, 15, 99}, 201, 2)));
    EXPECT_EQ(document.GetVersion(), 2);
    EXPECT_EQ(document.GetChildCount(), 3);
    EXPECT_EQ(document.GetLockOwner(), connection->GetUserCache().Lookup(201));
    EXPECT_EQ(TakeChanges(), "16:4 16:4 16:4");
}

TEST_F(SectionUpdate, AfterUnsubscribingOnlyTheEndCounts)
{
    // The job lives on until the server ends it with FF, and ignores the updates that come before
    // that.
    job->Unsubscribe();
    Send("00 0A 15000000");
    EXPECT_EQ(TakeChanges(), "");
    Send("FF");
    EXPECT_FALSE(job);
}

TEST_F(SectionUpdate, AnOldDiscussionFindsItsPlaceInThePersonalSection)
{
    CItem& postBox = *connection->GetPersonalPostBox();
    LoadChildren(postBox,
                 {PrivateDiscussionReply({0x2041, 50, 11}, {100}), PrivateDiscussionReply({1, 60, 11}, {100})});
    // These messages carry no job id, so they go through Deliver(). The FF does not stop the one
    // behind it. Item 55 (37000000) belongs between 50 and 60, so the list is kept up to 50 and
    // dropped from there.
    session->Deliver({FlatOf("34 FF"), FlatOf("34 00 01 37000000 0B000000 37000000 13")});
    EXPECT_EQ(Tree(postBox.GetFirstChild()), "50 ...");
    EXPECT_TRUE(connection->GetPersonalSection()->HasNewItems());
}
