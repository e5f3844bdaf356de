/*
 * Checks the outline, a view of the discussion tree that can hide discussions that are not new and
 * fetches what is missing while it is walked. The fixture roots an outline at discussion 20, and
 * List walks it through GetFirstChild and GetNextSibling as a reader would. The readiness calls
 * answer at once and at most send a request, whereas the walking calls may wait, during which
 * items or the outline itself can go.
 */
#include "client/vosk/model/vosk_outline.h"

#include "tests/client/vosk/model/model_fixture.h"

namespace {

using Ids = std::vector<ItemId>;

/// Three discussions, of which only the second is new.
class VoskOutline : public CModelFixture {
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        Put<CSubject>(PostBox(), 20);
        Put<CSubject>(PostBox(), 30).SetNew();
        Put<CSubject>(PostBox(), 40);
        outline = std::make_unique<CVoskOutline>(*vosk, true);
        outline->SetRoot(&Loaded(20));
    }

    // An empty parent stands for the top level, which begins at the outline's root.
    Ids List(const CNodeRef& parent = {})
    {
        Ids ids;
        for (CNodeRef node = outline->GetFirstChild(parent); node; node = outline->GetNextSibling(node))
            ids.push_back(AsItem(node)->GetId());
        return ids;
    }

    std::unique_ptr<CVoskOutline> outline;
};

} // namespace

TEST_F(VoskOutline, NewOnlyModeHidesDiscussionsButNotReplies)
{
    Put<CMessage>(Loaded(30), 31);
    Put<CMessage>(Loaded(30), 32);
    vosk->SetNewOnly(true);
    EXPECT_EQ(List(), Ids{30});
    EXPECT_EQ(List(&Loaded(30)), (Ids{31, 32}));
    // Discussion 20 comes before 30 but is not new, so the mode skips it here too.
    EXPECT_FALSE(outline->GetPrevSibling(&Loaded(30)));
    EXPECT_FALSE(outline->GetParent(&Loaded(30)));
    EXPECT_EQ(outline->GetParent(&Loaded(31)), &Loaded(30));

    Loaded(30).ClearNew();
    EXPECT_EQ(List(), Ids{});
    vosk->SetNewOnly(false);
    EXPECT_EQ(List(), (Ids{20, 30, 40}));
    EXPECT_EQ(session->TakeRequests(), Texts{});
}

TEST_F(VoskOutline, AListThatIsNotLoadedIsAskedForOnceAndIsNotReady)
{
    Loaded(40).SetNextSibling(NODE_DROPPED);
    vosk->SetNewOnly(true);
    EXPECT_TRUE(outline->IsFirstChildReady({}));
    // Discussion 40 is loaded but not new, so the search goes past it and meets the dropped link.
    // With the mode off, 40 itself is the answer and 30 is ready.
    EXPECT_FALSE(outline->IsNextSiblingReady(&Loaded(30)));
    vosk->SetNewOnly(false);
    EXPECT_TRUE(outline->IsNextSiblingReady(&Loaded(30)));
    EXPECT_FALSE(outline->IsNextSiblingReady(&Loaded(40)));
    EXPECT_EQ(session->TakeRequests(), Texts{"0A 28 00 00 00 14 09"});

    // The reply holds no record, which settles that nothing follows 40; a known end counts as
    // ready.
    session->Reply(session->GetJobOf(RequestType::GetSiblings), {EndWordReply()});
    EXPECT_TRUE(outline->IsNextSiblingReady(&Loaded(40)));
}

TEST_F(VoskOutline, WhatANewOnlyListLeftOutIsFetchedInBothDirections)
{
    PostBox().SetPendingIds({15});
    Loaded(20).SetPendingIds({25});
    Loaded(30).SetPendingIds({35});
    session->OnRequest(RequestType::FetchItems, [](CFlat& request) {
        // Skips two bytes to reach the id and answers with that same id, so the order of the
        // fetches does not matter.
        request.Take(2);
        return Messages{SubjectReply({0x0001, request.ReadU32(), kRootPostBoxId})};
    });

    // Id 35 is pending on 30, so it belongs between 30 and 40 and is fetched on the way back.
    EXPECT_EQ(AsItem(outline->GetPrevSibling(&Loaded(40)))->GetId(), 35u);
    EXPECT_EQ(List(), (Ids{15, 20, 25, 30, 35, 40}));
}

TEST_F(VoskOutline, TheRootMovesOnWhenItsDiscussionIsRemoved)
{
    for (const Ids& left : {Ids{30, 40}, Ids{40}, Ids{}}) {
        CItem& first = *PostBox().GetFirstChildItem();
        // The outline is told while the node is still in the model, and only then is the item
        // removed.
        outline->OnNodeRemoved(&first);
        ASSERT_TRUE(vosk->RemoveItem(first));
        EXPECT_EQ(List(), left);
    }
}

TEST_F(VoskOutline, AnOutlineMayGoWhileItWaitsAndMayOutliveItsVosk)
{
    CVoskOutline survivor(*vosk, true);
    survivor.SetRoot(&Loaded(20));
    Loaded(20).SetPendingIds({25});
    // Destroys the outline while its own GetNextSibling waits for item 25; the call must still
    // return, with null.
    PostCall(kNoWindow, [&] { outline.reset(); });
    session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0001, 25, kRootPostBoxId})});
    EXPECT_FALSE(outline->GetNextSibling(&Loaded(20)));

    LogOut();
    EXPECT_FALSE(survivor.GetFirstChild({}));
}
