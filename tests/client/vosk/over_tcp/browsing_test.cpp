/*
 * Drives a client against a test server over TCP and compares what the client holds with what the
 * server's control commands report about its own store. Two recursive walkers flatten the client's
 * and the server's tree into lines of one form, so that whole trees can be compared as lists of
 * strings. The plain fixture serves the tests of login, records, traffic and marks, while a
 * generated store of 54 discussions serves those of eviction, new-only lists and marking as read.
 * Replies arrive asynchronously, so a test calls server.Sync() before it checks an effect that no
 * call has waited for.
 */
#include "client/vosk/model/folder.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk_outline.h"
#include "platform/core/text.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/log_capture.h"

#include <tuple>

namespace {

using BrowsingOverTcp = CServerFixture;

/// "id/parent/author" for all that lies below the item, depth first, with "*" for what is new.
void WalkClient(CVosk& vosk, const CNodeRef& parent, Texts& lines)
{
    // The vosk, not the item, is asked for the child and the sibling, because it fetches what is
    // not loaded; the walk itself thus brings in the tree.
    for (CNodeRef node = vosk.GetFirstChild(parent); node; node = vosk.GetNextSibling(node)) {
        const CItem& item = *AsItem(node);
        // A post box gets no line of its own but is still walked, so what lies in it appears with
        // the post box's id as parent. WalkServer() has to leave out the same rows, or the lists
        // would not match.
        if (item.GetType() != ItemType::PostBox) {
            lines.push_back(Format("%u/%u/%u%s", item.GetId(), parent ? AsItem(parent)->GetId() : 0,
                                   item.GetAuthor()->GetId(), item.IsNew() ? "*" : ""));
        }
        WalkClient(vosk, node, lines);
    }
}

/// The same from the server's store.
void WalkServer(CTestServer& server, ControlFields fields, Texts& lines)
{
    for (const ControlLine& row : server.Run("children", fields)) {
        if (row.Text("kind") != "post-box") {
            lines.push_back(Format("%s/%s/%s%s", row.Text("id"), row.Text("parent"), row.Text("author"),
                                   row.Number("unread") ? "*" : ""));
        }
        // The rows were fetched before the loop began and `fields` is this call's own copy, so
        // replacing the item here changes neither this listing nor the caller's, while the user
        // entry travels down to every level.
        fields["item"] = row.Text("id");
        WalkServer(server, fields, lines);
    }
}

// The client must be logged in as `user`, since the "*" depends on who reads. Comparing the lists
// in order also checks the order of siblings. The lower bound on the server's lines keeps two
// nearly empty walks from passing as equal.
void ExpectSameTree(CTestServer& server, CVosk& vosk, const char* user)
{
    Texts stored;
    Texts loaded;
    WalkServer(server, {{"user", user}}, stored);
    WalkClient(vosk, {}, loaded);
    EXPECT_GT(stored.size(), 40u);
    EXPECT_EQ(loaded, stored);
}

TEST_F(BrowsingOverTcp, TheLoginBringsTheUserAndTheRootLevel)
{
    EXPECT_EQ(server.Run("received").at(0).Text("hex"), "43 FF FF FF");
    EXPECT_EQ(client.Connection().GetServerId(), server.GetServerId());
    EXPECT_EQ(client.Connection().GetSectionCount(), 9);
    EXPECT_EQ(client.Connection().GetOwnUser()->GetName(), CPName("Lee", "Ann"));
    EXPECT_FALSE(client.Connection().GetOwnUser()->IsAdministrator());
    EXPECT_EQ(client.Connection().GetPersonalSection()->GetName(), "Personal");

    const std::vector<CNodeRef> sections = client.LoadChildren(nullptr);
    ASSERT_EQ(sections.size(), 2u);
    const CSection& root = *sections[0].As<CSection>();
    EXPECT_EQ(root.GetId(), kRootSectionId);
    EXPECT_EQ(root.GetName(), "Tidewater");
    EXPECT_TRUE(root.HasNewItems() && root.HasNewInSubsections());
    EXPECT_FALSE(sections[1].As<CSection>()->HasNewItems());
    // The two sections above were listed without a GetChildren request, so the login had already
    // delivered them.
    EXPECT_EQ(server.Received(Code::GetChildren), Texts{});
}

TEST_F(BrowsingOverTcp, OnlyTheRightNameAndPasswordGetIn)
{
    // A last name alone is ambiguous when several accounts share it, while "Novak, Jan" picks one
    // of them. That row also gets in with its password in capitals.
    const struct {
        const char* name;
        const char* password;
        ServerError result;
    } cases[] = {
        {"Ann Lee", "wrong", ServerError::WrongPassword}, {"Nobody", "secret", ServerError::UserNotFound},
        {"Novak", "secret", ServerError::AmbiguousUser},  {"Novak, Jan", "SECRET", ServerError::None},
        {"Marcus Webb", "secret", ServerError::None},
    };
    for (const auto& [name, password, result] : cases) {
        EXPECT_EQ(client.LogIn(name, password), result) << name;
        EXPECT_EQ(client.GetVosk() != nullptr, result == ServerError::None) << name;
    }
    // This relies on the order of the table: the last row logs in successfully and is the session
    // still open here.
    EXPECT_TRUE(client.Connection().GetOwnUser()->IsOutsideUser());

    // The text given with the refusal must reach the user as a notice, and LogIn() reports Notice
    // instead of one of the errors above.
    server.Fault("refuse", Code::Login, {{"value", 113}, {"text", "Closed for repairs."}});
    EXPECT_EQ(client.LogIn(kUser), ServerError::Notice);
    EXPECT_EQ(host.TakeNotices(), Texts{"Closed for repairs."});
}

TEST_F(BrowsingOverTcp, AWalkFindsTheServersTreeAndEveryStreamEndsOnce)
{
    // Created before the login, so that the count below covers the whole session.
    const CLogCapture log;
    ASSERT_EQ(client.LogIn(kAdministrator), ServerError::None);
    ExpectSameTree(server, Vosk(), kAdministrator);

    // Ends of streams may still be on their way when the walk returns; counting before they are
    // handled could miss a line in the log.
    server.Sync();
    // The one exception: a lookup ends with its user, but an outside user needs an end word behind the record.
    EXPECT_EQ(log.Count("could not find jobid"), 1);
    EXPECT_EQ(host.TakeNotices(), Texts{});
}

TEST_F(BrowsingOverTcp, TrafficThatIsNotKeptIsStillCounted)
{
    // Returns the bytes or messages counted in each direction and the number of rows kept, for one
    // load. The "forget" at its start sets the figures back, so an earlier login does not enter
    // into them.
    const auto walk = [&] {
        server.Run("forget");
        client.Load("Engineering");
        server.Sync();
        const ControlLine counts = server.Run("traffic").at(0);
        return std::tuple(counts.Number("received"), counts.Number("sent"), server.Run("received").size());
    };
    // The keep setting outlasts the plain "forget" inside walk(), which is why it can be set once
    // beforehand.
    server.Run("forget", {{"keep", 0}});
    const auto [receivedUnkept, sentUnkept, rowsUnkept] = walk();
    EXPECT_GT(receivedUnkept, 0);
    EXPECT_GT(sentUnkept, 0);
    EXPECT_EQ(rowsUnkept, 0u);

    server.Run("forget", {{"keep", 1}});
    // The new login keeps the second walk from running on what the first one left loaded, which
    // would cause less traffic.
    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    const auto [received, sent, rows] = walk();
    // With keeping on, there is one row for each message counted as received, so the count can be
    // checked against the rows.
    EXPECT_EQ(rows, static_cast<size_t>(received));
    EXPECT_GT(sent, 0);
}

TEST_F(BrowsingOverTcp, RecordsArriveWithAllTheirFields)
{
    for (const char* title : {"Welcome to Vantrell", "TG-200 release schedule", "Battery life in the cold"}) {
        CMessage& message = client.Load<CMessage>(title);
        // Loading brings the item without its text; FetchItem() completes it, and only then can
        // the text be compared with the server's.
        EXPECT_FALSE(message.IsComplete()) << title;
        ASSERT_TRUE(Vosk().FetchItem(message));
        EXPECT_EQ(message.GetSubject(), title);
        EXPECT_EQ(message.GetText(), server.Item(title).Text("text"));
    }

    const CSubject& battery = client.Load<CSubject>("Battery life in the cold");
    EXPECT_EQ(battery.GetTrackLevel(), TrackLevel::Normal);
    EXPECT_EQ(battery.GetReplyCount(), 1);
    ASSERT_EQ(battery.GetAttachments().size(), 1u);
    EXPECT_EQ(battery.GetAttachment(0)->GetName(), "BATTERY.TXT");
    EXPECT_EQ(battery.GetAttachment(0)->GetFileSize(), server.Item("BATTERY.TXT").Text("contents").size());

    const CRevision& revision = client.Load<CRevision>("Added the temperature range.");
    EXPECT_EQ(revision.GetNumber(), 3);
    EXPECT_TRUE(revision.IsCurrentRevision());
    EXPECT_EQ(revision.GetDocument()->GetVersion(), 3);
    EXPECT_EQ(revision.GetDocument()->GetDescription(), "Requirements, as agreed with Sales");
    EXPECT_EQ(client.Load<CFileDocument>("SERIAL.TXT").GetLockOwner()->GetName(), CPName("Okafor", "Ben"));

    EXPECT_EQ(client.Load<CPrivateDiscussion>("A second engineer for firmware").GetParticipantNames(),
              "D. Lindqvist\nA. Lee\n");

    // The user is built here from its id alone, so the title and address checked below can only
    // have come from the fetch.
    CUser eva(server.IdOf("Eva Novak"));
    ASSERT_TRUE(Vosk().FetchItem(eva));
    EXPECT_EQ(eva.GetProfile().title, "Hardware engineer");
    EXPECT_EQ(eva.GetProfile().email, "eva.novak@tidewater.example");

    CGroup managers(server.IdOf("Managers"), "");
    // The group starts with an id and an empty name; it is fetched with kFetchEverything because
    // its member list is what is compared.
    ASSERT_TRUE(Vosk().FetchItem(managers, kFetchEverything));
    EXPECT_EQ(managers.GetMembers(), (std::vector{server.IdOf("Carla Mendez"), server.IdOf("David Lindqvist")}));
}

TEST_F(BrowsingOverTcp, ASectionThatMayOnlyBeSeenHasNoPostings)
{
    CSection& management = client.Load<CSection>("Management");
    EXPECT_EQ(management.GetRights().GetBits(), 0x0100);
    // The section itself can be loaded, but its post box must list nothing.
    EXPECT_TRUE(client.LoadChildren(management.GetFirstChildItem()).empty());
}

TEST_F(BrowsingOverTcp, TheTrackListGetsTheMarksWithNewsFirstAndTheRestWhenAsked)
{
    CTrackList& list = Vosk().GetTrackList();
    list.RequestMarks();
    server.Sync();

    const CMarkBase* schedule = list.FindMark(server.IdOf("TG-200 release schedule"));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->GetTrackLevel(), TrackLevel::High);
    EXPECT_EQ(schedule->GetShownLocation(), "Engineering");
    EXPECT_TRUE(schedule->HasNewItems());
    EXPECT_TRUE(list.FindMark(server.IdOf("Gauge on the north pier reads low"))) << "holds the FYI";
    EXPECT_TRUE(host.showsTrackActivity);

    const ItemId battery = server.IdOf("Battery life in the cold");
    // The first request did not bring this mark. Widening the filter sends for the rest, so a
    // second Sync() is needed before it can be found.
    EXPECT_FALSE(list.FindMark(battery));
    list.SetFilter(kTrackEverything, false, TrackGrouping::Section);
    server.Sync();
    ASSERT_TRUE(list.FindMark(battery));
    EXPECT_EQ(list.FindMark(battery)->GetShownLocation(), "Engineering : Hardware");
}

/// More than the cache holds, in lists and threads longer than one reply stream.
struct LargeVoskOverTcp : CServerFixture {
    LargeVoskOverTcp() : CServerFixture({"--generate", "1x54x25"}) {}
};

TEST_F(LargeVoskOverTcp, EvictedItemsAreFetchedAgain)
{
    Texts first;
    WalkClient(Vosk(), {}, first);
    // The section gives one line and each discussion 26, its own and those of its 25 replies: 1 +
    // 54 * 26 = 1405.
    ASSERT_EQ(first.size(), 1u + 54 * 26);
    const CItem* oldest = Vosk().FindCachedItem(server.IdOf("Discussion 1"));
    // Eviction can show in two ways: the item has left the cache altogether, or it is still there
    // and its children have been replaced by the NODE_DROPPED marker.
    EXPECT_TRUE(!oldest || oldest->GetFirstChild() == NODE_DROPPED);

    // Clears the first walk's requests, so that the recursive fetch counted below must belong to
    // the second walk.
    server.Run("forget");
    ExpectSameTree(server, Vosk(), kUser);
    EXPECT_GE(server.Received(Code::GetChildrenRecursive).size(), 1u);
}

TEST_F(LargeVoskOverTcp, NewOnlyModeFetchesThirtyReadDiscussionsAsTwentyFourAndSix)
{
    for (int number = 1; number <= 30; ++number)
        server.Run("set-read", {{"item", Format("Discussion %d", number)}, {"user", kUser}});
    server.Run("account", {{"user", kUser}, {"ordinal", 100}});
    // The read flags were changed on the server, so the client logs in again to start from them.
    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    Vosk().SetNewOnly(true);

    CItem& postBox = *Vosk().GetRootItem()->GetFirstChildItem();
    const std::vector<CNodeRef> news = client.LoadChildren(&postBox);
    ASSERT_EQ(news.size(), 24u);
    EXPECT_EQ(news[0].As<CSubject>()->GetSubject(), "Discussion 31");
    // Ids left out of a new-only list are kept by the node they follow. The thirty read
    // discussions come before the first one listed, so the post box holds them: 54 - 30 = 24
    // listed and 30 pending.
    EXPECT_EQ(postBox.GetPendingIds().size(), 30u);

    server.Run("forget");
    Vosk().SetNewOnly(false);
    CVoskOutline outline(Vosk(), true);
    outline.SetRoot(news[0]);
    // Waits until the left-out discussions have been fetched, so the loop below can expect numbers
    // without a gap from 1 to 54.
    ASSERT_TRUE(outline.EnsureChildren({}, WaitMode::Wait));
    int number = 0;
    for (CNodeRef node = postBox.GetFirstChildItem(); node; node = outline.GetNextSibling(node))
        EXPECT_EQ(node.As<CSubject>()->GetSubject(), Format("Discussion %d", ++number));
    EXPECT_EQ(number, 54);

    Texts counts;
    for (const std::string& body : server.Received(Code::FetchItems))
        counts.push_back(body.substr(0, 5));
    // Five characters of the hex text are the first two bytes. The second is the number of items
    // asked for: 0x18 is 24 and 0x06 is 6, together the 30 pending ids.
    EXPECT_EQ(counts, (Texts{"01 18", "01 06"}));
}

TEST_F(LargeVoskOverTcp, MarkingASectionReadCoversWhatIsNotLoaded)
{
    // Holding a reference keeps this one discussion at hand, as the example of an item that was
    // loaded before the marking.
    const CNodeRef loaded = &client.Load("Discussion 2");
    MarkTreeRead(Vosk(), *Vosk().GetRootItem()->GetFirstChildItem());
    server.Sync();

    EXPECT_EQ(server.Run("sent", {{"code", Code::MarkAllRead}}).size(), 2u);
    EXPECT_FALSE(AsItem(loaded)->IsNew());
    // The last discussion is loaded only after the marking, and it is then looked up in the
    // server's store as well, so both sides must agree that it is read.
    EXPECT_FALSE(client.Load("Discussion 54").IsNew());
    EXPECT_FALSE(server.IsUnread("Discussion 54", kUser));
}

} // namespace
