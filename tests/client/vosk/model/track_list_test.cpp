/*
 * Checks CTrackList, which lists a user's marks and the FYIs sent to them, with each FYI below the
 * discussion it concerns. The helpers write server records byte by byte, Load answers the list's
 * first request with them, and Rows walks the result as text. Rows depend on the filter, the
 * new-only mode and the grouping that Show or SetFilter sets. A discussion that has FYIs but no
 * mark gets a grey placeholder row, and trackActivity tells whether the button signals something
 * new.
 */
#include "client/vosk/model/track_list.h"

#include "client/vosk/model/read_state.h"
#include "platform/core/clock.h"
#include "tests/client/vosk/model/model_fixture.h"
#include "tests/support/log_capture.h"

namespace {

constexpr uint8_t kHigh = 0x06;
constexpr uint8_t kNormal = 0x08;
// Is or-ed to a level: a mark with kNormal | kActive has new activity, one with kNormal alone is
// quiet.
constexpr uint8_t kActive = 0x20;
constexpr uint32_t kDay = 86400;

// The tests fill this by position, so a new or moved field changes the meaning of their braces.
// The defaults describe an entry about a discussion in the section "Sales".
struct Entry {
    ItemId id = 0;
    ItemId referredId = 0;
    uint8_t markFlags = 0;
    const char* title = "Title";
    const char* location = "Sales";
    ItemId containerId = 50;
    // The tests give 4 here when the mark is on a section itself.
    uint8_t referredType = 19;
    // In seconds before kRecordTime, so kDay puts an entry on the day before.
    uint32_t age = 0;
};

// Writes the head that marks and FYIs share. The order and width of the fields are the record's
// format, so a caller may only append.
CFlat BeginEntry(uint8_t type, const Entry& entry)
{
    CFlat reply;
    reply.WriteU16(0x0081).WriteU8(type).WriteU32(entry.id).WriteU32(kOwnUserId);
    return reply.WriteU32(kRecordTime - entry.age).WriteU32(kOwnUserId).WriteU32(entry.referredId);
}

CFlat MarkReply(const Entry& entry)
{
    CFlat reply = BeginEntry(6, entry).WriteU8(entry.markFlags).WriteU8(0).WriteString(entry.title);
    return reply.WriteString(entry.location).WriteU32(entry.containerId).WriteU8(entry.referredType);
}

// An FYI names two items: referredId is the one it is about, and discussionId the one under which
// it is listed. Unlike in a mark, title and flags come at the end.
CFlat FyiReply(const Entry& entry, ItemId discussionId)
{
    CFlat reply = BeginEntry(7, entry).WriteU16(1).WriteString("Look").WriteString(entry.location);
    reply.WriteU32(entry.containerId).WriteU8(entry.referredType).WriteU32(discussionId);
    return reply.WriteString(entry.title).WriteU8(entry.markFlags);
}

// Remembers just whether rows are on show, so that a test can tell a list that waits from one that
// is ready.
class CSilentTrackView : public CTrackView {
public:
    void OnItemChanged(CItem*, ItemChanges) override {}
    void ClearOutline() override { showsRows = false; }
    void ShowRows(CItem&) override { showsRows = true; }
    void Repaint() override {}

    bool showsRows = false;
};

class TrackList : public CModelFixture {
protected:
    // The view is a member of this class and is destroyed before the base class's Vosk, which was
    // given its address, so the log-out has to come first.
    void TearDown() override { LogOut(); }

    CTrackList& List() const { return vosk->GetTrackList(); }

    void Load(Messages replies)
    {
        List().SetView(&view);
        List().RequestMarks();
        // Ends the answer, so that Load({}) stands for a user who has no entries at all.
        replies.push_back(EndWordReply());
        session->Reply(session->GetJobOf(RequestType::GetChildren), replies);
    }

    void Show(TrackFilters mask, bool newOnly = false) { List().SetFilter(mask, newOnly, TrackGrouping::Section); }

    /// As the window would walk and read them. A grey row is in brackets, and a sub-entry indented.
    Texts Rows(const CNodeRef& parent = {}) const
    {
        Texts rows;
        // Goes depth first: a row is followed by the rows below it, which the same function
        // collects with the row as parent.
        for (CNodeRef node = List().GetFirstChild(parent); node; node = List().GetNextSibling(node)) {
            const auto& row = *node.As<CMarkBase>();
            const std::string text = row.GetTitleText() + row.GetBodyText();
            rows.push_back(std::string(List().GetDepth(node), '>') + (row.CannotDelete() ? '[' + text + ']' : text));
            const Texts below = Rows(node);
            rows.insert(rows.end(), below.begin(), below.end());
        }
        // The row count covers the whole tree, so it can be compared in the outermost call alone.
        if (!parent) {
            EXPECT_EQ(List().GetRowCount(), static_cast<int>(rows.size()));
        }
        return rows;
    }

    CSilentTrackView view;
};

} // namespace

TEST_F(TrackList, MarksAreListedBySectionWithThePersonalAndRootSectionsFirst)
{
    Load({MarkReply({200, 20, kNormal, "B", "Sales:North"}), MarkReply({201, 21, kNormal, "A", ""}),
          MarkReply({202, 22, kNormal, "C", "", kRootSectionId}),
          MarkReply({203, 23, kNormal, "D", "x", kPersonalSectionId}),
          MarkReply({204, 50, kNormal, "E", "Sales:North", 50, 4}), MarkReply({205, 25, kNormal, "F", "\xC9tudes"})});
    EXPECT_EQ(session->TakeRequests(), Texts{"09 64 00 00 00 00 09"});
    // Nothing in these entries is new, and until Show is called the list has new activity only.
    EXPECT_EQ(Rows(), Texts{});

    Show(kTrackEverything);
    // The section mark itself stands ahead of the marks within its section, and a section without
    // a name gets a text in its place.
    EXPECT_EQ(Rows(), (Texts{"D in Personal", "C in Root", "A in <section name could not be retrieved>",
                             "Sales : North", "B in Sales : North", "F in \xC9tudes"}));
    EXPECT_EQ(std::pair(List().GetItemMarkCount(), List().GetSectionMarkCount()), std::pair(5, 1));
}

TEST_F(TrackList, TheFilterChoosesMarksFyisAndNewActivity)
{
    // FYI 211 counts as read before it arrives, so in the first list it does not bring up its
    // discussion, which is quiet itself.
    connection->GetReadList().MarkRead(211);
    Load({MarkReply({200, 20, kHigh, "Quiet"}), MarkReply({201, 30, kNormal | kActive, "Busy"}),
          FyiReply({210, 41, 0, "Unmarked"}, 40), FyiReply({211, 21}, 20)});

    EXPECT_EQ(Rows(), (Texts{"Busy in Sales", "[Unmarked in Sales]", ">FYILook"}));
    Show(kTrackMarks);
    EXPECT_EQ(Rows(), (Texts{"Quiet in Sales", "Busy in Sales"}));
    Show(TrackFilter::Fyis);
    // "Quiet" is no FYI but stays as the parent of one; "Busy" has none below it and goes.
    EXPECT_EQ(Rows(), (Texts{"Quiet in Sales", ">FYILook", "[Unmarked in Sales]", ">FYILook"}));
}

TEST_F(TrackList, DateGroupsAreAllShownInNewOnlyModeToo)
{
    CTestClock clock;
    // Fixes the present at kRecordTime, so an age of 0 falls on today and one of kDay on
    // yesterday, whenever the test runs.
    clock.SetTime(kRecordTime);
    Load({MarkReply({.id = 200, .referredId = 20, .markFlags = kNormal | kActive, .title = "Old", .age = kDay}),
          MarkReply({202, 30, kNormal | kActive, "Young"}), FyiReply({201, 41}, 40)});
    vosk->SetNewOnly(true);

    List().SetFilter(kTrackEverything, true, TrackGrouping::DateMarked);
    EXPECT_EQ(Rows(), (Texts{"[Today ]", ">Young in Sales", ">FYILook", "[Yesterday ]", ">Old in Sales"}));
    // Show also returns to grouping by section, which takes the date rows away.
    Show(kTrackMarks);
    EXPECT_EQ(Rows(), (Texts{"Old in Sales", "Young in Sales"}));
}

TEST_F(TrackList, ADateGoesWithTheLastEntryUnderIt)
{
    CTestClock clock;
    clock.SetTime(kRecordTime);
    Load({MarkReply({.id = 200, .referredId = 20, .markFlags = kNormal, .title = "Old", .age = kDay}),
          FyiReply({.id = 201, .referredId = 41, .age = kDay}, 40), MarkReply({202, 30, kNormal, "Young"})});
    List().SetFilter(kTrackEverything, false, TrackGrouping::DateMarked);
    ASSERT_EQ(Rows(), (Texts{"[Today ]", ">Young in Sales", "[Yesterday ]", ">FYILook", ">Old in Sales"}));

    // FindMark goes by the item an entry refers to, so 41 finds FYI 201. "Old" still stands under
    // the date, which therefore stays until that mark goes too.
    List().UpdateMark(*List().FindMark(41), TrackLevel::None);
    EXPECT_EQ(Rows(), (Texts{"[Today ]", ">Young in Sales", "[Yesterday ]", ">Old in Sales"}));
    List().UpdateMark(*List().FindMark(20), TrackLevel::None);
    EXPECT_EQ(Rows(), (Texts{"[Today ]", ">Young in Sales"}));
}

TEST_F(TrackList, MarkingADiscussionReplacesItsPlaceholderAndUnmarkingBringsThatBack)
{
    auto& subject = Put<CSubject>(PostBox(), 0x20);
    subject.SetSubject("Plan");
    Load({FyiReply({210, 0x21, 0, "Plan", "", kRootSectionId}, 0x20)});
    EXPECT_EQ(Rows(), (Texts{"[Plan in Root]", ">FYILook"}));
    // Forgets the requests made by loading, so that the list compared at the end starts with the
    // mark.
    session->TakeSent();

    session->AnswerNext(RequestType::AddItem, {AddedReply(220)});
    vosk->TrackItem(subject, TrackLevel::High);
    Settle();
    // The mark takes over the FYI below the placeholder, so the discussion must not show up twice.
    EXPECT_EQ(Rows(), (Texts{"Plan in Root", ">FYILook"}));

    vosk->TrackItem(subject, TrackLevel::Low);
    // A change of level is visible at once, with no answer arranged for it, whereas adding and
    // removing a mark are answered here.
    EXPECT_EQ(List().FindMark(0x20)->GetTrackLevel(), TrackLevel::Low);
    session->AnswerNext(RequestType::RemoveMark, {StatusReply(0)});
    vosk->SetTrackLevel(*List().FindMark(0x20), TrackLevel::None);
    Settle();
    EXPECT_EQ(subject.GetTrackLevel(), TrackLevel::None);
    EXPECT_EQ(Rows(), (Texts{"[Plan in Root]", ">FYILook"}));
    EXPECT_EQ(session->TakeRequests(),
              (Texts{"03 01 00 00 00 00 00 00 06 20 00 00 00 06 00", "41 20 00 00 00 0C 00", "24 20 00 00 00"}));
}

TEST_F(TrackList, DroppingTheLastFyiRemovesAPlaceholderButNoMark)
{
    Load({MarkReply({200, 20, kNormal, "Marked"}), FyiReply({210, 21}, 20), FyiReply({211, 31}, 30)});
    // Item 20 has a mark of its own and outlives its FYI. Item 30 was listed for its FYI's sake,
    // so its row goes and FindMark no longer finds it.
    List().UpdateMark(*List().FindMark(21), TrackLevel::None);
    List().UpdateMark(*List().FindMark(31), TrackLevel::None);
    EXPECT_EQ(Rows(), Texts{"Marked in Sales"});
    EXPECT_EQ(List().FindMark(30), nullptr);
    EXPECT_FALSE(trackActivity);
}

TEST_F(TrackList, TheButtonShowsActivityUntilTheLastOfItIsRead)
{
    const CLogCapture log;
    Load({MarkReply({200, 20, kNormal, "100%s"}),
          MarkReply({201, kRootSectionId, kNormal, "x", "", kRootSectionId, 4})});
    EXPECT_FALSE(trackActivity);

    // The repeated 200 must be announced once, and 999 belongs to no entry. The title "100%s" has
    // to reach the log as it is, not as a format.
    for (const ItemId id : {200, 200, 201, 999})
        List().OnTagUpdate(id);
    EXPECT_EQ(log.Count("You have new activity about \"100%s\""), 1);
    EXPECT_EQ(log.Count("You have new activity in marked section \"Root\""), 1);
    EXPECT_EQ(log.Count("rqTagUpdate unprocessable?"), 1);

    // Reading item 20 settles the first mark, but the root section still has activity, so the
    // button stays on until that is read as well.
    MarkItemRead(*vosk, Put<CSubject>(PostBox(), 20));
    EXPECT_TRUE(trackActivity);
    List().OnItemRead(Root());
    EXPECT_FALSE(trackActivity);
}

TEST_F(TrackList, ANewFyiIsFetchedAnnouncedAndListedOnce)
{
    const CLogCapture log;
    // Before the marks have been asked for there is no list to add to, so the update must not send
    // a request.
    List().OnInBoxUpdate(210);
    EXPECT_EQ(session->TakeRequests(), Texts{});
    Load({});

    // Answers every such request, so a second fetch for the same FYI would show as a second row or
    // a second announcement.
    session->OnRequest(RequestType::FetchItems, [](CFlat&) {
        return Messages{FyiReply({210, 21}, 20), EndWordReply()};
    });
    List().OnInBoxUpdate(210);
    List().OnInBoxUpdate(210);
    // The answer has not been handled yet, and the rows stay hidden until it has.
    EXPECT_FALSE(view.showsRows);
    Settle();
    EXPECT_EQ(Rows(), (Texts{"[Title in Sales]", ">FYILook"}));
    EXPECT_EQ(log.Count("You have a new FYI from Ann Smith"), 1);
    EXPECT_TRUE(trackActivity);

    MarkItemRead(*vosk, *List().FindMark(21));
    EXPECT_FALSE(trackActivity);
}

TEST_F(TrackList, EntriesThatWereOnlyNamedAreFetchedWhenTheyAreNeeded)
{
    // The answer gives three ids without their records, which leaves the list to fetch them later.
    Load({PendingIdsReply({0xC8, 0xC9, 0xCA})});
    session->TakeSent();
    session->AnswerNext(RequestType::FetchItems, {MarkReply({0xC9, 30, kNormal | kActive}), EndWordReply()});
    List().OnTagUpdate(0xC9);
    Settle();
    EXPECT_TRUE(trackActivity);

    Show(kTrackEverything);
    // One request asks for both remaining ids, C8 and CA, so a single one is pending. C9 came with
    // the tag update and is not fetched again.
    EXPECT_EQ(List().GetPendingCount(), 1);
    EXPECT_EQ(session->TakeRequests(), (Texts{"02 01 01 C9 00 00 00", "02 01 02 C8 00 00 00 CA 00 00 00"}));
}

TEST_F(TrackList, EveryEndOfARequestEndsTheWaiting)
{
    Load({});
    // Looked up at each call, because every update in the loop starts a new request.
    const auto job = [&] { return session->GetJobOf(RequestType::FetchItems); };
    // The request ends without an answer, with a record cut short, with an id list cut short, or
    // with an item that is neither mark nor FYI.
    const std::function<void()> ends[] = {
        [&] { session->EndJob(job()); },
        [&] { session->Reply(job(), {FlatOf("01 00 06 C8 00")}); },
        [&] { session->Reply(job(), {FlatOf("02 80 C8 00 00 00 C9")}); },
        [&] {
            session->Reply(job(), {SubjectReply({0x0081, 20})});
        },
    };
    for (const auto& end : ends) {
        List().OnInBoxUpdate(210);
        EXPECT_EQ(List().GetPendingCount(), 1);
        end();
        EXPECT_EQ(List().GetPendingCount(), 0);
        EXPECT_TRUE(view.showsRows);
    }

    // A request that cannot be sent gets no answer, so it must not be counted as pending either.
    session->RefuseSends();
    List().OnInBoxUpdate(210);
    EXPECT_EQ(List().GetPendingCount(), 0);
}

TEST_F(TrackList, AServersDoubleMarkAndATagUpdateForAnFyiAreTakenInStride)
{
    const CLogCapture log;
    Load({MarkReply({200, 20, kNormal, "A"}), MarkReply({202, 20, kHigh, "A again"}), FyiReply({210, 41, 0, "F"}, 40)});
    Show(kTrackEverything);
    // Both marks refer to item 20; the first one stays and the second adds no row.
    EXPECT_EQ(Rows(), (Texts{"A in Sales", "[F in Sales]", ">FYILook"}));

    List().OnTagUpdate(210);
    EXPECT_EQ(log.Count("You have new activity"), 0);
    EXPECT_EQ(Rows(), (Texts{"A in Sales", "[F in Sales]", ">FYILook"}));
}
