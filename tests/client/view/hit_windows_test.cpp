/*
 * Drives a client's search window and track window through simulated clicks, keys and menus
 * against a test server, and checks what the server received and what the windows show. The
 * fixtures build on each other: a common one reads and clicks list rows, and one for each window
 * opens it and hands it to the client's Vosk object. A typical test posts items or sets up a fault
 * on the server, works a control, calls Sync and then compares rows, context pane and request
 * bytes. Faults must be set before the action that meets them, and handlers for dialogs before the
 * click that opens them.
 */
#include "client/base/command_ids.h"
#include "client/base/search_expr.h"
#include "client/dialogs/user_list.h"
#include "client/view/hit_context.h"
#include "client/view/search_frame.h"
#include "client/view/search_hits.h"
#include "client/view/track_frame.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "platform/core/clock.h"
#include "platform/frames/test_menus.h"
#include "platform/system/profile.h"
#include "tests/client/view/viewer_fixture.h"
#include "tests/support/hex.h"

#include <algorithm>
#include <tuple>

using namespace Command;
using enum CSearchBar::ControlId;

namespace {

// Common ground for both windows. The lists of the two differ in type, so the helpers take a base
// class of them and work by row index.
class CHitWindowFixture : public CViewerFixture {
public:
    // Clicks five pixels below the row's top edge, so the row must be laid out before its place is
    // read. The assertion ends only this helper on a bad index, and the calling test carries on.
    void ClickRow(CMessageList& list, int index)
    {
        ASSERT_LT(index, list.GetRows().GetSize());
        UiWindow(list).Click({40, list.GetRows()[index].GetTop() + 5});
        Sync();
        Sync();
    }

    // Keeps row order, so an index into the result is also a row index for ClickRow. Each row must
    // hold a CReference, because the cast is used unchecked.
    static std::vector<ItemId> ListReferredIds(const CHits& list)
    {
        std::vector<ItemId> ids;
        for (int i = 0; i < list.GetRows().GetSize(); ++i)
            ids.push_back(list.GetRows()[i].GetNode().As<CReference>()->GetReferredItem().id);
        return ids;
    }

    // Gives 0 when nothing is current, so a comparison with a real id fails as an ordinary
    // expectation instead of dereferencing null.
    static ItemId CurrentId(const CMessageList& list)
    {
        return list.GetCurrentItem() ? list.GetCurrentItem()->GetId() : 0;
    }

    /// Opens the first row's context menu and chooses the command. Gives the menu's labels, a disabled one in
    /// brackets.
    Texts ChooseFromContextMenu(CMessageList& list, UINT command)
    {
        Texts labels;
        CTimer chooser;
        // The menu is answered from this timer, so it has to run before the right click. A tick
        // that finds no tracked menu does nothing and leaves the job to a later one.
        chooser.Start(1, [&] {
            if (GetTrackedMenu().IsNull())
                return;
            for (const MenuItem& item : GetTrackedMenu().GetItems())
                labels.push_back(item.enabled ? item.text : "(" + item.text + ")");
            EndTrackedMenu(command);
        });
        UiWindow(list).RightClick({40, list.GetRows()[0].GetTop() + 5});
        Sync();
        Sync();
        return labels;
    }

    // Take hands over the texts gathered since the last call, which lets a loop check the boxes of
    // each case separately.
    CMessageBoxes boxes;
};

class SearchWindow : public CHitWindowFixture {
public:
    // The base class must come first, since opening the frame needs the Vosk object that it
    // provides.
    void SetUp() override
    {
        CHitWindowFixture::SetUp();
        window = CSearchFrame::Open(Vosk());
        Vosk().SetSearchWindow(window);
        Choose(kSearch);
    }

    UiWindow Control(UINT id) { return UiWindow(window->GetBar()).Item(id); }
    CSearchHits& Results() { return window->GetResults(); }

    // The start button turns into the stop button while a search runs, so this needs an idle bar.
    // Called during a search, it would end that one instead of starting another.
    void Search(const std::string& text)
    {
        Control(kTextId)->SetWindowText(text);
        Control(kStartId).Click();
        Sync();
        Sync();
    }

    CSearchFrame* window = nullptr;
};

// Has no SetUp of its own, so that a test can use the track list without a window. The others call
// Open first.
class TrackWindow : public CHitWindowFixture {
public:
    void Open()
    {
        Vosk().GetTrackList().RequestMarks();
        window = CTrackFrame::Open(Vosk());
        Vosk().SetTrackWindow(window);
        Choose(kTrack);
        Sync();
    }

    // An id that is not listed gives the index one past the last row, which the assertion in
    // ClickRow then reports.
    void ClickEntry(ItemId referred)
    {
        const std::vector<ItemId> ids = ListReferredIds(window->GetHitList());
        ClickRow(window->GetHitList(), static_cast<int>(std::ranges::find(ids, referred) - ids.begin()));
    }

    CTrackFrame* window = nullptr;
};

} // namespace

TEST(SearchRequest, CarriesEveryOption)
{
    // The id lists differ in length or content, so writing two of them in the wrong order would
    // change the expected bytes.
    const SearchRequest request{.text = "a|b",
                                .period = {{0x30000000, 0x30000100}},
                                .sortBySection = true,
                                .messages = false,
                                .users = false,
                                .filePattern = "*.TXT",
                                .authorIds = {5, 6},
                                .groupIds = {2},
                                .sectionIds = {3},
                                .maxHits = 500};
    EXPECT_EQ(Hex(request.Flatten()),
              "04 00 00 00 00 00 00 00 00 30 00 01 00 30 05 2A 2E 54 58 54 01 00 01 00 01 03 61 7C 62 00 "
              "02 00 00 00 05 00 00 00 06 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 F4 01 00 00");
}

TEST(SearchRequest, AnUnreasonableHitLimitBecomes200)
{
    // The accepted range is 10 to 500, both included. A value outside it is not moved to the
    // nearer bound: 9 and 501 both give 200, as does text that is no number.
    const std::pair<const char*, uint32_t> cases[] = {{"9", 200}, {"10", 10}, {"500", 500}, {"501", 200}, {"x", 200}};
    for (const auto& [text, limit] : cases) {
        CProfile().WriteString("Vantrell", "MaxSearchHits", text);
        EXPECT_EQ(ReadMaxSearchHits(), limit) << text;
    }
}

TEST_F(SearchWindow, OpensAHitThatWasNeverLoadedWithItsWordsLit)
{
    // The arguments are author, parent, title and body. A reply is posted under a discussion and
    // has no title.
    const ItemId reply = server.Post("Ben Okafor", "Lunch on Friday", "", "Or the taco van");
    Search("taco");
    EXPECT_EQ(server.Received(Code::Search),
              Texts{"01 00 00 00 00 00 00 00 00 00 00 00 00 00 03 2A 2E 2A 01 01 01 01 01 04 74 61 63 6F 00 "
                    "00 00 00 00 00 00 00 00 00 00 00 00 C8 00 00 00"});
    ASSERT_EQ(ListReferredIds(Results()), std::vector{reply});
    // The result list knows the hit by its id alone. Without this check, the click below might
    // only show an item that was already loaded.
    ASSERT_FALSE(Vosk().FindCachedItem(reply));

    ClickRow(Results(), 0);
    CHitContext& context = window->GetContextPane();
    EXPECT_EQ(CurrentId(context), reply);
    EXPECT_EQ(context.GetRows().GetSize(), 4);
    // Each range is a start and a length: "Or the " takes up 7 characters and "taco" the next 4.
    EXPECT_EQ(context.GetHighlightRanges("Or the taco van"), (TextRanges{{7, 4}}));

    Control(kGoTo).Click();
    Sync();
    EXPECT_EQ(Tiles().GetCurrentSection()->GetName(), "Lounge");
    EXPECT_EQ(CurrentId(Tiles().GetOutline()), reply);
}

TEST_F(SearchWindow, TheContextPaneShowsADiscussionThatTheServerKeptAgain)
{
    const ItemId discussion = server.Post(kUser, "Lounge", "Taco van", "On Fridays");
    Search("taco");
    ClickRow(Results(), 0);
    CHitContext& context = window->GetContextPane();
    ASSERT_EQ(CurrentId(context), discussion);

    CMessageBoxes boxes;
    // The refusal is set up before the deletion, which first succeeds on the client's side:
    // DeleteItem gives true and the pane loses its model at once. Only Sync brings the server's
    // answer, and with it the message and the discussion's return to the pane.
    server.Refuse(Code::DeleteItem, 99);
    ASSERT_TRUE(Vosk().DeleteItem(*Vosk().FindCachedItem(discussion), RemovalKind::Delete));
    EXPECT_FALSE(context.GetModel());
    Sync();
    EXPECT_EQ(boxes.Take(), Texts{"The server could not delete/drop the specified item.  Contact the server "
                                  "administrator for more information."});
    EXPECT_EQ(CurrentId(context), discussion);
    EXPECT_EQ(context.GetRows().GetSize(), 1);
}

TEST_F(SearchWindow, ShowsEveryKindOfHit)
{
    CHitContext& context = window->GetContextPane();
    Search("capacity");
    ClickRow(Results(), 0);
    // Opening a hit must not have cost the client its session; the lines below would otherwise
    // work on a Vosk object that is gone or closing.
    ASSERT_TRUE(client.GetVosk() && !Vosk().IsClosing());
    EXPECT_EQ(CurrentId(context), server.IdOf("Battery life in the cold"));
    EXPECT_TRUE(context.GetSelectedChip());

    Search("baud near parity");
    ClickRow(Results(), 0);
    EXPECT_EQ(CurrentId(context), server.IdOf("SERIAL.TXT"));

    // The word is the name of a section, and the pane lists the one discussion in it.
    Search("lounge");
    ClickRow(Results(), 0);
    ASSERT_EQ(context.GetRows().GetSize(), 1);
    EXPECT_EQ(AsItem(context.GetRows()[0].GetNode())->GetId(), server.IdOf("Lunch on Friday"));

    Search("advertise");
    ClickRow(Results(), 0);
    EXPECT_EQ(context.GetContextSection(), client.Connection().GetPersonalSection());

    Search("webb or okafor");
    EXPECT_EQ(Results().GetNodeCount(), 2);
    ClickRow(Results(), 0);
    // The pane was showing the hit of the search before, so this also proves that a user hit
    // clears it.
    EXPECT_FALSE(context.GetModel());
}

TEST_F(SearchWindow, FindsAHitAmongTheIdsThatANewOnlyListLeftOut)
{
    Vosk().SetNewOnly(true);
    GoTo("Firmware");
    Search("vanished");
    ClickRow(Results(), 0);
    // The list holds only the ids of what it left out, so one lookup is needed to learn which of
    // them leads to the hit.
    EXPECT_EQ(server.Received(Code::Locate).size(), 1u);
    EXPECT_EQ(window->GetContextPane().GetRows().GetSize(), 3);

    Vosk().SetNewOnly(false);
    Sync();
    // With the filter off again, both discussions are there once: the one placed for the hit was
    // neither lost nor added a second time.
    EXPECT_EQ(client.LoadChildren(Tiles().GetOutline().GetContextPostBox()).size(), 2u);
}

/// A server whose lookups name the earlier discussions of the hit's post box too, and a hit in a reply in Lounge's
/// fifth discussion, all of it read.
class FullPathSearch : public SearchWindow {
public:
    void SetUp() override
    {
        SearchWindow::SetUp();
        server.Run("paths", {{"full", 1}});
        // Gathers the five discussions in the order in which the section lists them, for
        // comparison with ListDiscussions. The reply then goes under the last one, "Umbrellas".
        lounge.push_back(server.IdOf("Lunch on Friday"));
        for (const char* title : {"Kettle", "Stapler", "Parking", "Umbrellas"})
            lounge.push_back(server.Post("Ben Okafor", "Lounge", title, "Whose is it?"));
        reply = server.Post("Ben Okafor", lounge.back(), "", "Mine is the zebra one");
        // Comes after the posts, since it has to mark them read as well. A new-only list of the
        // section is then empty.
        server.Run("set-read", {{"item", "Lounge"}, {"user", kUser}});
    }

    /// Gives the bodies of the fetches that lead to the reply.
    Texts OpenHit()
    {
        // Received goes on gathering over the whole test, so the fetches made by SetUp and GoTo
        // are dropped first.
        server.Run("forget");
        Search("zebra");
        ClickRow(Results(), 0);
        EXPECT_EQ(CurrentId(window->GetContextPane()), reply);
        Texts path;
        // Other fetches may be made while the hit opens. Only those that end with these bytes
        // belong to the path.
        std::ranges::copy_if(server.Received(Code::FetchItems), std::back_inserter(path),
                             [](const std::string& body) { return body.ends_with("19 00 30 00"); });
        return path;
    }

    // Turns the new-only filter off to see the left-out discussions too. That changes the state
    // under test, so it must come after OpenHit and the checks on the filtered list.
    std::vector<ItemId> ListDiscussions()
    {
        Vosk().SetNewOnly(false);
        Sync();
        std::vector<ItemId> ids;
        for (const CNodeRef& discussion : client.LoadChildren(AsItem(Vosk().GetPostBox(&client.Load("Lounge")))))
            ids.push_back(AsItem(discussion)->GetId());
        return ids;
    }

    std::vector<ItemId> lounge;
    ItemId reply = 0;
};

TEST_F(FullPathSearch, ASectionThatWasNeverListedGetsItsDiscussionsInTurn)
{
    EXPECT_EQ(OpenHit(), Texts{"01 06 0B 00 28 00 0D 00 30 00 10 00 30 00 13 00 30 00 16 00 30 00 19 00 30 00"});
    EXPECT_EQ(ListDiscussions(), lounge);
}

TEST_F(FullPathSearch, TheDiscussionsThatANewOnlyListLeftOutInFrontOfTheHitStayLeftOut)
{
    Vosk().SetNewOnly(true);
    GoTo("Lounge");
    // Everything in the section was marked read, so the filtered list starts with no rows and all
    // five discussions are known only as left out.
    ASSERT_EQ(Tiles().GetOutline().GetRows().GetSize(), 0);
    EXPECT_EQ(OpenHit(), Texts{"01 02 16 00 30 00 19 00 30 00"});
    EXPECT_EQ(window->GetContextPane().GetRows().GetSize(), 2);
    EXPECT_EQ(ListDiscussions(), lounge);
}

TEST_F(FullPathSearch, TheHitTakesItsPlaceAmongThoseLeftOutBehindANewDiscussion)
{
    // Makes the third of the five discussions the only row. The hit belongs to the fifth, so it
    // has to find its place behind "Stapler" and past "Parking", which is still left out.
    server.Run("set-read", {{"item", "Stapler"}, {"user", kUser}, {"read", 0}});
    Vosk().SetNewOnly(true);
    GoTo("Lounge");
    ASSERT_EQ(Tiles().GetOutline().GetRows().GetSize(), 1);
    EXPECT_EQ(OpenHit(), Texts{"01 02 16 00 30 00 19 00 30 00"});
    EXPECT_EQ(window->GetContextPane().GetRows().GetSize(), 2);
    EXPECT_EQ(ListDiscussions(), lounge);
}

TEST_F(SearchWindow, EveryEndUnlocksTheBar)
{
    // Checks the state that each way of ending must lead to: the button reads Start again, the
    // text can be edited, and the result list shows the given message, or none for 0.
    const auto expectIdle = [&](int messageId) {
        EXPECT_EQ(Control(kStartId).Text(), "S&tart");
        EXPECT_TRUE(Control(kTextId).IsEnabled());
        EXPECT_EQ(Results().GetMessageId(), messageId);
    };
    Search("budget");
    expectIdle(61287);

    server.Refuse(Code::Search, 99);
    Search("gauge");
    expectIdle(0);

    // Lets two answers through and holds back the rest, so the search stays under way with two
    // hits listed.
    server.Fault("withhold", Code::Search, {{"skip", 2}});
    Search("gauge");
    EXPECT_EQ(Control(kStartId).Text(), "S&top");
    EXPECT_FALSE(Control(kTextId).IsEnabled());
    Control(kStartId).Click();
    // The answers held back arrive after the stop. They must not add hits, so the count stays at
    // the two that came before it.
    server.Run("release");
    Sync();
    expectIdle(0);
    EXPECT_EQ(Results().GetNodeCount(), 2);
    EXPECT_EQ(server.Received(Code::EndJob).size(), 1u);
}

TEST_F(SearchWindow, RefusesWhatCannotBeSearchedFor)
{
    const struct {
        const char *text, *since, *complaint;
    } cases[] = {
        {"", "", "You must supply"}, {"", "ANYTIME", "too broad"},  {"a and", "", "Invalid syntax"},
        {"not a", "", "NOT-set"},    {"a 1995", "", "not indexed"}, {"a", "sometime", ""},
    };
    for (const auto& [text, since, complaint] : cases) {
        // Set anew for each case, so that a date such as "ANYTIME" does not carry over into the
        // next one.
        Control(kSinceId)->SetWindowText(since);
        Search(text);
        const Texts shown = boxes.Take();
        EXPECT_TRUE(shown.size() == 1 && shown[0].find(complaint) != std::string::npos) << text << since;
    }
    // The last case fails on its date, and the focus moves to the box that has to be corrected.
    EXPECT_TRUE(Control(kSinceId).HasFocus());
    // All the cases are turned down on the client's side, before a request is sent.
    EXPECT_EQ(server.Received(Code::Search), Texts{});
}

TEST_F(SearchWindow, ATextTooLongToSendIsRefusedAndTheLastHitsStay)
{
    const ItemId reply = server.Post("Ben Okafor", "Lunch on Friday", "", "Or the taco van");
    Search("taco");
    ASSERT_EQ(ListReferredIds(Results()), std::vector{reply});

    // All but 47 bytes of the message are left to the search text.
    for (const size_t letters : {32740, 32710}) {
        // With the other 47 bytes, 32740 letters would make 32787 bytes and 32710 would make
        // 32757, which is just one more than the longest message that is sent.
        Search(std::string(letters, 'q'));
        EXPECT_EQ(boxes.Take(), Texts{"Unknown error during search."}) << letters;
        EXPECT_EQ(ListReferredIds(Results()), std::vector{reply}) << letters;
        EXPECT_EQ(Control(kStartId).Text(), "S&tart") << letters;
        // A refused text is not recorded as the last search. The words to light up still match the
        // hits that stay listed.
        EXPECT_TRUE(GetLastSearchText() == "taco") << letters;
    }
    EXPECT_EQ(server.Received(Code::Search).size(), 1u);

    // The longest text that passes: 32709 + 47 = 32756 bytes, as the received message confirms
    // below.
    Search(std::string(32709, 'q'));
    EXPECT_EQ(boxes.Take(), Texts{});
    const ControlRows searched = server.Run("received", {{"code", Code::Search}});
    ASSERT_EQ(searched.size(), 2u);
    EXPECT_EQ(FromHex(searched[1].Text("hex")).size(), 32756u);
    EXPECT_EQ(Results().GetNodeCount(), 0);
}

TEST_F(SearchWindow, KeepsToTheChosenSections)
{
    // The button for the current section takes the section from the main window, so that has to be
    // chosen first.
    GoTo("Sales");
    Control(kMoreId).Click();
    Control(kCurrentSectionId).Click();
    // The second click tries to add the same section again; the list below still names it once.
    Control(kCurrentSectionId).Click();
    CWhenShown dialog("Select Section", [](UiWindow picker) {
        picker.Item(2090).Click({80, 6});
        picker.Item("Add >>").Click();
        EXPECT_EQ(picker.Item(2088).Items(), (Texts{"Sales", "Tidewater"}));
        // The dialog works on its own copy of the list: "Tidewater" was added there, but leaving
        // with Cancel keeps the bar at "Sales" alone.
        picker.Item("Cancel").Click();
    });
    Control(kInSectionId).Click();
    EXPECT_EQ(Control(kSectionListId).Items(), Texts{"Sales"});

    Search("tank");
    EXPECT_EQ(Results().GetNodeCount(), 1);
}

TEST_F(SearchWindow, SaysWhyAHitCannotBeShown)
{
    Search("noodle");
    // The two failures are told apart: a refused lookup shows message 1052, while an item deleted
    // on the server shows 1049. Neither may leave a job running.
    server.Refuse(Code::Locate, 99);
    ClickRow(Results(), 0);
    EXPECT_EQ(window->GetContextPane().GetMessageId(), 1052);

    server.Run("delete", {{"item", "Lunch on Friday"}});
    Results().OpenHit(WaitMode::Wait);
    EXPECT_EQ(window->GetContextPane().GetMessageId(), 1049);
    EXPECT_FALSE(Vosk().IsBusy());
}

TEST_F(SearchWindow, APathAnsweredWithLeftOutIdsIsNotLocated)
{
    const ItemId subject = server.Post("Ben Okafor", "Lounge", "Taco van", "The taco van is on the quay.");
    Search("taco");
    ASSERT_EQ(ListReferredIds(Results()), std::vector{subject});
    // The path is the one record of the subject, whose flags 0x8001 turn it into a list of one left-out id.
    server.Fault("corrupt", Code::FetchItems, {{"value", 0}, {"hex", "0180"}});
    ClickRow(Results(), 0);
    EXPECT_EQ(window->GetContextPane().GetMessageId(), 1114);
    EXPECT_FALSE(Vosk().IsBusy());
    // Nothing of the damaged answer may stay in the cache. That is why the second click can fetch
    // the path again and show the hit.
    EXPECT_EQ(Vosk().FindCachedItem(subject), nullptr);

    ClickRow(Results(), 0);
    EXPECT_EQ(CurrentId(window->GetContextPane()), subject);
}

TEST_F(TrackWindow, LightsUpForAReplyAndOpensItsDiscussion)
{
    Open();

    const ItemId battery = server.IdOf("Battery life in the cold");
    CTrackList& list = Vosk().GetTrackList();
    // Clears the signs of news from every entry, and the level is then worked out afresh from
    // them. The indicator has to be off before the reply arrives, or finding it on later would
    // prove nothing.
    for (int i = window->GetHitList().GetNodeCount() - 1; i >= 0; --i) {
        auto* const entry = window->GetHitList().GetNodeAtIndex(i).As<CMarkBase>();
        entry->ClearNew();
        entry->ClearHasNewItems();
    }
    list.RecomputeLowestLevel();
    ASSERT_FALSE(host.showsTrackActivity);
    server.Post("Ben Okafor", battery, "", "Lithium cells do better.");
    Sync();
    EXPECT_TRUE(list.FindMark(battery)->HasNewItems());
    EXPECT_TRUE(host.showsTrackActivity);

    // The entry is known from its mark alone, so clicking it has to load the discussion.
    ASSERT_FALSE(Vosk().FindCachedItem(battery));
    ClickEntry(battery);
    EXPECT_EQ(CurrentId(window->GetContextPane()), battery);
    EXPECT_EQ(window->GetContextPane().GetRows().GetSize(), 3);
}

TEST_F(TrackWindow, ListsANewFyiAndDropsEntries)
{
    Open();
    const UiWindow bar = window->GetBar();
    bar.Item(CTrackBar::kShowId).Select("FYIs");
    EXPECT_EQ(window->GetHitList().GetNodeCount(), 2);

    // An FYI needs a sender other than the user under test, hence a second client on the same
    // server.
    CTestClient other(server);
    other.LogIn("Ben Okafor");
    other.Vosk().SendFyi(other.Load("Boat show in March"), {client.Connection().GetOwnUser()}, "Will you go?");
    Sync();
    ASSERT_EQ(window->GetHitList().GetNodeCount(), 4);
    // The FYI added two nodes to the list, and its entry is the second row. Dropping it takes both
    // away again, from 4 back to 2.
    ClickRow(window->GetHitList(), 1);
    EXPECT_EQ(CurrentId(window->GetContextPane()), server.IdOf("Boat show in March"));

    bar.Item(kDrop).Click();
    Sync();
    EXPECT_EQ(window->GetHitList().GetNodeCount(), 2);

    bar.Item(CTrackBar::kShowId).Select("Marked items");
    ClickEntry(server.IdOf("TG-200 release schedule"));
    bar.Item(kDrop).Click();
    Sync();
    EXPECT_EQ(server.Run("children", {{"item", kUser}, {"user", kUser}}).size(), 3u);
    EXPECT_EQ(client.Load("TG-200 release schedule").GetTrackLevel(), TrackLevel::None);
    // Dropping an entry clears the mark but leaves the item alone: no request to drop an item went
    // out, and the item still loads, with no track level.
    EXPECT_EQ(server.Received(Code::DropItem), Texts{});
}

TEST_F(TrackWindow, ADateGroupGoesWithItsLastEntry)
{
    Open();
    const UiWindow bar = window->GetBar();
    bar.Item(CTrackBar::kByDateId).Click();
    bar.Item(CTrackBar::kShowId).Select("FYIs");
    Sync();
    const int shown = window->GetHitList().GetNodeCount();

    CTestClient other(server);
    other.LogIn("Ben Okafor");
    other.Vosk().SendFyi(other.Load("Boat show in March"), {client.Connection().GetOwnUser()}, "Will you go?");
    Sync();
    // One node is the new date group and the other the entry in it. Dropping the entry must remove
    // the group too, which a count of shown + 1 would disprove.
    ASSERT_EQ(window->GetHitList().GetNodeCount(), shown + 2);
    ClickRow(window->GetHitList(), 1);
    ASSERT_EQ(CurrentId(window->GetContextPane()), server.IdOf("Boat show in March"));

    bar.Item(kDrop).Click();
    Sync();
    EXPECT_EQ(window->GetHitList().GetNodeCount(), shown);
}

TEST_F(SearchWindow, TheServerEvaluatesTextAndDates)
{
    // Words side by side must match in that order, so "road dock" finds nothing, while "near"
    // accepts either order. A number after "<" limits the distance: 2 is too close for "noodle"
    // and "dock", and 3 takes them in.
    const struct {
        const char *text, *since;
        int count;
    } cases[] = {
        {"ferry*", "", 2},           {"ferry* and not wake", "", 1}, {"noodle or canteen", "", 2},
        {"dock road", "", 1},        {"road dock", "", 0},           {"road near dock", "", 1},
        {"noodle < 2 dock", "", 0},  {"noodle < 3 dock", "", 1},     {"noodle", "Today", 0},
        {"noodle", "1 year ago", 1},
    };
    for (const auto& [text, since, count] : cases) {
        Control(kSinceId)->SetWindowText(since);
        Search(text);
        EXPECT_EQ(Results().GetNodeCount(), count) << text << since;
    }
}

TEST_F(SearchWindow, ARangeTakesInTheWholeOfItsLastDay)
{
    const auto today = [] {
        const LocalTime now = ToLocalTime(GetClockTime());
        return std::tuple(now.year, now.month, now.day);
    };
    // "Today" and "yesterday" move on at midnight, and a run that meets one is made again, on the new day and with a
    // word of its own.
    for (const char* word : {"quay", "wharf"}) {
        // Read before the post and again after the searches. If the two dates differ, the relative
        // words may have changed meaning in between, and the counts are thrown away.
        const auto postedOn = today();
        server.Post("Ben Okafor", "Lounge", std::string(word) + " tonight", "At the " + std::string(word) + ".");
        std::vector<int> found;
        for (const char* since : {"1 year ago - today", "yesterday-today", "1 year ago - yesterday"}) {
            Control(kSinceId)->SetWindowText(since);
            Search(word);
            found.push_back(Results().GetNodeCount());
        }
        if (today() == postedOn) {
            // The post was made today, so both ranges that end today find it, and the one that
            // ends yesterday does not. If a range stopped at the start of its last day, the first
            // two counts would be 0.
            EXPECT_EQ(found, (std::vector{1, 1, 0}));
            return;
        }
    }
    ADD_FAILURE() << "every run met a midnight";
}

TEST_F(SearchWindow, AnotherHitAndClosingCancelWhatIsUnderWay)
{
    // Keeps the search itself running with two hits listed, so that closing the window has more
    // than a lookup to cancel.
    server.Fault("withhold", Code::Search, {{"skip", 2}});
    Search("gauge");
    server.Fault("withhold", Code::Locate, {{"count", 2}});
    ClickRow(Results(), 0);
    ClickRow(Results(), 1);
    // Clicking the second row ends the lookup for the first. The running search is not touched.
    EXPECT_EQ(server.Received(Code::EndJob).size(), 1u);

    window->DestroyWindow();
    Sync();
    // Closing ends the second lookup and the search, which brings the count from 1 to 3.
    EXPECT_EQ(server.Received(Code::EndJob).size(), 3u);
    // The late answers now come in with the window gone. They must find no one waiting and leave
    // nothing busy.
    server.Run("release");
    Sync();
    EXPECT_FALSE(Vosk().GetSearchWindow());
    EXPECT_FALSE(Vosk().IsBusy());
}

TEST_F(SearchWindow, ThePaneFollowsTheDiscussionAndTheSectionsRights)
{
    server.Run("grant", {{"item", "Firmware"}, {"to", kUser}, {"rights", 0x102}});
    CHitContext& context = window->GetContextPane();
    Search("lounge or firmware and not freeze* and not engineer");
    ASSERT_EQ(Results().GetNodeCount(), 2);
    for (int row = 0; row < 2; ++row) {
        ClickRow(Results(), row);
        // Both hits are sections, and posting is allowed in just one of them, so the pane has to
        // ask for the rights again on each click.
        EXPECT_EQ(context.CanPost(), context.GetContextSection()->GetName() == "Lounge");
    }

    Search("noodle");
    ClickRow(Results(), 0);
    // This hit lies in a discussion in "Lounge", where the section itself allowed a post a moment
    // ago. The pane refuses one while it shows a single discussion.
    EXPECT_FALSE(context.CanPost());
    GoTo("Lounge");
    Tiles().GetOutline().SubscribeNow();
    Sync();
    server.Post("Ben Okafor", "Lounge", "Cake", "In the kitchen");
    Sync();
    // A new discussion in the same section must not slip into the pane, which stays with the three
    // rows of its own discussion. Deleting that discussion then empties it.
    EXPECT_EQ(context.GetRows().GetSize(), 3);
    server.Run("delete", {{"item", "Lunch on Friday"}});
    Sync();
    EXPECT_EQ(context.GetRows().GetSize(), 0);
}

TEST_F(TrackWindow, AnEntryLeadsToItsItemWithoutAWindow)
{
    Vosk().GetTrackList().RequestMarks();
    Sync();
    const ItemId schedule = server.IdOf("TG-200 release schedule");
    // The mark alone must be enough to load the item, as no track window has been opened to do it.
    const CNodeRef item = GetFirstHitOfItem(Vosk(), *Vosk().GetTrackList().FindMark(schedule));
    ASSERT_TRUE(item);
    EXPECT_EQ(AsItem(item)->GetId(), schedule);
}

TEST_F(SearchWindow, KeepsToTheChosenAuthorsAndShowsAUserThatWasFound)
{
    // The user list is filled in a wait, which must have ended before the dialog can be worked.
    struct CChooser : CWnd {
        // Runs again and again while the dialog is open. The first tick after the wait types the
        // filter, and each later one presses OK until the dialog has closed. The OK is posted, so
        // this handler returns before the dialog acts on it.
        void OnTimer(UINT) override
        {
            const UiWindow dialog = UiWindow::Find("Select User");
            if (!dialog.Exists() || vosk->GetModalWaitCount() != 0)
                return;
            // OK does nothing until the rows are there, then adds the name, and then closes the dialog.
            if (std::exchange(hasTyped, true))
                dialog->PostMessage(WM_COMMAND, IDOK);
            else
                dialog.Item(IDC_USER_NAME_FILTER)->SetWindowText("Okafor");
        }
        CVosk* vosk = nullptr;
        bool hasTyped = false;
    } chooser;
    chooser.vosk = &Vosk();
    // A timer needs a window to receive it, so the chooser becomes a child of the main frame. It
    // is declared ahead of the handler that refers to it and so outlives it.
    chooser.Create({}, {}, WS_CHILD, {}, &frame, 0);
    CWhenShown selectUser("Select User", [&](UiWindow) { chooser.SetTimer(1, 50); });

    Search("webb");
    ClickRow(Results(), 0);
    CWhenShown information("Personal Information", [](UiWindow dialog) { dialog.Close(); });
    UiWindow(Results()).DoubleClick({40, 5});
    Sync();

    Control(kMoreId).Click();
    Control(kPostedById).Click();
    EXPECT_EQ(Control(kAuthorListId).Items(), Texts{"Okafor, Ben"});
    Search("median");
    // The author chosen above narrows the search, which leaves a single hit.
    EXPECT_EQ(ListReferredIds(Results()), std::vector{server.IdOf("Build 41 is on the server")});
}

TEST_F(TrackWindow, KeysAndTheContextMenuLeadToEntries)
{
    Open();
    CHits& list = window->GetHitList();
    const std::vector<ItemId> ids = ListReferredIds(list);
    ASSERT_GE(ids.size(), 2u);
    ClickRow(list, 0);
    ASSERT_EQ(CurrentId(window->GetContextPane()), ids[0]);

    PressKey(VK_DOWN);
    Sync();
    Sync();
    EXPECT_EQ(CurrentId(window->GetContextPane()), ids[1]) << "the entry that the key reached is open";

    {
        // The block ends this handler's life before the menu is opened again.
        CWhenShown info("Item Info", [](UiWindow dialog) { dialog.Close(); });
        EXPECT_EQ(ChooseFromContextMenu(list, kInfo), (Texts{"Go to", "Drop", "Info..."}));
    }
    // The down key had moved on to the second entry, but the menu is opened on the first row and
    // must act on that one.
    ChooseFromContextMenu(list, kGoTo);
    EXPECT_EQ(CurrentId(Tiles().GetOutline()), ids[0]);
    ASSERT_TRUE(Tiles().GetCurrentSection());
    EXPECT_EQ(Tiles().GetCurrentSection()->GetName(), "Engineering");
}

TEST_F(TrackWindow, GoToAndDropWaitForAnEntryThatOffersThem)
{
    Open();
    const UiWindow bar = window->GetBar();
    const auto expectEnabled = [&](bool enabled, const char* when) {
        // MFC normally sends this message when the program is idle. It is sent by hand here, so
        // that the buttons are brought up to date before they are read.
        bar->SendMessage(WM_IDLEUPDATECMDUI);
        EXPECT_EQ(bar.Item(kGoTo).IsEnabled(), enabled) << when;
        EXPECT_EQ(bar.Item(kDrop).IsEnabled(), enabled) << when;
    };
    expectEnabled(false, "no entry");
    ClickEntry(server.IdOf("TG-200 release schedule"));
    expectEnabled(true, "a marked discussion");
    // Its mark has been taken away, so it is listed grey.
    ClickEntry(server.IdOf("Gauge on the north pier reads low"));
    expectEnabled(false, "an unmarked discussion");
}

TEST_F(SearchWindow, AHitsContextMenuLeadsToItsItem)
{
    Search("crystal");
    CSearchHits& list = Results();
    ASSERT_GE(list.GetRows().GetSize(), 1);
    const ItemId hit = list.GetRows()[0].GetNode().As<CReference>()->GetReferredItem().id;

    // No row has been clicked before, so the right click alone has to pick the hit. A search hit
    // offers no Drop, unlike an entry in the track window.
    EXPECT_EQ(ChooseFromContextMenu(list, kGoTo), (Texts{"Go to", "Info..."}));
    EXPECT_EQ(CurrentId(Tiles().GetOutline()), hit);
}
