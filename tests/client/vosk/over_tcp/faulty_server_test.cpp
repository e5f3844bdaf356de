/*
 * Runs the client against a server that cuts, drops, withholds, delays, refuses or corrupts its
 * replies. The first two tests browse once without a fault and record what the client learnt as a
 * set of statements, then browse again with a fault at each recorded reply in turn; what is learnt
 * then may be less, but nothing may be untrue. The later tests arm faults at chosen kinds of reply
 * and check the boxes, notices, links and closing state that follow. Faults count replies from
 * when they are armed, so what an earlier browse left behind is cleared first.
 */
#include "client/vosk/model/message.h"
#include "client/vosk/model/not_responding_prompt.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/window/event_sources.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/hex.h"

#include <algorithm>
#include <set>

namespace {

constexpr char kPrompt[] = "Server is not responding.  Would you like to close the connection?";

/// What the client has learnt, one statement at a time.
using Facts = std::set<std::string>;

class FaultyServer : public CServerFixture {
protected:
    // The prompt's state is shared and outlives a fixture, so it is reset before each test;
    // otherwise the waiting times could depend on the test before.
    FaultyServer() { CNotRespondingPrompt::Get() = {}; }

    /// Logs in, fetches the read list, and walks every section and the whole of Personal, Engineering and Hardware.
    Facts Browse()
    {
        server.Run("account", {{"user", kUser}, {"ordinal", m_ordinal += 10}});
        // Empties the server's record just before the login, so that the rows Record() returns
        // start with the first reply of this browse and their index can serve as the number of
        // replies to skip.
        server.Run("forget");
        Facts facts;
        // A failed login yields no facts, which still counts as "nothing false".
        if (client.LogIn(kUser) != ServerError::None)
            return facts;

        if (client.Connection().GetReadList().IsValid())
            facts.insert("the read list is valid");
        if (CSection* personal = client.Connection().GetPersonalSection()) {
            facts.insert("there is a Personal section");
            // The personal post box is walked on its own, because Walk() enters only the post
            // boxes of two named sections.
            Walk(personal->GetFirstChildItem(), facts);
        }
        Walk(nullptr, facts);
        return facts;
    }

    /// The replies to one browse without a fault, which finds `facts`.
    ControlRows Record(Facts& facts)
    {
        facts = Browse();
        EXPECT_EQ(boxes.Take(), Texts{});
        EXPECT_EQ(host.TakeNotices(), Texts{});
        return server.Run("sent");
    }

    // The order matters: the old session ends and held replies are let go before the fault is
    // armed, so that it strikes the new browse. Boxes that report the trouble are allowed; the
    // prompt is not, since it would mean that a wait ran on until the user was asked.
    Facts BrowseWith(ControlFields fault)
    {
        client.LogOut();
        server.Run("release");
        server.Run("fault", std::move(fault));
        const Facts facts = Browse();
        EXPECT_EQ(std::ranges::count(boxes.Take(), kPrompt), 0) << "a wait did not end by itself";
        return facts;
    }

    // Checks one direction only: facts that are missing pass, and the callers decide whether some
    // must be missing.
    static void ExpectNothingFalse(const Facts& found, const Facts& truth)
    {
        for (const std::string& fact : found)
            EXPECT_TRUE(truth.contains(fact)) << fact;
    }

    CMessageBoxes boxes;

private:
    void Walk(const CNodeRef& parent, Facts& facts)
    {
        for (CNodeRef node = Vosk().GetFirstChild(parent); node; node = Vosk().GetNextSibling(node)) {
            CItem& item = *AsItem(node);
            Note(item, facts);
            const CSection* section = parent.As<CSection>();
            // `section` is used only when the item is a post box, whose parent is a section. At
            // the top level the parent is null, but the items there are sections, so the first
            // condition already decides.
            if (!item.IsPostBox() || section->GetName() == "Engineering" || section->GetName() == "Hardware")
                Walk(node, facts);
        }
    }

    void Note(CItem& item, Facts& facts)
    {
        const ItemId id = item.GetId();
        const CItem* parent = item.GetParentItem();
        // The place and the author are noted from the listing alone; what comes after the fetch
        // below is left out when that fails. A cut reply can thus cost some facts about an item
        // and leave others.
        facts.insert(Format("%u of type %d lies in %u", id, item.GetType(), parent ? parent->GetId() : 0));
        if (const UserRef& author = item.GetAuthor())
            facts.insert(Format("%u is by %s", id, author->GetName().Format(NameStyle::FirstMiddleAndLast)));

        const auto* posting = dynamic_cast<CPostedItem*>(&item);
        if (!posting || !Vosk().FetchItem(item))
            return;
        facts.insert(Format("%u reads %s: %s", id, posting->GetTitleText(), posting->GetBodyText()));
        if (const auto* document = dynamic_cast<CFileDocument*>(&item); document && document->IsLocked())
            facts.insert(Format("%u is locked by %u", id, document->GetLockOwner()->GetId()));
        if (posting->HasAttachments())
            facts.insert(Format("%u has %s", id, posting->GetAttachment(0)->GetName()));
    }

    // Raised by 10 before each login, so the browses of one test use 10, 20, 30 and so on, and
    // none is repeated.
    int m_ordinal = 0;
};

TEST_F(FaultyServer, NothingOfACutReplyIsApplied)
{
    Facts truth;
    const ControlRows replies = Record(truth);
    // Without this bound, a recording that failed to capture much would let the loop pass after a
    // few rounds or none.
    ASSERT_GT(replies.size(), 40u);

    for (size_t i = 0; i < replies.size(); ++i) {
        const size_t length = FromHex(replies[i].Text("body")).size();
        // The set merges equal lengths: a reply of ten bytes is cut to 5 and to 9, one of two
        // bytes just to 1, and one of a single byte just to 0.
        for (const size_t kept : std::set{length / 2, length - 1}) {
            SCOPED_TRACE(Format("reply %d cut to %d bytes: %s", i, kept, replies[i].Text("hex")));
            const Facts found = BrowseWith({{"action", "cut"}, {"skip", i}, {"value", kept}});
            ExpectNothingFalse(found, truth);
            // The one byte of the login's end carries nothing.
            EXPECT_TRUE(found != truth || length == 1);
        }
    }
}

TEST_F(FaultyServer, TheLinkMayDropAtAnyReply)
{
    Facts truth;
    const ControlRows replies = Record(truth);
    ASSERT_GT(replies.size(), 40u);

    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(Format("dropped at reply %d: %s", i, replies[i].Text("hex")));
        const Facts found = BrowseWith({{"action", "drop"}, {"skip", i}});
        ExpectNothingFalse(found, truth);
        // Unlike a cut, a lost link must always cost something, whichever reply it strikes.
        EXPECT_NE(found, truth);
        // A drop during the login leaves no vosk at all; a later one leaves a vosk that is
        // closing.
        EXPECT_TRUE(!client.GetVosk() || client.Vosk().IsClosing());
    }
}

TEST_F(FaultyServer, SilenceBringsThePromptUntilTheUserGivesUp)
{
    CItem& postBox = *Vosk().GetRootItem()->GetFirstChildItem();
    server.Fault("withhold", Code::GetChildren);
    // The answers are used in this order, one for each box: twice the wait goes on, and the third
    // time the connection is closed.
    for (const int answer : {IDNO, IDNO, IDYES})
        boxes.Answer(answer);

    CTestClock clock;
    clock.SetIdleStep(500);
    const int64_t start = GetTickCount();
    std::vector<double> times;
    // Runs while the client waits and notes the time, in seconds since the start, when the number
    // of boxes has grown.
    const CPollHook notePrompts([&] {
        if (boxes.All().size() > times.size())
            times.push_back(static_cast<double>(GetTickCount() - start) / 1000);
    });
    // Blocks until the third answer ends the wait, and then has no child to return.
    EXPECT_FALSE(Vosk().GetFirstChild(&postBox));
    Settle();

    EXPECT_EQ(boxes.Take(), Texts(3, kPrompt));
    ASSERT_EQ(times.size(), 3u);
    // The prompts come at about 38, 88 and 188 seconds: the pause after each "no" is longer than
    // the one before, 50 and then 100, each with 3 seconds of tolerance.
    EXPECT_NEAR(times[0], 38, 3);
    EXPECT_NEAR(times[1] - times[0], 50, 3);
    EXPECT_NEAR(times[2] - times[1], 100, 3);
    EXPECT_TRUE(Vosk().IsClosing());
}

TEST_F(FaultyServer, ALateListIsOvertakenAndStillLinked)
{
    CItem& postBox = *Vosk().GetRootItem()->GetFirstChildItem();
    // One GetChildren reply is let through and what follows is held, so the first child is linked
    // while the rest of the list is still marked as requested.
    server.Fault("withhold", Code::GetChildren, {{"skip", 1}});
    Vosk().RequestChildren(postBox);
    server.Sync();
    ASSERT_TRUE(postBox.GetFirstChildItem());
    EXPECT_EQ(postBox.GetFirstChildItem()->GetNextSibling(), NODE_REQUESTED);

    server.Fault("delay", Code::GetSiblings, {{"value", 50}});
    EXPECT_EQ(client.Load<CSection>("Sales").GetName(), "Sales");
    server.Run("release");
    // After the release, the withheld part must join the same list: three items, none lost and
    // none twice, although another section was loaded in between.
    EXPECT_EQ(client.LoadChildren(&postBox).size(), 3u);
}

TEST_F(FaultyServer, ARefusedOrCorruptedReplyIsReported)
{
    CItem& bulletin = client.Load("Welcome to Vantrell");
    // Loading leaves a fetch of its own on the way, which the refusal must not strike.
    server.Sync();
    server.Refuse(Code::FetchItems, 99);
    EXPECT_FALSE(Vosk().FetchItem(bulletin));
    EXPECT_EQ(host.TakeNotices(), Texts{"You do not have authorization to perform the selected action."});
    // The refusal was good for one request, and it leaves both the item and the connection usable.
    EXPECT_TRUE(Vosk().FetchItem(bulletin));

    // The type byte follows the flags word.
    server.Fault("corrupt", Code::GetSiblings, {{"value", 2}, {"hex", "03"}});
    // The fault's value is the offset of the byte to replace: the flags word takes bytes 0 and 1,
    // so the type is at 2. A type that cannot be accepted here closes the vosk, where the refusal
    // above did not.
    EXPECT_FALSE(Vosk().GetFirstSubsection(Vosk().GetRootItem()));
    EXPECT_TRUE(Vosk().IsClosing());
    const Texts notices = host.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with("The client has received invalid data"));
}

TEST_F(FaultyServer, AReplyIsRefusedWhereADiscussionBelongs)
{
    const Texts invalidUnder = {"The server responded improperly to a client request.  Contact the server "
                                "administrator if problem persists. [diagnostic: invalid under]"};
    server.Run("post", {{"user", kAdministrator}, {"parent", "Archive"}, {"kind", "bulletin"}, {"title", "Closed"}});
    const ItemId notice = server.IdOf("Closed");
    CItem& postBox = *client.Load("Archive").GetFirstChildItem();
    // A bulletin's record is a reply's with another type byte, which follows the flags word.
    server.Fault("corrupt", Code::GetChildren, {{"value", 2}, {"hex", "0B"}});
    EXPECT_FALSE(Vosk().GetFirstChild(&postBox));
    EXPECT_EQ(boxes.Take(), invalidUnder);
    // The rejected record must not stay behind in the cache, where a later lookup would find it.
    EXPECT_EQ(Vosk().FindCachedItem(notice), nullptr);

    // In a reply's record the parent id follows the flags word, the type byte and the id.
    CItem& filter = client.Load("Filtering out the waves");
    const auto median = static_cast<ItemId>(server.Run("children", {{"item", filter.GetId()}}).at(0).Number("id"));
    // Lets requests left over from loading finish, so that the fault hits the recursive fetch
    // started below.
    server.Sync();
    // Offset 7 is 2 bytes of flags, 1 of type and 4 of id; the four zero bytes turn the parent id
    // into 0.
    server.Fault("corrupt", Code::GetChildrenRecursive, {{"value", 7}, {"hex", "00000000"}});
    client.Connection().getChildrenRecursive(filter, 20, FetchFlag::Summary);
    server.Sync();
    EXPECT_EQ(boxes.Take(), invalidUnder);
    EXPECT_EQ(Vosk().FindCachedItem(median), nullptr);
    // Neither a marker nor a child may remain: a leftover "requested" marker would stand for a
    // reply that has already come and been rejected.
    EXPECT_FALSE(filter.GetFirstChild().IsMarker() || filter.GetFirstChildItem());
    EXPECT_FALSE(Vosk().IsClosing() || Vosk().IsBusy());
}

TEST_F(FaultyServer, NoReplyGoesOutWithoutTheDiscussionItBelongsTo)
{
    // A bulletin opens no discussion, but a server may still list a reply below it.
    CItem& reply = client.Load(server.Post("Ben Okafor", "Welcome to Vantrell", "", "Where is the second floor?"));
    server.Run("forget");
    auto answer = std::make_unique<CMessage>();
    answer->SetText("Up the stairs");
    EXPECT_FALSE(Vosk().AddItem(&reply, std::move(answer), {}, {}, WaitMode::Wait));
    server.Sync();
    // AddItem() fails before it sends, so the server hears nothing, and the checks below find no
    // placeholder child, box or notice either.
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
    EXPECT_TRUE(reply.GetFirstChild().IsNull());
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_EQ(host.TakeNotices(), Texts{});
}

TEST_F(FaultyServer, AQuestionIsAnsweredAndACrashClosesTheVosk)
{
    boxes.Answer(IDNO);
    server.Run("message", {{"text", "Stay?"}, {"flags", 0x24}});
    server.Sync();
    EXPECT_EQ(boxes.Take(), Texts{"Stay?"});
    // The answer goes back as the button's id in one byte; IDNO is 7.
    EXPECT_EQ(server.Received(Code::ServerMessage), Texts{"07"});

    server.Kill();
    // With the server gone there is nothing to Sync() with, so messages are pumped until the
    // client notices the broken link.
    EXPECT_TRUE(PumpUntil([&] { return Vosk().IsClosing(); }));
}

} // namespace
