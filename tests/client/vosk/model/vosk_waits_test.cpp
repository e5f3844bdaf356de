/*
 * Checks what happens while a vosk waits for a server and when it closes. Waits run on a test
 * clock, so prompts that come minutes apart can be timed against SecondsPassed, and queued answers
 * or posted calls act from inside the wait. The closing tests follow view references and
 * listeners: releasing the last view closes the vosk, but its deletion is put off while a wait or
 * a notification is still using it. Settle lets such a deletion take place.
 */
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/read_state.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "tests/client/vosk/model/model_fixture.h"

namespace {

constexpr char kPrompt[] = "Server is not responding.  Would you like to close the connection?";

class VoskWaits : public CModelFixture {
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        clock.SetIdleStep(250);
        // Read last, so that SecondsPassed leaves out the time spent in setup.
        m_start = GetTickCount();
    }

    double SecondsPassed() const { return static_cast<double>(GetTickCount() - m_start) / 1000; }

    CTestClock clock;

private:
    int64_t m_start = 0;
};

// Hands the closing notice to a function, so a test can release views or destroy other listeners
// from within it.
class CListener : public CVoskListener {
public:
    CListener(CVosk& vosk, std::function<void(CloseReason)> action) : CVoskListener(vosk), m_action(std::move(action))
    {
    }
    void OnVoskClosing(CloseReason reason) override { m_action(reason); }

private:
    std::function<void(CloseReason)> m_action;
};

using VoskClosing = CModelFixture;

} // namespace

TEST_F(VoskWaits, ASilentServerBringsThePromptAtGrowingIntervalsAndTheTipAfterTheThird)
{
    for (const int answer : {IDNO, IDNO, IDNO, IDNO, IDNO})
        boxes.Answer(answer);
    std::vector<double> times;
    // The tip must find exactly three prompts shown before it, and has to be clicked away for the
    // wait to go on.
    const CWhenShown tip("First Time Tip", [&](UiWindow dialog) {
        EXPECT_EQ(boxes.All().size(), 3u);
        dialog.Item(IDOK).Click();
    });

    // Serves as the condition of the wait, so it is polled throughout; it notes the time whenever
    // a new prompt has appeared and ends the wait at the fifth.
    const auto notePrompts = [&] {
        if (boxes.All().size() > times.size())
            times.push_back(SecondsPassed());
        return times.size() == 5;
    };
    EXPECT_TRUE(vosk->WaitUntil(notePrompts, GetTimeoutMs()));

    ASSERT_EQ(boxes.Take(), Texts(5, kPrompt));
    EXPECT_NEAR(times[0], 38, 2);
    // Added to the first 38 seconds, these intervals put the prompts near 38, 88, 188, 388 and 588
    // seconds.
    for (const auto& [i, interval] : {std::pair(1, 50), {2, 100}, {3, 200}, {4, 200}})
        EXPECT_NEAR(times[i] - times[i - 1], interval, 3) << i;
    EXPECT_FALSE(vosk->IsClosing());
}

TEST_F(VoskWaits, GivingUpOnARecordClosesTheVoskAfterThreeQuartersOfTheTimeOut)
{
    boxes.Answer(IDYES);
    EXPECT_FALSE(vosk->FetchItem(Put<CSubject>(PostBox(), 20)));
    // Three quarters of 38 seconds is 28.5; the list in the next test gets the full 38.
    EXPECT_NEAR(SecondsPassed(), 28.5, 2);
    EXPECT_EQ(boxes.Take(), Texts{kPrompt});
    EXPECT_TRUE(vosk->IsClosing());
    EXPECT_EQ(viewer.closeRequests, 1);
}

TEST_F(VoskWaits, GivingUpOnAListEndsIt)
{
    boxes.Answer(IDYES);
    EXPECT_FALSE(vosk->GetFirstChild(&PostBox()));
    EXPECT_NEAR(SecondsPassed(), 38, 2);
    EXPECT_EQ(Discussions(), "");
}

TEST_F(VoskWaits, AServerThatKeepsTalkingNeverTimesOut)
{
    double lastWord = 0;
    const auto chatter = [&] {
        // A message goes out after a little more than 30 seconds of silence, short of the 38 that
        // bring a prompt. The 120 seconds would otherwise be enough for two prompts.
        if (SecondsPassed() - lastWord > 30) {
            lastWord = SecondsPassed();
            session->Deliver({FlatOf("00")});
        }
        return SecondsPassed() > 120;
    };
    EXPECT_TRUE(vosk->WaitUntil(chatter, GetTimeoutMs()));
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(VoskWaits, AnAutomationSessionClosesWithoutAsking)
{
    connection->SetAutomation(true);
    auto& document = Put<CFileDocument>(Put<CFolder>(PostBox(), 20), 21);

    EXPECT_FALSE(vosk->LockFile(document));
    EXPECT_TRUE(vosk->IsClosing());
    // The unanswered lock request must not leave its job behind on the connection.
    EXPECT_FALSE(connection->HasJob(session->GetJobOf(RequestType::LockFile)));
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(VoskWaits, LosingTheLinkTakesThePromptAway)
{
    const CWhenShown prompt("Vantrell", [&](UiWindow) { session->OnHangup(HangupReason::LinkLost); });
    // The condition never holds, so only the hangup, raised while the prompt is open, can end this
    // wait.
    EXPECT_FALSE(vosk->WaitUntil([] { return false; }, GetTimeoutMs()));
    EXPECT_FALSE(UiWindow::Find("Vantrell").Exists());
}

TEST_F(VoskWaits, ABusyWindowCountsOnce)
{
    CWnd other;
    vosk->AddBusyWindow(GetHostWindow());
    vosk->AddBusyWindow(GetHostWindow());
    // Removing a window that was not added changes nothing, and one removal undoes both additions.
    vosk->RemoveBusyWindow(other);
    EXPECT_TRUE(vosk->IsBusy());
    vosk->RemoveBusyWindow(GetHostWindow());
    EXPECT_FALSE(vosk->IsBusy());
}

TEST_F(VoskClosing, AVoskWhoseLastViewGoesDuringAWaitIsDeletedAfterwardsWithItsMarksSaved)
{
    MarkItemRead(*vosk, Put<CSubject>(PostBox(), 20));
    vosk->AddViewRef();
    PostCall(kNoWindow, [&] { vosk->ReleaseView(); });
    {
        // Keeps a wait open around the fetch, so the vosk must survive both the release of its
        // last view and the Settle below.
        const CModalWait outer(*vosk);
        EXPECT_FALSE(vosk->FetchItem(Put<CSubject>(PostBox(), 30)));
        Settle();
    }
    // Leaving the outer wait does not delete the vosk yet; that takes the next Settle.
    ASSERT_TRUE(vosk);
    Settle();
    EXPECT_FALSE(vosk);
    EXPECT_TRUE(GetOpenVosks().empty());
    EXPECT_TRUE(session->IsHungUp());

    // Loads the marks afresh, as the vosk that held them is gone.
    CReadList saved;
    saved.SetFileId(kServerId);
    saved.Load(kOwnUserId);
    EXPECT_FALSE(saved.IsUnread(20));
}

TEST_F(VoskClosing, ListenersHearOnceAndYoungestFirstWhateverTheyDestroy)
{
    std::string heard;
    const CListener first(*vosk, [&](CloseReason) { heard += 'a'; });
    auto second = std::make_unique<CListener>(*vosk, [&](CloseReason) { heard += 'b'; });
    // As the youngest, this listener hears first. It destroys the second before its turn and drops
    // the last view, so "ca" is heard and the vosk must still last until the first has been told.
    const CListener third(*vosk, [&](CloseReason reason) {
        EXPECT_EQ(reason, CloseReason::SessionLost);
        heard += 'c';
        second.reset();
        vosk->ReleaseView();
    });
    vosk->AddViewRef();

    vosk->CloseAll(1102, CloseReason::SessionLost);
    ASSERT_TRUE(vosk);
    // A repeated close reaches neither listeners nor viewer and adds no second notice.
    vosk->CloseAll(1102, CloseReason::SessionLost);
    vosk->NotifyItemChanged(Root(), ItemChange::Repaint);
    EXPECT_EQ(heard, "ca");
    EXPECT_EQ(viewer.closeRequests, 1);
    EXPECT_EQ(viewer.TakeChanges(), Texts{});
    EXPECT_EQ(TakeNotices(), Texts{"Server could not locate this item."});

    Settle();
    EXPECT_FALSE(vosk);
}

TEST_F(VoskClosing, OnlyTheLastViewAsksBeforeItCloses)
{
    vosk->AddViewRef();
    vosk->AddViewRef();
    // With two views left no answer is queued, because no question may come up.
    EXPECT_TRUE(vosk->ConfirmClose(nullptr));
    vosk->ReleaseView();

    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(vosk->ConfirmClose(nullptr));
    connection->AddToTransferCount(1);
    boxes.Answer(IDYES);
    EXPECT_TRUE(vosk->ConfirmClose(nullptr));
    EXPECT_EQ(boxes.Take(), (Texts{"Your Vantrell session will be closed.",
                                   "File transfer(s) are underway.  Are you sure you want to close the session?"}));

    NoteUploadsCancelled();
    vosk->ReleaseView();
    // No wait is open here, so the deletion happens at once, without Settle.
    EXPECT_FALSE(vosk);
    EXPECT_EQ(TakeNotices(), Texts{"Warning: file upload(s) were cancelled."});
}

TEST_F(VoskClosing, NewOnlyModeLastsIntoTheNextSession)
{
    EXPECT_FALSE(vosk->IsNewOnly());
    vosk->SetNewOnly(true);
    EXPECT_EQ(viewer.TakeChanges(), Texts{"0:8"});
    LogIn();
    EXPECT_TRUE(vosk->IsNewOnly());
}
