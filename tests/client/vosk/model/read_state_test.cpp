/*
 * Checks how reading items clears the new marks of their parents, here called jewels, and which
 * requests tell the server. SetUp builds the chain root 3, section 80, post box 81, subject 96,
 * reply 97 and its reply 98. The tests mark single items or whole trees as read, then compare the
 * jewels, the sorted requests and the changes a viewer saw. Where part of the tree is not loaded,
 * a jewel may go only once nothing new can be hidden there.
 */
#include "client/vosk/model/read_state.h"

#include "tests/client/vosk/model/model_fixture.h"

namespace {

/// A subsection with one discussion, whose two replies are all that is new in the Vosk.
class ReadState : public CModelFixture {
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        section = &Put<CSection>(Root(), 0x50);
        subject = &Put<CSubject>(*section->GetFirstChildItem(), 0x60);
        reply = &Put<CMessage>(*subject, 0x61);
        deepReply = &Put<CMessage>(*reply, 0x62);

        Root().SetHasNewInSubsections();
        // The first argument is the item's count: two replies for the subject, and the subject
        // with its replies for the section.
        section->ApplyServerFlags(3, ServerFlag::HasNewItems);
        subject->ApplyServerFlags(2, ServerFlag::HasNewItems);
        reply->SetNew();
        deepReply->SetNew();
    }

    /// Of the subject, its section and the root.
    std::vector<bool> Jewels() const
    {
        return {subject->HasNewItems(), section->HasNewItems(), Root().HasNewInSubsections()};
    }

    /// Sorted, since read marks ride on whichever packet leaves next.
    Texts TakeRequests()
    {
        // Marks that still wait for a packet would be missing from the list, so they are sent off
        // first.
        connection->FlushReadMarks();
        Texts requests = session->TakeRequests();
        std::sort(requests.begin(), requests.end());
        return requests;
    }

    CItem* section = nullptr;
    CItem* subject = nullptr;
    CItem* reply = nullptr;
    CItem* deepReply = nullptr;
};

} // namespace

TEST_F(ReadState, ReadingTheLastNewReplyClearsTheJewelsAllTheWayUp)
{
    MarkItemRead(*vosk, *reply);
    // The deeper reply is still new, so no parent may change yet.
    EXPECT_EQ(Jewels(), (std::vector{true, true, true}));

    MarkItemRead(*vosk, *deepReply);
    EXPECT_EQ(Jewels(), (std::vector{false, false, false}));
    EXPECT_TRUE(deepReply->IsStateChanged() && subject->IsStateChanged());
    // Both replies share one 3C request with a count of 2, while section, subject and root are
    // reported one by one.
    EXPECT_EQ(TakeRequests(),
              (Texts{"3C 02 00 61 00 00 00 62 00 00 00", "3D 50 00 00 00 00", "3D 60 00 00 00 00", "3F 03 00 00 00"}));
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"80:2", "3:2", "96:2"}));
}

TEST_F(ReadState, AJewelStaysWhileSomeRepliesAreNotLoaded)
{
    // The list behind the deeper reply goes on at the server and might hold something new, so the
    // subject keeps its jewel and so do its parents.
    deepReply->SetNextSibling(NODE_DROPPED);
    MarkItemRead(*vosk, *reply);
    MarkItemRead(*vosk, *deepReply);
    EXPECT_EQ(Jewels(), (std::vector{true, true, true}));
}

TEST_F(ReadState, ASiblingSectionIsFetchedBeforeTheParentLosesItsJewel)
{
    section->SetNextSibling(NODE_DROPPED);
    // The fetched section 0x70 has news of its own, which keeps the root's jewel although the
    // first section loses its own.
    session->AnswerNext(RequestType::GetSiblings, {SectionReply({0x1011, 0x70, kRootSectionId, 1, 0x01})});
    MarkTreeRead(*vosk, *subject);
    EXPECT_EQ(Jewels(), (std::vector{false, false, true}));
}

TEST_F(ReadState, ALoadedTreeIsMarkedItemByItem)
{
    MarkTreeRead(*vosk, *section->GetFirstChildItem());
    EXPECT_EQ(Jewels(), (std::vector{false, false, false}));
    EXPECT_EQ(TakeRequests(),
              (Texts{"3C 02 00 61 00 00 00 62 00 00 00", "3D 50 00 00 00 00", "3D 60 00 00 00 00", "3F 03 00 00 00"}));
}

TEST_F(ReadState, ATreeThatIsPartlyLoadedIsMarkedByOneRequestForItsSection)
{
    // Replies below the last one may exist unseen, so marking item by item could miss some; one 3B
    // request covers section 0x50 instead.
    deepReply->SetFirstChild(NODE_UNKNOWN);
    MarkTreeRead(*vosk, *section->GetFirstChildItem());
    EXPECT_EQ(Jewels(), (std::vector{false, false, false}));
    EXPECT_FALSE(deepReply->IsNew() || connection->GetReadList().IsUnread(0x62));
    EXPECT_EQ(TakeRequests(), (Texts{"3B 50 00 00 00 00", "3F 03 00 00 00"}));
}

TEST_F(ReadState, AGroupBesideTheSectionsIsNoSubsection)
{
    // A section may hold groups as well as subsections.
    section->SetNextSibling(NODE_DROPPED);
    // Item 0x70 comes back as a group, 112 in the tree below. It is linked like a section but
    // cannot keep the root's jewel.
    session->AnswerNext(RequestType::GetSiblings, {FlatOf("0100 0D 70000000 03000000 0008AF2F 00000000 0000 0147")});
    MarkTreeRead(*vosk, *subject);
    EXPECT_EQ(Jewels(), (std::vector{false, false, false}));
    EXPECT_EQ(Tree(&Root()), "3(4(...) 80(81(96(97(98)))) 112)");
}
