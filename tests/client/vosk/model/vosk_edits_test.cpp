/*
 * Checks how a Vosk changes its tree when items are posted, inserted, deleted, moved, removed or
 * locked, and how it takes a change back if the server refuses. Postings and deletions show in the
 * tree at once, and the answer confirms or reverts them, so many tests hold the answer back and
 * let something else happen first. Trees are compared as text: replies stand in brackets, "*" is a
 * posting that waits, and "..." is a list whose rest is not loaded. The fixture's root starts with
 * a count of 5, which Put leaves alone.
 */
#include "client/vosk/model/user.h"
#include "tests/client/vosk/model/model_fixture.h"
#include "toolkit/outline/node_tracker.h"

namespace {

constexpr char kLocked[] = "Vantrell internal error: an item to be deleted is locked.";
constexpr char kNotDeleted[] =
    "The server could not delete/drop the specified item.  Contact the server administrator for more information.";

class VoskEdits : public CModelFixture {
protected:
    // By default the posting is left unanswered, so that a test can see the reserved place and
    // reply in its own time.
    template <class Item>
    bool Post(CItem* parent, WaitMode wait = WaitMode::NoWait)
    {
        return vosk->AddItem(parent, std::make_unique<Item>(), {}, {}, wait);
    }

    /// Has the list read on from the item, as an outline does that shows it.
    void ReadSiblings(CItem& item, Messages replies)
    {
        // The answer has to be arranged first, because the call below asks the server and uses the
        // reply.
        session->AnswerNext(RequestType::GetSiblings, std::move(replies));
        vosk->GetNextSibling(&item);
    }

    /// Deletes the item, and has the server refuse.
    void RefuseDeletion(CItem& item)
    {
        // DeleteItem returns true since the item is taken out before the server is asked. Any
        // later refusal arrives as a status other than 0 and brings up the message.
        EXPECT_TRUE(vosk->DeleteItem(item, RemovalKind::Delete));
        session->Reply(session->GetJobOf(RequestType::DeleteItem), {StatusReply(99)});
        EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
    }
};

} // namespace

TEST_F(VoskEdits, APostingReservesTheEndOfItsListIfThatIsLoaded)
{
    auto& empty = Put<CSubject>(PostBox(), 20);
    auto& loaded = Put<CSubject>(PostBox(), 30);
    auto& partial = Put<CSubject>(PostBox(), 40);
    Put<CMessage>(loaded, 31);
    Put<CMessage>(partial, 41).SetNextSibling(NODE_DROPPED);

    for (CItem* parent : {&empty, &loaded, &partial})
        EXPECT_TRUE(Post<CMessage>(parent));
    // Subject 40 gets no "*": items between 41 and the posting may still be missing, so the place
    // behind 41 is not known.
    EXPECT_EQ(Discussions(), "20(*) 30(31 *) 40(41 ...)");
    // The count goes up even where no place is reserved, and the root rises from 5 to 8 for the
    // three postings.
    EXPECT_EQ(partial.GetChildCount(), 1);
    EXPECT_EQ(Root().GetChildCount(), 8);
}

TEST_F(VoskEdits, AnAcceptedPostingIsLinkedAndARefusedOneTakesItsCountsBack)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    session->AnswerNext(RequestType::AddItem, {AddedReply(21)});
    EXPECT_TRUE(Post<CMessage>(&subject, WaitMode::Wait));
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"20:6", "3:6", "3:2", "20:100"}));
    // Marks the list as ending behind 21, so that the refused posting below goes into a list that
    // is loaded to its end.
    Loaded(21).SetNextSibling(nullptr);

    // An id of 0 is the refusal. The subject's count returns to 1 and the root's to 6, which still
    // include the accepted reply.
    session->AnswerNext(RequestType::AddItem, {AddedReply(0)});
    EXPECT_FALSE(Post<CMessage>(&subject, WaitMode::Wait));
    EXPECT_EQ(Discussions(), "20(21)");
    EXPECT_EQ(subject.GetChildCount(), 1);
    EXPECT_EQ(Root().GetChildCount(), 6);
}

TEST_F(VoskEdits, ItemsAreInsertedByTypeThenIdAndReplaceTheirOldCopy)
{
    Put<CBulletin>(PostBox(), 50);
    Put<CMessage>(Put<CSubject>(Put<CFolder>(PostBox(), 30), 31), 32);
    Put<CSubject>(PostBox(), 20);
    // Folder 30 is in the tree already. The new copy takes its place without the old contents, so
    // message 32 must be gone from the cache too.
    for (const ItemId id : {40, 25, 30}) {
        auto folder = std::make_unique<CFolder>();
        folder->SetId(id);
        ASSERT_TRUE(vosk->InsertItem(std::move(folder), &PostBox()));
    }
    // The bulletin comes first, then the folders by id, then the subject, although 20 is the
    // lowest id.
    EXPECT_EQ(Discussions(), "50 25 30 40 20");
    EXPECT_EQ(Loaded(20).GetPrevItem(), &Loaded(40));
    EXPECT_EQ(vosk->FindCachedItem(32), nullptr);
}

TEST_F(VoskEdits, DeletingJoinsTheNeighboursAndLowersTheCountsButNotBelowZero)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    auto& reply = Put<CMessage>(subject, 0x22);
    Put<CMessage>(reply, 23);
    Put<CMessage>(subject, 24);

    EXPECT_TRUE(vosk->DeleteItem(reply, RemovalKind::Delete));
    EXPECT_EQ(Discussions(), "20(21 24)");
    // Put did not count the replies, so the subject's count was 0 already and stays there, while
    // the root's goes from 5 to 4.
    EXPECT_EQ(subject.GetChildCount(), 0);
    EXPECT_EQ(Root().GetChildCount(), 4);

    EXPECT_TRUE(vosk->DeleteItem(subject, RemovalKind::Drop));
    EXPECT_EQ(Discussions(), "");
    // A deletion is sent as 04 and a drop as 33, with 20 written as 0x14.
    EXPECT_EQ(session->TakeRequests(), (Texts{"04 22 00 00 00", "33 14 00 00 00"}));
}

TEST_F(VoskEdits, AnItemThatTheServerKeepsGoesBackToItsPlace)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    auto& reply = Put<CMessage>(subject, 22);
    Put<CMessage>(reply, 23);
    Put<CMessage>(subject, 24);
    Put<CSubject>(PostBox(), 30).SetNextSibling(NODE_DROPPED);
    subject.SetChildCount(4);

    RefuseDeletion(reply);
    // Reply 22 returns between its old neighbours, but its own replies were let go, so they show
    // as "..." and are fetched when needed.
    EXPECT_EQ(Discussions(), "20(21 22(...) 24) 30 ...");
    EXPECT_EQ(subject.GetChildCount(), 4);
    EXPECT_EQ(Root().GetChildCount(), 5);
    // The counts of the subject and the root change twice, down at the deletion and up again at
    // the refusal, before the subject's list is reported as changed.
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"22:200", "20:6", "3:6", "20:6", "3:6", "20:40"}));
    // The item that returns is the same object, so the reference from before the deletion is still
    // good.
    EXPECT_EQ(vosk->GetCache()->FindByID(22), &reply);

    RefuseDeletion(subject);
    EXPECT_EQ(Discussions(), "20(...) 30 ...");
    EXPECT_EQ(Root().GetChildCount(), 5);

    session->TakeRequests();
    EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
    session->Reply(session->GetJobOf(RequestType::DeleteItem), {StatusReply(0)});
    EXPECT_EQ(session->TakeRequests().back(), "04 1E 00 00 00");
    // Item 30 was the last one loaded. The open end behind it must pass to its neighbour, or the
    // rest of the list could no longer be fetched.
    EXPECT_EQ(Discussions(), "20(...) ...");
    EXPECT_EQ(boxes.Take(), Texts{});

    CItem& personal = *connection->GetPersonalPostBox();
    Put<CPrivateDiscussion>(personal, 50);
    RefuseDeletion(Loaded(50));
    EXPECT_EQ(Tree(personal.GetFirstChild()), "50");
}

TEST_F(VoskEdits, ARefusedItemGoesBackBesideTheItemsThatSomethingHolds)
{
    // A window that holds a later item, or a view that holds them all, as the tiles do their sections.
    for (const bool holdsAll : {false, true}) {
        // Empties the post box, so that the second pass starts without the items of the first.
        PostBox().SetFirstChild(nullptr);
        Put<CSubject>(PostBox(), 20);
        Put<CSubject>(PostBox(), 30);
        Put<CSubject>(PostBox(), 40).SetNextSibling(NODE_DROPPED);
        // These references last to the end of the pass, so the items are held both while 30 is
        // taken out and while it is put back.
        const CNodeRef first = holdsAll ? &Loaded(20) : nullptr;
        const CNodeRef last = &Loaded(40);
        RefuseDeletion(Loaded(30));
        EXPECT_EQ(Discussions(), "20 30 40 ...") << holdsAll;
        // The link back has to be restored too, or walking up from 40 would skip the returned
        // item.
        EXPECT_EQ(Loaded(40).GetPrevItem(), &Loaded(30));
    }
}

TEST_F(VoskEdits, ARefusalThatComesWhileTheListsEndIsFetchedLeavesThatFetchAlone)
{
    Put<CSubject>(PostBox(), 20);
    Put<CSubject>(PostBox(), 30);
    Put<CSubject>(PostBox(), 40).SetNextSibling(NODE_DROPPED);
    EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
    const JobId deletion = session->GetJobOf(RequestType::DeleteItem);
    session->TakeRequests();

    // The refusal arrives from within the fetch, when the Vosk is already waiting for the items
    // behind 40. Item 30 goes back to its place, and the fetch still has to attach 50 to the end.
    session->OnRequest(RequestType::GetSiblings, [&](CFlat&) {
        session->Reply(deletion, {StatusReply(99)});
        return Messages{SubjectReply({0x0001, 50, kRootPostBoxId})};
    });
    const CNodeRef fetched = vosk->GetNextSibling(&Loaded(40));
    // The handler refers to local variables of this test, so it is removed as soon as the fetch is
    // over.
    session->OnRequest(RequestType::GetSiblings, nullptr);
    EXPECT_EQ(fetched.Get(), &Loaded(50));
    EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
    EXPECT_EQ(Discussions(), "20 30 40 50");
    // A single fetch, from item 40 (0x28), shows that the refusal did not make the Vosk ask again.
    EXPECT_EQ(session->TakeRequests(), Texts{"0A 28 00 00 00 14 01"});
}

TEST_F(VoskEdits, ARefusedItemTakesBackThePendingIdsThatFollowedIt)
{
    Put<CSubject>(PostBox(), 20).SetPendingIds({25});
    // Pending ids belong to the item they follow. While 30 is away, 35 and 36 wait on item 20
    // behind its own 25, and the refusal has to separate them again.
    Put<CSubject>(PostBox(), 30).SetPendingIds({35, 36});
    RefuseDeletion(Loaded(30));
    EXPECT_EQ(Discussions(), "20 30");
    EXPECT_EQ(Loaded(20).GetPendingIds(), PendingIds{25});
    EXPECT_EQ(Loaded(30).GetPendingIds(), (PendingIds{35, 36}));

    // Those of a first discussion wait on the post box meanwhile.
    Loaded(20).SetPendingIds({25, 26});
    Loaded(30).SetPendingIds({});
    RefuseDeletion(Loaded(20));
    EXPECT_EQ(Discussions(), "20 30");
    EXPECT_EQ(PostBox().GetPendingIds(), PendingIds{});
    EXPECT_EQ(Loaded(20).GetPendingIds(), (PendingIds{25, 26}));
}

TEST_F(VoskEdits, ARefusedItemThatTheListHoldsByItsIdMeanwhileIsNotLinkedTwice)
{
    Put<CSubject>(PostBox(), 20);
    Put<CSubject>(PostBox(), 30);
    EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
    // The list now names 30 as an item still to be fetched. Linking the returned object as well
    // would make it appear twice, so the object is let go.
    Loaded(20).SetPendingIds({30});
    session->Reply(session->GetJobOf(RequestType::DeleteItem), {StatusReply(99)});
    boxes.Take();
    EXPECT_EQ(Discussions(), "20");
    EXPECT_EQ(vosk->FindCachedItem(30), nullptr);
}

TEST_F(VoskEdits, CountsThatTheServerSentWhileTheDeletionWaitedStay)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    Put<CMessage>(subject, 22);
    subject.SetChildCount(3);
    Root().SetChildCount(6);

    EXPECT_TRUE(vosk->DeleteItem(Loaded(22), RemovalKind::Delete));
    EXPECT_EQ(subject.GetChildCount(), 2);
    EXPECT_EQ(Root().GetChildCount(), 5);
    // A list update: another reply went meanwhile, and the server still holds this one.
    subject.ApplyServerFlags(2, {});
    Root().ApplyServerFlags(5, {});
    session->Reply(session->GetJobOf(RequestType::DeleteItem), {StatusReply(99)});
    boxes.Take();
    EXPECT_EQ(subject.GetChildCount(), 2);
    EXPECT_EQ(Root().GetChildCount(), 5);
}

TEST_F(VoskEdits, ADeletionEndedWithoutAnAnswerAsksForTheItemAndSaysNothing)
{
    for (const bool isKept : {true, false}) {
        PostBox().SetFirstChild(nullptr);
        Put<CSubject>(PostBox(), 20);
        Put<CSubject>(PostBox(), 30);
        EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
        session->TakeRequests();
        if (isKept)
            session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0001, 30, kRootPostBoxId})});
        else
            session->AnswerNext(RequestType::FetchItems, {EndWordReply()});
        // The request ends without saying whether the item is gone, so the Vosk fetches item 30
        // (0x1E) to find out. The answer above must be ready by then.
        session->EndJob(session->GetJobOf(RequestType::DeleteItem), 0);
        // The fetch runs in the background, so the tree can be compared once its request is no
        // longer open.
        EXPECT_TRUE(PumpUntil([&] { return !connection->HasJob(session->GetJobOf(RequestType::FetchItems)); }));
        EXPECT_EQ(session->TakeRequests(), Texts{"02 01 01 1E 00 00 00"});
        EXPECT_EQ(boxes.Take(), Texts{});
        EXPECT_EQ(Discussions(), isKept ? "20 30" : "20") << isKept;
    }
}

TEST_F(VoskEdits, ARootSectionThatTheServerKeepsGoesBackToItsPlace)
{
    PutRootSection(40);
    PutRootSection(50);
    CNodeTracker tracker;
    ASSERT_TRUE(tracker.Attach(*vosk->GetCache()));
    tracker.SetExpanded(Root(), true, false);

    RefuseDeletion(Loaded(40));
    EXPECT_EQ(Tree(&Root()), "3(4(...)) 40(41) 50(51)");
    // While the deletion waits, section 40 is the root. The refusal has to make section 3 the root
    // again, ahead of 40.
    RefuseDeletion(Root());
    EXPECT_EQ(Tree(&Root()), "3(4(...)) 40(41) 50(51)");
    EXPECT_EQ(Root().GetPrevItem(), nullptr);
    EXPECT_EQ(Loaded(40).GetPrevItem(), &Root());
    // The tracker's state must survive the absence, or the user would find the section collapsed.
    EXPECT_TRUE(tracker.IsExpanded(Root()));
}

TEST_F(VoskEdits, ARootSectionWhosePreviousSectionWentMeanwhileGoesBackInOrder)
{
    PutRootSection(40);
    PutRootSection(50);
    PutRootSection(60);
    EXPECT_TRUE(vosk->DeleteItem(Loaded(50), RemovalKind::Delete));
    // Section 40 was the neighbour behind which 50 would go back. With it gone, 50 has to find its
    // place between 3 and 60.
    EXPECT_TRUE(vosk->RemoveItem(Loaded(40)));
    session->Reply(session->GetJobOf(RequestType::DeleteItem), {StatusReply(99)});
    EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
    EXPECT_EQ(Tree(&Root()), "3(4(...)) 50(51) 60(61)");
    EXPECT_EQ(Loaded(60).GetPrevItem(), &Loaded(50));
}

TEST_F(VoskEdits, AReplyReadInAViewComesBackWithTheStateThatTheViewGaveIt)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    Put<CMessage>(subject, 22);
    CNodeTracker tracker;
    ASSERT_TRUE(tracker.Attach(*vosk->GetCache()));
    tracker.SetExpanded(subject, true, true);

    RefuseDeletion(Loaded(22));
    // The list is read on from 21, as the view would do it. Reply 22 must then stand there once,
    // with its expanded state.
    ReadSiblings(Loaded(21), {MessageReply({0x0001, 22, 20})});
    EXPECT_EQ(Discussions(), "20(21 22)");
    EXPECT_TRUE(tracker.IsExpanded(Loaded(22)));
}

TEST_F(VoskEdits, ARefusedDeletionLeavesNoLinkWaitingForAPostingInItsPlace)
{
    // The posting goes behind the item's neighbour, or alone into the list that the deletion emptied.
    for (const bool hasNeighbour : {true, false}) {
        PostBox().SetFirstChild(nullptr);
        if (hasNeighbour)
            Put<CSubject>(PostBox(), 20);
        Put<CSubject>(PostBox(), 30);
        EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
        const JobId deletion = session->GetJobOf(RequestType::DeleteItem);
        EXPECT_TRUE(Post<CSubject>(&PostBox()));
        // The posting now occupies the place that item 30 left, so the deletion's refusal cannot
        // simply restore the old links.
        EXPECT_EQ(Discussions(), hasNeighbour ? "20 *" : "*");

        session->Reply(deletion, {StatusReply(99)});
        session->Reply(session->GetJobOf(RequestType::AddItem), {AddedReply(0)});
        EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
        // With the posting refused as well, the list has to end in "...". A plain end would hide
        // item 30, which the server still has.
        EXPECT_EQ(Discussions(), hasNeighbour ? "20 ..." : "...");
        EXPECT_EQ(Root().GetChildCount(), 5) << hasNeighbour;
    }
    // Reading the list again brings 30 back, which shows that the open end can really be fetched.
    LoadChildren(PostBox(), {SubjectReply({0x0001, 30, kRootPostBoxId})});
    EXPECT_EQ(Discussions(), "30");
}

TEST_F(VoskEdits, ARefusedDeletionKeepsTheCopyThatAFetchHasBroughtBack)
{
    Put<CSubject>(PostBox(), 20);
    // The open end passes to item 20 when 30 is taken out, and that lets the fetch below bring 30
    // back while its deletion waits.
    Put<CSubject>(PostBox(), 30).SetNextSibling(NODE_DROPPED);
    EXPECT_TRUE(vosk->DeleteItem(Loaded(30), RemovalKind::Delete));
    const JobId deletion = session->GetJobOf(RequestType::DeleteItem);
    session->AnswerNext(RequestType::GetSiblings,
                        {SubjectReply({0x2041, 30, kRootPostBoxId}), SubjectReply({0x0001, 40, kRootPostBoxId})});
    vosk->GetNextSibling(&Loaded(20));
    EXPECT_EQ(Discussions(), "20 30 40");
    // Kept to show that the refusal leaves this copy in the cache and does not put the deleted
    // object in its stead.
    CItem* const copy = &Loaded(30);

    session->Reply(deletion, {StatusReply(99)});
    EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
    EXPECT_EQ(Discussions(), "20 30 40");
    EXPECT_EQ(vosk->GetCache()->FindByID(30), copy);
}

TEST_F(VoskEdits, ADeletionIsSentBeforeTheReadStateThatItBringsAbout)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    Put<CMessage>(subject, 22).SetNew();
    subject.SetHasNewItems();

    EXPECT_TRUE(vosk->DeleteItem(Loaded(22), RemovalKind::Delete));
    // Reply 22 was the only new one, so its deletion also makes the subject read. The deletion
    // (04, item 0x16) must leave before that report (3D).
    const Texts requests = session->TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "04 16 00 00 00");
    EXPECT_EQ(requests[1].substr(0, 2), "3D");
}

TEST_F(VoskEdits, ARefusedReplyToAnItemWhoseDeletionIsRefusedLeavesTheCountsAsTheyWere)
{
    for (const bool replyFirst : {true, false}) {
        auto& subject = Put<CSubject>(PostBox(), replyFirst ? 20 : 30);
        EXPECT_TRUE(Post<CMessage>(&subject));
        const JobId posting = session->GetJobOf(RequestType::AddItem);
        EXPECT_TRUE(vosk->DeleteItem(subject, RemovalKind::Delete));
        const JobId deletion = session->GetJobOf(RequestType::DeleteItem);
        // The posting raises the root's count from 5 to 6 and the deletion lowers it to 5. Both
        // are then refused, and the count must be 5 again in whichever order the answers come.
        EXPECT_EQ(Root().GetChildCount(), 5) << replyFirst;

        if (replyFirst)
            session->Reply(posting, {AddedReply(0)});
        session->Reply(deletion, {StatusReply(99)});
        if (!replyFirst)
            session->Reply(posting, {AddedReply(0)});
        boxes.Take();
        EXPECT_EQ(Root().GetChildCount(), 5) << replyFirst;
        EXPECT_EQ(Discussions(), replyFirst ? "20(...)" : "30(...)") << replyFirst;
        PostBox().SetFirstChild(nullptr);
    }
}

TEST_F(VoskEdits, ADeletionThatCannotBeSentTellsTheUserAndLeavesTheItem)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    Put<CMessage>(subject, 21);
    Put<CMessage>(subject, 22);
    subject.SetChildCount(2);

    session->RefuseSends();
    // Returns true although nothing could be sent: the failure is treated like a refusal, with the
    // same message and the item and counts put back.
    EXPECT_TRUE(vosk->DeleteItem(Loaded(22), RemovalKind::Delete));
    EXPECT_EQ(boxes.Take(), Texts{kNotDeleted});
    EXPECT_FALSE(session->IsHungUp());
    EXPECT_EQ(Discussions(), "20(21 22)");
    EXPECT_EQ(subject.GetChildCount(), 2);
    EXPECT_EQ(Root().GetChildCount(), 5);
    session->RefuseSends(false);
}

TEST_F(VoskEdits, AnItemKnownOnlyByItsIdLeavesTheListAloneWhenTheServerKeepsIt)
{
    Put<CSubject>(PostBox(), 20);
    // Is registered so that it can be found by id, but no list links to it. The refusal must
    // restore the count without adding the item to the post box.
    CSubject found;
    found.SetId(30);
    found.SetParent(&PostBox());
    vosk->RegisterItem(found);

    RefuseDeletion(found);
    EXPECT_EQ(Discussions(), "20");
    EXPECT_EQ(Root().GetChildCount(), 5);
}

TEST_F(VoskEdits, ALockedItemOrReplyRefusesTheDeletionAndNothingChanges)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    auto& reply = Put<CMessage>(subject, 21);
    for (CItem* held : std::initializer_list<CItem*>{&subject, &reply}) {
        // Holds the item for one pass. A lock on the reply stops the deletion of its subject too,
        // since the reply would go with it.
        const CNodeRef lock = held;
        EXPECT_FALSE(vosk->DeleteItem(subject, RemovalKind::Delete));
        EXPECT_EQ(boxes.Take(), Texts{kLocked});
        EXPECT_EQ(Discussions(), "20(21)");
    }
    // The check comes before any change, so neither the count nor the server has noticed the
    // attempt.
    EXPECT_EQ(Root().GetChildCount(), 5);
    EXPECT_EQ(session->TakeRequests(), Texts{});
}

TEST_F(VoskEdits, TheRootPassesToTheNextSectionButTheOnlyOneStays)
{
    // The next section is not loaded, so it has to be fetched before the Vosk can tell whether the
    // root is the only section.
    Root().SetNextSibling(NODE_DROPPED);
    session->AnswerNext(RequestType::GetSiblings, {SectionReply({0x1011, 50})});
    EXPECT_TRUE(vosk->DeleteItem(Root(), RemovalKind::Delete));
    // Root() now gives section 50, which must have no link back to the deleted one.
    EXPECT_EQ(Tree(&Root()), "50(51)");
    EXPECT_EQ(Root().GetPrevItem(), nullptr);
    EXPECT_EQ(session->TakeRequests().back(), "04 03 00 00 00");

    EXPECT_FALSE(vosk->DeleteItem(Root(), RemovalKind::Delete));
    EXPECT_EQ(boxes.Take(), Texts{"You cannot delete the only root-level section in a vosk."});
    EXPECT_EQ(boxes.All().back().caption, "Delete Section");
    EXPECT_EQ(session->TakeRequests(), Texts{});
}

TEST_F(VoskEdits, RemovingAnItemKeepsWhatWasToFollowItFetchable)
{
    auto& first = Put<CSubject>(PostBox(), 20);
    auto& second = Put<CSubject>(PostBox(), 30);
    second.SetPendingIds({31, 32});
    second.SetNextSibling(NODE_DROPPED);
    // A request for the items behind 30 is under way when 30 is removed, and its removal must not
    // lose the open end.
    vosk->RequestSiblings(second);

    EXPECT_TRUE(vosk->RemoveItem(second));
    EXPECT_EQ(Discussions(), "20 ...");
    // The ids 31 and 32 move to the item before, from which they can still be fetched.
    EXPECT_EQ(first.GetPendingIds(), (PendingIds{31, 32}));
}

TEST_F(VoskEdits, AMovedDiscussionTakesItsDepthsFromItsNewPlace)
{
    auto& inner = Put<CFolder>(Put<CFolder>(PostBox(), 20), 21);
    auto& subject = Put<CSubject>(PostBox(), 30);
    auto& reply = Put<CMessage>(subject, 31);

    vosk->MoveItem(subject, inner);
    EXPECT_EQ(Discussions(), "20(21(30(31)))");
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"30:10", "21:40"}));
    // The folders 20 and 21 have depths 0 and 1, so the subject gets 2 and its reply 3. The
    // replies must be updated along with the item that moves.
    EXPECT_EQ(std::pair(subject.GetDepth(), reply.GetDepth()), std::pair(2, 3));

    vosk->MoveItem(subject, PostBox());
    EXPECT_EQ(Discussions(), "20(21) 30(31)");
    EXPECT_EQ(std::pair(subject.GetDepth(), reply.GetDepth()), std::pair(0, 1));
}

TEST_F(VoskEdits, MovingTheRootSectionLeavesItsSiblingAsRoot)
{
    // Kept as a reference, because Root() gives section 50 after the move.
    CItem& oldRoot = Root();
    CSection& other = PutRootSection(50);
    vosk->MoveItem(oldRoot, other);
    // The old root keeps its contents and goes behind the post box 51, which stays first in its
    // section.
    EXPECT_EQ(Tree(&Root()), "50(51 3(4(...)))");
    EXPECT_EQ(oldRoot.GetDepth(), 1);
}

TEST_F(VoskEdits, ALockChangesHandsOnlyWhenTheServerAgrees)
{
    auto& document = Put<CFileDocument>(Put<CFolder>(PostBox(), 20), 21);
    // Any status other than 0 leaves the lock as it was: 109 keeps the document unlocked here, and
    // 99 below keeps it locked by this user.
    session->AnswerNext(RequestType::LockFile, {StatusReply(109)});
    EXPECT_FALSE(vosk->LockFile(document));
    EXPECT_FALSE(document.IsLocked());

    session->AnswerNext(RequestType::LockFile, {StatusReply(0)});
    EXPECT_TRUE(vosk->LockFile(document));
    session->AnswerNext(RequestType::UnlockFile, {StatusReply(99)});
    EXPECT_FALSE(vosk->UnlockFile(document));
    EXPECT_TRUE(document.IsLockedByMe(*vosk));

    session->AnswerNext(RequestType::UnlockFile, {StatusReply(0)});
    EXPECT_TRUE(vosk->UnlockFile(document));
    EXPECT_FALSE(document.IsLocked());
    EXPECT_EQ(viewer.TakeChanges(), Texts{"21:4"});
}

TEST_F(VoskEdits, AnFyiAboutAPrivateDiscussionFetchesItsParticipantsAgain)
{
    auto& discussion = Put<CPrivateDiscussion>(*connection->GetPersonalPostBox(), 0x20);
    // The discussion counts as loaded beforehand, so the second request below comes from the FYI
    // and not from a first load.
    discussion.SetLoaded();
    session->AnswerNext(RequestType::FetchItems,
                        {PrivateDiscussionReply({0x0002, 0x20, kPersonalPostBoxId}, {kOwnUserId, 0x77})});

    vosk->SendFyi(Put<CMessage>(discussion, 0x21), {std::make_shared<CUser>(0x77)}, "Hi");
    EXPECT_EQ(session->TakeRequests(), (Texts{"03 01 00 00 00 00 00 00 07 0D 00 21 00 00 00 01 00 02 48 69 77 00 00 00",
                                              "02 02 01 20 00 00 00"}));
    // User 0x77 is in the list because the fetched record says so: the request for item 0x20
    // follows the FYI to that user.
    EXPECT_EQ(discussion.GetParticipants(), (std::vector<ItemId>{kOwnUserId, 0x77}));
    EXPECT_EQ(viewer.TakeChanges(), Texts{"32:20"});
}
