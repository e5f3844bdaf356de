/*
 * Deletes discussions on a server that refuses, and checks that the client's list is restored
 * whole. The client takes an item out before the answer is known, so a refusal has to put it back
 * at its old place, even while more of the list is arriving or while ids of left-out items hang on
 * its neighbours. Faults are armed before the request they are to strike, and Sync() lets the
 * refusal be handled before the list is examined.
 */
#include "client/vosk/model/message.h"
#include "platform/core/text.h"
#include "tests/server/fixture/server_fixture.h"

namespace {

/// Thirty discussions, of which a list brings 24 at a time.
struct DeletionOverTcp : CServerFixture {
    DeletionOverTcp() : CServerFixture({"--generate", "1x30x0"}) {}

    /// The titles of the discussions that are loaded, without fetching.
    Texts Loaded() const
    {
        Texts titles;
        // Goes from the root section to its post box and on to the discussions. GetNextItem()
        // gives null at a marker such as NODE_DROPPED too, so the result ends where the loaded run
        // ends.
        for (const CItem* item = Vosk().GetRootItem()->GetFirstChildItem()->GetFirstChildItem(); item;
             item = item->GetNextItem())
            titles.push_back(static_cast<const CSubject*>(item)->GetSubject());
        return titles;
    }

    CMessageBoxes boxes;
};

Texts Discussions(int first, int last)
{
    Texts titles;
    for (int number = first; number <= last; ++number)
        titles.push_back(Format("Discussion %d", number));
    return titles;
}

} // namespace

TEST_F(DeletionOverTcp, ARefusalThatComesAheadOfTheListsEndPutsTheItemBackAndTheEndStillComes)
{
    CSubject& last = client.Load<CSubject>("Discussion 24");
    // The first 24 are loaded and the chain breaks off here, so asking for the next sibling will
    // need a request.
    ASSERT_EQ(last.GetNextSibling(), NODE_DROPPED);
    const CNodeRef held = &last;
    server.Fault("refuse", Code::DeleteItem, {{"value", 99}});
    // Holds the refusal back until GetSiblings comes into play, which puts it ahead of the end of
    // that list.
    server.Fault("withhold", Code::DeleteItem, {{"until", static_cast<int>(Code::GetSiblings)}});
    ASSERT_TRUE(Vosk().DeleteItem(client.Load("Discussion 23"), RemovalKind::Delete));
    server.Sync();
    // The answer is still withheld, yet the item is already out: 24 - 1 = 23.
    EXPECT_EQ(Loaded().size(), 23u);

    server.Run("forget");
    const CNodeRef next = Vosk().GetNextSibling(held);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.As<CSubject>()->GetSubject(), "Discussion 25");
    server.Sync();
    EXPECT_EQ(Loaded(), Discussions(1, 30));
    // The client had no need to end the list's job itself, as the server's end still found it.
    EXPECT_EQ(server.Received(Code::EndJob), Texts{});
    EXPECT_EQ(boxes.Take(), Texts{"The server could not delete/drop the specified item.  Contact the server "
                                  "administrator for more information."});
}

TEST_F(DeletionOverTcp, ARefusedDiscussionOfANewOnlyListTakesBackTheIdsThatFollowedIt)
{
    for (const char* title : {"Discussion 2", "Discussion 4", "Discussion 5"})
        server.Run("set-read", {{"item", title}, {"user", kUser}});
    server.Run("account", {{"user", kUser}, {"ordinal", 100}});
    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    Vosk().SetNewOnly(true);
    CItem& postBox = *Vosk().GetRootItem()->GetFirstChildItem();
    // Three of thirty are read and left out, which gives 27. Their ids hang on the discussions
    // before them: 2 on Discussion 1, and 4 and 5 on Discussion 3.
    ASSERT_EQ(client.LoadChildren(&postBox).size(), 27u);

    CItem& third = *Vosk().FindCachedItem(server.IdOf("Discussion 3"));
    server.Refuse(Code::DeleteItem, 99);
    ASSERT_TRUE(Vosk().DeleteItem(third, RemovalKind::Delete));
    server.Sync();
    boxes.Take();
    // If 4 and 5 stayed with Discussion 1, they would later be linked in ahead of 3.
    EXPECT_EQ(Vosk().FindCachedItem(server.IdOf("Discussion 1"))->GetPendingIds(),
              PendingIds{server.IdOf("Discussion 2")});
    const CItem* const back = Vosk().FindCachedItem(server.IdOf("Discussion 3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPendingIds(), (PendingIds{server.IdOf("Discussion 4"), server.IdOf("Discussion 5")}));

    // Fetched siblings are linked in behind the current item, so the loop passes over them as
    // well.
    for (CItem* item = postBox.GetFirstChildItem(); item; item = item->GetNextItem())
        ASSERT_TRUE(item->FetchPendingSiblings(Vosk(), WaitMode::Wait));
    EXPECT_EQ(Loaded(), Discussions(1, 30));
}
