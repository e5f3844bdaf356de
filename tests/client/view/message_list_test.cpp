/*
 * Drives a message list against a test server and compares its rows, its current item and the
 * requests the server received with what is expected. The fixture's helpers act through clicks,
 * keys and commands, then wait until the list is idle, so most checks see a settled state. Tests
 * about waiting hold an answer back with server.Fault() and call server.Sync() or stand->Show()
 * instead, because the fixture's Sync() loops for as long as the list is busy. Where time matters,
 * a CTestClock holds the timers until the test advances it.
 */
#include "client/base/command_ids.h"
#include "platform/controls/scroll_bar.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "tests/client/view/outline_fixture.h"

#include <algorithm>
#include <tuple>

namespace {

using MessageList = COutlineFixture;

const Texts kCompanyRows{"Welcome to Vantrell", "Moving to the second floor", "Port Alder has ordered twelve gauges"};
// The replies have no title, so each reads as the first three words of its text. A single ">" on
// all five means that they share one depth.
const Texts kOpenedCompanyRows{
    "Welcome to Vantrell", "Moving to the second floor", ">Does the lab",  ">The tank stays",
    ">Good. Then we",      ">Will the network",          ">The cables go", "Port Alder has ordered twelve gauges"};

TEST_F(MessageList, ListsASectionAndOpensADiscussionWithSingleRepliesInOneColumn)
{
    Show("Tidewater");
    EXPECT_EQ(Rows(), kCompanyRows);
    Ui().DoubleClick(TextOf("Moving to the second floor"));
    Sync();
    EXPECT_EQ(Rows(), kOpenedCompanyRows);
    Show("Archive");
    EXPECT_EQ(Rows(), Texts{});
}

TEST_F(MessageList, AnItemIsReadWhenItIsPaintedAsTheFocusedCurrentRow)
{
    Show("Tidewater");
    const CItem& order = ItemOf("Port Alder has ordered twelve gauges");
    Select("Moving to the second floor");
    // The row is already in the list here, but it is not the current one, so showing it does not
    // count as reading it.
    EXPECT_TRUE(order.IsNew());
    PressKey(VK_DOWN);
    // There is no Sync() after the key, so the item must have become read by the time PressKey()
    // returns.
    EXPECT_FALSE(order.IsNew());
    EXPECT_TRUE(order.IsStateChanged());
    // The read mark waits in the client as a changed state until it is flushed. Sync() then lets
    // the server take it in before the server is asked.
    client.Connection().FlushReadMarks();
    Sync();
    EXPECT_FALSE(server.IsUnread("Port Alder has ordered twelve gauges", kUser));
}

TEST_F(MessageList, CollapsingDismissesWhatIsNewInASubjectButNotInAFolder)
{
    Show("Engineering");
    for (const auto& [title, staysNew] : {std::pair{"Specifications", true}, {"TG-200 release schedule", false}}) {
        // The first Open() expands the row and the second collapses it. The assertion in between
        // makes sure that expanding alone has not used up the new items, which would make the last
        // check meaningless.
        Open(title);
        ASSERT_TRUE(ItemOf(title).HasNewItems()) << title;
        Open(title);
        EXPECT_EQ(ItemOf(title).HasNewItems(), staysNew) << title;
    }
}

TEST_F(MessageList, SubscribesAfterSevenSecondsOrAClickAndUnsubscribesOnLeaving)
{
    CTestClock clock;
    // These are totals since the start of the test, not differences. Sync() comes first so that
    // requests still under way are counted.
    const auto counts = [&] {
        Sync();
        return std::pair(server.Received(Code::Subscribe).size(), server.Received(Code::Unsubscribe).size());
    };
    Show("Sales");
    // Each section has its own wait of 7000 ms. Leaving Sales at 6900 drops its wait, and the next
    // 6900 belong to Support, so 13800 ms pass without a subscription. The 100 ms after that
    // complete the wait for Support.
    clock.Advance(6900);
    Show("Support");
    clock.Advance(6900);
    EXPECT_EQ(counts(), std::pair(0ul, 0ul));
    clock.Advance(100);
    EXPECT_EQ(counts(), std::pair(1ul, 0ul));
    Show("Sales");
    EXPECT_EQ(counts(), std::pair(1ul, 1ul));
    // The clock stands still from here on, so this subscription comes from the click.
    Select("Boat show in March");
    EXPECT_EQ(counts(), std::pair(2ul, 1ul));

    // Support was unsubscribed when Sales was shown, so this post arrives while the list is not
    // following the section.
    server.Post("Ben Okafor", "Support", "Spare bolts", "Where are they?");
    // Leaving Sales ends its subscription, and Support, which now holds something new, is
    // subscribed to without any wait.
    Show("Support");
    EXPECT_EQ(counts(), std::pair(3ul, 2ul));
    EXPECT_EQ(Rows().back(), "Spare bolts");

    // After this notice the list may go while it is subscribed to Support without sending another
    // unsubscribe, so the count stays at 2.
    Vosk().NotifyClosing(CloseReason::ByUser);
    stand->list.reset();
    server.Sync();
    EXPECT_EQ(server.Received(Code::Unsubscribe).size(), 2u);
}

TEST_F(MessageList, TheFirstDiscussionOfASectionThatWasEmptyAtLoginShowsWhenTheSectionIsOpened)
{
    // The section is loaded before anything is posted, so the client knows it as empty when the
    // new discussion is announced.
    const CNodeRef archive = &client.Load("Archive");
    server.Post("Ben Okafor", "Archive", "Old invoices", "They are in the basement.");
    Sync();
    ASSERT_TRUE(AsItem(archive)->HasNewItems());

    // The outline asks for the section's updates before it counts the empty list as held.
    Show("Archive");
    // Comparing the whole list also proves that the section was subscribed to once and not again.
    EXPECT_EQ(server.Received(Code::Subscribe), Texts{"29 00 08 00 00"});
    EXPECT_EQ(Rows(), Texts{"Old invoices"});
    EXPECT_TRUE(IsEnabled(Command::kNextNewMessage));
}

TEST_F(MessageList, ForgetsASubscriptionThatHasEnded)
{
    server.Refuse(Code::Subscribe, 255);
    Show("Sales");
    // A click subscribes at once, so the refusal has arrived before the section is left. With no
    // subscription in force there is nothing to end.
    Select("Boat show in March");
    Show("Support");
    EXPECT_EQ(server.Received(Code::Unsubscribe).size(), 0u);
}

TEST_F(MessageList, FollowsWhatOthersPostAndDelete)
{
    Show("Sales");
    // The click in Open() also subscribes to Sales, which is how the changes below reach the list
    // without its being shown again.
    Open("Boat show in March");
    const uint32_t reply = server.Post("Ben Okafor", "Boat show in March", "", "Sunday suits me better");
    server.Post("Ben Okafor", "Sales", "Price list", "Is there a new one?");
    server.Run(
        "post",
        {{"user", "Grace Holt"}, {"parent", "Sales"}, {"kind", "bulletin"}, {"title", "Targets"}, {"text", "Up"}});
    Sync();
    // The bulletin goes to the top although it was posted last. The reply joins its open
    // discussion, and the new subject goes to the end.
    EXPECT_EQ(Rows(), (Texts{"Targets", "Boat show in March", ">I can do", ">Sunday suits me", "Price list"}));

    Select("Sunday suits me");
    server.Run("delete", {{"item", reply}});
    Sync();
    // Deleting the current item leaves no current item, rather than moving on to a neighbour.
    EXPECT_EQ(Current(), "");
    // This time the current row is a reply that vanishes because its whole discussion is deleted.
    Select("I can do");
    for (const char* const title : {"Targets", "Boat show in March"})
        server.Run("delete", {{"item", title}});
    Sync();
    EXPECT_EQ(Rows(), Texts{"Price list"});

    server.Run("delete", {{"item", "Price list"}});
    Sync();
    EXPECT_EQ(Rows(), Texts{});
    // A list that has become empty through deletions must still take in a first row.
    server.Post("Ben Okafor", "Sales", "Anyone here?", "Hello");
    Sync();
    EXPECT_EQ(Rows(), Texts{"Anyone here?"});
    // None of the deletions may bring up a message box.
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(MessageList, NextNewVisitsEachNewItemAndThenStays)
{
    Show("Tidewater");
    Run(Command::kNextNewMessage);
    // Nothing is current after Show(), so the search starts at the top. The first new item is a
    // reply inside a closed discussion, which is opened to reach it.
    EXPECT_EQ(Current(), "The cables go");
    EXPECT_EQ(Rows(), kOpenedCompanyRows);
    Run(Command::kNextNewMessage);
    EXPECT_EQ(Current(), "Port Alder has ordered twelve gauges");
    // Moving on removes the mark from the item just left, while the current one keeps its mark
    // even though the section has nothing new any more.
    EXPECT_FALSE(List().IsMarkedInView(ItemOf("The cables go")));
    EXPECT_TRUE(List().IsMarkedInView(*List().GetCurrentItem()));
    EXPECT_FALSE(stand->GetCurrentSection()->HasNewItems());
    Run(Command::kNextNewMessage);
    EXPECT_EQ(Current(), "Port Alder has ordered twelve gauges");
}

TEST_F(MessageList, NewOnlyHidesWhatIsReadUntilTheUserGoesThere)
{
    Show("Firmware");
    // The item is fetched before the filter is turned on, since ItemOf() throws for an item that
    // has no row.
    CItem& read = ItemOf("Filtering out the waves");
    Run(Command::kNewOnly);
    EXPECT_EQ(Rows(), Texts{"Build 41 is on the server"});
    // Going to a hidden item switches the filter off for good instead of making an exception for
    // one row.
    List().GoToItem(read);
    Sync();
    EXPECT_FALSE(Vosk().IsNewOnly());
    EXPECT_EQ(Current(), "Filtering out the waves");
    EXPECT_EQ(Rows().front(), "Filtering out the waves");
}

TEST_F(MessageList, NewOnlyAsksForNothingInASectionWithoutNewItems)
{
    Vosk().GetPostBox(&client.Load("Sales"));
    Vosk().SetNewOnly(true);
    // The post box and the mode are set up before this, so that the count below is about what
    // showing the section asks for.
    server.Run("forget");
    Show("Sales");
    EXPECT_EQ(server.Received(Code::GetChildren).size(), 0u);

    Show("Firmware");
    EXPECT_EQ(Rows(), Texts{"Build 41 is on the server"});
    // The command toggles. The mode is on here, so it is turned off, and the items that have been
    // read must now be listed too.
    Run(Command::kNewOnly);
    EXPECT_EQ(Rows(), (Texts{"Filtering out the waves", "Build 41 is on the server"}));
}

TEST_F(MessageList, TheMarkerAndAPullOpenAndCloseTheText)
{
    Show("Tidewater");
    const char* const title = "Welcome to Vantrell";
    // The row is looked up again on each call. A closed row stays within a height of 50, and one
    // that shows its text is taller.
    const auto isOpen = [&] {
        Sync();
        return Posted(title).GetHeight() > 50;
    };
    Ui().Click(*Posted(title).moreMarker + CPoint{3, -4});
    EXPECT_TRUE(isOpen());
    // The click on the marker has also made the row current, so the key acts on it.
    PressKey(VK_SPACE);
    EXPECT_FALSE(isOpen());

    const CPoint start = TextOf(title);
    InjectMouse(Ui().Handle(), MouseAction::LeftDown, start);
    // The steps build on each other. A pull of 4 does nothing and 5 opens the text; it stays open
    // at 1 and closes again at 0. After a pull as far as 86, going back to 0 leaves it open.
    for (const auto& [dy, open] :
         {std::pair{4, false}, {5, true}, {1, true}, {0, false}, {5, true}, {86, true}, {0, true}}) {
        InjectMouse(Ui().Handle(), MouseAction::Move, start + CPoint{0, dy});
        EXPECT_EQ(isOpen(), open) << dy;
    }
    InjectMouse(Ui().Handle(), MouseAction::LeftUp, start);
}

TEST_F(MessageList, KeysSteerTheTiles)
{
    Show("Sales");
    PressKey(VK_ESCAPE);
    TypeText("\b,<.>=/\\");
    // The stand merely records the moves, so the section stays the same and every key is tried on
    // the same list. Escape gives "parent" and the backspace gives "back"; the shifted and
    // unshifted forms of a key do the same.
    EXPECT_EQ(stand->moves,
              (Texts{"parent", "back", "previous", "previous", "next", "next", "down", "personal", "root"}));
}

TEST_F(MessageList, NamesTheParticipantsOfTheCurrentPrivateDiscussion)
{
    Show("Personal");
    Select("A second engineer for firmware");
    EXPECT_NE(stand->participants.find("Lindqvist"), std::string::npos);
    List().ClearOutline();
    Settle();
    EXPECT_EQ(stand->participants, "");
}

TEST_F(MessageList, MayGoWhileItWaitsForTheServer)
{
    // The section and its post box are loaded before the fault is set, so that the wait falls
    // inside the Show() below.
    CSection& sales = client.Load<CSection>("Sales");
    Vosk().GetPostBox(&sales);
    server.Fault("withhold", Code::GetChildren);
    // The posted call runs while DisplayItem() waits and destroys the list in the middle of its
    // own method. The answer is released after that, so it finds no list.
    PostCall(kNoWindow, [&] {
        stand->list.reset();
        server.Run("release");
    });
    stand->Show(&sales);
    EXPECT_FALSE(Vosk().IsBusy());
}

TEST_F(MessageList, IsBusyOnlyWhileItsRowsAreMissing)
{
    Show("Sales");
    Select("Boat show in March");
    server.Fault("withhold", Code::GetChildrenRecursive);
    PressKey(VK_RETURN);
    // The fixture's Sync() would never return here, because the withheld answer keeps the list
    // busy.
    server.Sync();
    EXPECT_TRUE(Vosk().IsBusy());
    stand->Show(nullptr);
    EXPECT_FALSE(Vosk().IsBusy());
}

class LongMessageList : public COutlineFixture {
public:
    LongMessageList() : COutlineFixture({"--generate", "1x2000x10"}) {}

    /// With the clock stopped, moves the view's short timers on until a move that had to wait for the server has
    /// finished: a round that neither asks the server nor changes a row.
    void FinishMove(CTestClock& clock)
    {
        // The server's traffic is part of the state because a round may send a request and change
        // no row yet.
        const auto state = [&] {
            return std::tuple{Rows(), List().GetScrollBar().GetScrollPos(), server.Run("traffic").at(0).Format()};
        };
        Sync();
        // The limit of 50 rounds, or 10000 ms on the test clock, turns an endless move into a
        // failure instead of a hang.
        for (int round = 0; round < 50; ++round) {
            const auto before = state();
            clock.Advance(200);
            Sync();
            if (state() == before)
                return;
        }
        ADD_FAILURE() << "the move never finished";
    }
};

TEST_F(LongMessageList, TheScrollBarCountsRepliesWithoutLoadingThem)
{
    Show("Section 1");
    EXPECT_EQ(server.Received(Code::GetSiblings).size(), 0u);
    Open("Discussion 2");
    // Row 0 is Discussion 1, whose ten hidden replies take the indexes 1 to 10. Discussion 2 is
    // therefore row 1 with index 11, its replies are rows 2 to 11, and Discussion 3 is row 12 with
    // index 22.
    const auto indexOf = [&](int row) { return List().GetNodeIndex(List().GetRows()[row].GetNode()); };
    // Far apart at first, so that each is counted afresh, and then as neighbours.
    for (const auto& [row, index] : {std::pair{2, 12}, {0, 0}, {12, 22}, {1, 11}, {2, 12}, {1, 11}, {0, 0}})
        EXPECT_EQ(indexOf(row), index) << row;
    // Indexes 5 and 8 both fall on hidden replies of Discussion 1. The nearer row is found: 5 is
    // closer to 0, and 8 is closer to 11.
    for (const auto& [index, row] : {std::pair{0, 0}, {5, 0}, {8, 1}, {11, 1}, {12, 2}, {22, 12}})
        EXPECT_EQ(List().FindRow(List().GetNodeAtIndex(index).Get()), row) << index;

    // A hundred discussions of eleven nodes each lie in front of Discussion 101.
    List().SetTopNode(List().GetNodeAtIndex(1100));
    Sync();
    EXPECT_EQ(Rows().front(), "Discussion 101");
    EXPECT_EQ(List().GetScrollBar().GetScrollPos(), 1100);
    // This one request comes from opening Discussion 2, so the jump has loaded no replies.
    EXPECT_EQ(server.Received(Code::GetChildrenRecursive).size(), 1u);
}

TEST_F(LongMessageList, PagingKeepsTheScrollBarOnTheCountFromTheStart)
{
    CTestClock clock;
    Show("Section 1");
    Open("Discussion 2");
    // Discussion 1, then Discussion 2 and its replies in the order shown.
    Texts opened = Rows();
    opened.resize(12);
    // Words end at blanks and not at line breaks, so "2.7\r\nThe" counts as one word.
    ASSERT_EQ(opened[11], ">>>Reply 2.7\r\nThe gauge");
    // Each discussion with its ten replies counts eleven, whether they are shown or not.
    const auto indexOfTop = [&] {
        const std::string top = Rows().front();
        // std::size counts the literal's closing null, which makes 11 and so skips the blank too:
        // "Discussion 101" gives 101 and the index 1100.
        if (top.starts_with("Discussion "))
            return 11 * (ParseInt(top.substr(std::size("Discussion"))) - 1);
        // The search skips the two discussions at the front. A reply at position 11 has the index
        // 21, because the ten hidden replies of Discussion 1 count as well.
        const auto reply = std::ranges::find(opened.begin() + 2, opened.end(), top);
        return reply == opened.end() ? -1 : static_cast<int>(reply - opened.begin()) + 10;
    };
    // The last Page Up leaves a reply of Discussion 2 at the top.
    for (const UINT key : {VK_NEXT, VK_NEXT, VK_NEXT, VK_PRIOR, VK_NEXT, VK_PRIOR, VK_PRIOR}) {
        PressKey(key);
        FinishMove(clock);
        ASSERT_NE(indexOfTop(), -1) << Rows().front();
        EXPECT_EQ(List().GetScrollBar().GetScrollPos(), indexOfTop()) << Rows().front();
    }
    // This is the last reply, index 21, just in front of Discussion 3.
    EXPECT_EQ(Rows().front(), opened[11]);
}

TEST_F(LongMessageList, APageDownThatWaitsDoesNotKeepItsItemFromBeingDeleted)
{
    const CTestClock stoppedClock;
    Show("Section 1");
    Select("Discussion 15");
    // Page Down needs further discussions, so withholding them leaves the move unfinished while
    // its item is deleted.
    server.Fault("withhold", Code::GetSiblings);
    PressKey(VK_NEXT);
    server.Run("delete", {{"item", "Discussion 15"}});
    server.Sync();
    EXPECT_EQ(boxes.Take(), Texts{});
    Settle();
    // Position 14 is the fifteenth row, where Discussion 15 stood.
    EXPECT_EQ(Rows().at(14), "Discussion 16");
}

} // namespace
