/*
 * Drives the message queue, its timers and its event sources through small probe windows, mostly
 * on a test clock, so that due times are exact. Messages are posted or injected first and
 * dispatched after, and the tests compare what the windows recorded with the expected order. Many
 * handlers wait, quit or destroy their own source while they run, since reentry is where the order
 * and lifetime rules matter.
 */
#include "platform/core/clock.h"
#include "platform/window/event_sources.h"
#include "tests/platform/window_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

namespace {

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kThird = WM_USER + 3;

// Both ends stay open until the destructor, so a watch on the reading end sees an empty pipe and
// not a closed one.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe()
    {
        close(ends[0]);
        close(ends[1]);
    }

    int ends[2];
};

// Initialisers in one source file run from top to bottom, so this number exists before the lambda
// below posts it.
const UINT kRegisteredBeforeMain = RegisterWindowMessage("EarlyBird");

// The outcome is kept in a bool because no test is running yet; WorksBeforeMain reports it later.
const bool kDeliveredBeforeMain = [] {
    CProbeWnd window;
    window.CreateHidden();
    window.PostMessage(kRegisteredBeforeMain);
    DispatchWaitingMessages();
    return window.TakeKinds(WM_USER, 0xFFFF) == Kinds{kRegisteredBeforeMain};
}();

TEST(MessageQueue, WorksBeforeMain)
{
    EXPECT_TRUE(kDeliveredBeforeMain);
    EXPECT_EQ(RegisterWindowMessage("EarlyBird"), kRegisteredBeforeMain);
    EXPECT_NE(RegisterWindowMessage("LateBird"), kRegisteredBeforeMain);
}

TEST(MessageQueue, AWaitBegunByATimerHandlerGetsTimersAndPostedMessages)
{
    CTestClock clock;
    // The loop in the handler ends only at a second tick, so the clock has to move on while it
    // waits.
    clock.SetIdleStep(50);
    CProbeWnd window;
    window.CreateHidden();
    int ticks = 0;
    Kinds seenInWait;
    window.On(WM_TIMER, [&](WPARAM, LPARAM) {
        if (++ticks == 1) {
            // Empties the record, so that the creation messages and the first WM_TIMER are not
            // counted as seen in the wait.
            window.Take(0, 0);
            window.PostMessage(kFirst);
            // The second WM_TIMER enters this handler again while the first call is still here;
            // ticks is then 2, so the inner call returns at once and ends the loop.
            while (ticks < 2) {
                DispatchOneMessage();
                Yield();
            }
            seenInWait = window.TakeKinds(WM_TIMER, kThird);
        }
        return 0;
    });
    window.SetTimer(1, 100);
    clock.Advance(100);
    DispatchOneMessage();
    EXPECT_EQ(seenInWait, (Kinds{kFirst, WM_TIMER}));
}

TEST(MessageQueue, TimersComeAfterPostedMessagesAndDoNotAddUp)
{
    CTestClock clock;
    CProbeWnd window;
    window.CreateHidden();
    window.SetTimer(7, 100);
    clock.Advance(99);
    EXPECT_FALSE(DispatchOneMessage());

    // Ten more periods go by, yet one WM_TIMER is expected, and after kFirst although the timer
    // fell due earlier.
    clock.Advance(1000);
    window.PostMessage(kFirst);
    DispatchWaitingMessages();
    EXPECT_EQ(window.TakeKinds(WM_TIMER, kThird), (Kinds{kFirst, WM_TIMER}));

    // The timer is due again here, but killing it before the dispatch must leave no message
    // behind.
    clock.Advance(100);
    EXPECT_TRUE(window.KillTimer(7));
    EXPECT_FALSE(DispatchOneMessage());
}

TEST(MessageQueue, ACallbackTimerMayDestroyItself)
{
    CTestClock clock;
    auto timer = std::make_unique<CTimer>();
    int calls = 0;
    timer->Start(10, [&] {
        // The timer is destroyed inside its own callback, which still uses a capture on the next
        // line, so the closure has to outlive the CTimer.
        timer.reset();
        ++calls;
    });
    for (int turn = 0; turn < 3; ++turn) {
        clock.Advance(10);
        DispatchWaitingMessages();
    }
    EXPECT_EQ(calls, 1);
}

TEST(MessageQueue, AFilteredPeekLeavesTheRestInOrder)
{
    CProbeWnd one;
    CProbeWnd other;
    one.CreateHidden();
    other.CreateHidden();
    one.PostMessage(kFirst, 1);
    other.PostMessage(kSecond, 2);
    one.PostMessage(kSecond, 3);
    one.PostMessage(kThird, 4);

    MSG message;
    // The first kSecond in the queue carries 2 but belongs to the other window, so the filter has
    // to pass over it and find 3.
    ASSERT_TRUE(PeekMessage(message, one.GetSafeHwnd(), kSecond, kSecond));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessage(message, other.GetSafeHwnd(), kThird, kThird));
    // PM_NOREMOVE leaves the message with 4 in the queue, which is why it turns up again in rest.
    ASSERT_TRUE(PeekMessage(message, kNoWindow, kThird, kThird, PM_NOREMOVE));

    std::vector<WPARAM> rest;
    while (PeekMessage(message))
        rest.push_back(message.wParam);
    EXPECT_EQ(rest, (std::vector<WPARAM>{1, 2, 4}));
}

TEST(MessageQueue, APayloadLastsUntilItsMessageIsHandledOrDropped)
{
    CProbeWnd window;
    window.CreateHidden();
    std::string received;
    window.On(kFirst, [&](WPARAM, LPARAM text) {
        // The window goes before the payload is read, so the payload must belong to the message in
        // hand and not to the window.
        window.DestroyWindow();
        received = *FromParam<std::string>(text);
        return 0;
    });
    auto dropped = std::make_shared<std::string>("dropped");
    const std::weak_ptr<std::string> watch = dropped;
    const HWND handle = window.GetSafeHwnd();
    PostOwnedMessage(handle, kFirst, 0, std::make_unique<std::string>("handled"));
    // The move leaves the test without a reference of its own, so watch expires once the queue
    // lets go of the undelivered payload.
    PostOwnedMessage(handle, kFirst, 0, std::move(dropped));
    PostCall(handle, [] { ADD_FAILURE(); });

    DispatchWaitingMessages();
    EXPECT_EQ(received, "handled");
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(PostMessage(handle, kFirst));
}

TEST(MessageQueue, QuitSurvivesAWaitAndEndsEveryLoop)
{
    bool innerLoopEnded = false;
    // The call runs inside RunMessageLoop. The nested dispatch must not use up the quit, or
    // PumpMessage would return true here and the outer loop would never return 5.
    PostCall(kNoWindow, [&] {
        PostQuitMessage(5);
        DispatchWaitingMessages();
        innerLoopEnded = !PumpMessage();
    });
    EXPECT_EQ(RunMessageLoop(), 5);
    EXPECT_TRUE(innerLoopEnded);
    // The quit is spent once RunMessageLoop has returned, so a later loop can start afresh.
    EXPECT_TRUE(PumpMessage());
}

TEST(MessageQueue, IdleWorkRunsUntilDoneAndAgainAfterAMessage)
{
    struct CClient : CLoopClient {
        // Claims kSecond before it is dispatched, so only kFirst reaches the window.
        bool PreTranslateMessage(MSG& message) override { return message.message == kSecond; }
        bool OnIdle(int count) override
        {
            counts.push_back(count);
            // Asks for more at count 0 and stops at count 1, so one idle spell records 0, 1.
            return count < 1;
        }
        std::vector<int> counts;
    } client;
    CTestClock clock;
    CProbeWnd window;
    window.CreateHidden();
    SetLoopClient(&client);
    // The first turns use up the idle work, and the messages at turn 4 start the count over; the
    // spare turns show that it does not run on.
    for (int turn = 0; turn < 10; ++turn) {
        if (turn == 4) {
            window.PostMessage(kFirst);
            window.PostMessage(kSecond);
        }
        PumpMessage();
    }
    SetLoopClient(nullptr);
    EXPECT_EQ(client.counts, (std::vector{0, 1, 0, 1}));
    EXPECT_EQ(window.TakeKinds(kFirst, kThird), Kinds{kFirst});
}

TEST(MessageQueue, YieldBlocksWithAndWithoutADisplay)
{
    CProbeWnd window;
    for (const bool shown : {false, true}) {
        if (shown)
            window.CreateShown();
        DispatchWaitingMessages();
        int turns = 0;
        // This runs on real time. A Yield that returned at once would make far more than 60 turns
        // in 100 ticks.
        for (const int64_t start = GetTickCount(); GetTickCount() - start < 100; ++turns) {
            DispatchOneMessage();
            Yield();
        }
        EXPECT_LT(turns, 60) << shown;
    }
}

TEST(EventSources, AreServedWhateverTheFilterAndMayEndThemselves)
{
    const Pipe line;
    unsigned ready = 0;
    std::unique_ptr<CDescriptorWatch> watch;
    watch = std::make_unique<CDescriptorWatch>(line.ends[0], 0, [&](unsigned events) {
        watch.reset();
        ready = events;
    });
    int polls = 0;
    std::unique_ptr<CPollHook> hook;
    hook = std::make_unique<CPollHook>([&] {
        hook.reset();
        ++polls;
    });
    ASSERT_EQ(write(line.ends[1], "x", 1), 1);

    MSG message;
    // The filter matches no queued message, but the sources are served all the same. The watch
    // asks for no events yet, so the waiting byte goes unreported until SetEvents.
    PeekMessage(message, kNoWindow, kFirst, kFirst);
    EXPECT_EQ(ready, 0u);
    watch->SetEvents(CDescriptorWatch::Readable);
    PeekMessage(message, kNoWindow, kFirst, kFirst);
    EXPECT_EQ(ready, CDescriptorWatch::Readable);
    EXPECT_EQ(polls, 1);
}

TEST(EventSources, AWatchPresumedReadableIsToldSoOnlyWhileTheLastLookIsRecent)
{
    const Pipe line;
    std::vector<unsigned> told;
    CDescriptorWatch watch(line.ends[0], 0, [&](unsigned events) { told.push_back(events); });

    // The pipe is empty, so only the presumption can tell it readable; it holds for the one turn.
    ServeEventSources();
    watch.PresumeReadable();
    ServeEventSources();
    EXPECT_EQ(told, std::vector<unsigned>{CDescriptorWatch::Readable});
    ServeEventSources();
    EXPECT_EQ(told.size(), 1u);

    // After a pause the descriptor is looked at again, and found empty.
    watch.PresumeReadable();
    // Two milliseconds are enough for the last look to count as old, so the presumption no longer
    // holds.
    usleep(2000);
    ServeEventSources();
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(write(line.ends[1], "x", 1), 1);
    ServeEventSources();
    EXPECT_EQ(told.size(), 2u);
}

TEST(MessageFilterHook, TheNewestIsAskedFirstAndMaySwallow)
{
    std::string asked;
    // The comma operator notes who was asked and then returns the verdict.
    const CMessageFilterHook older([&](MSG&) { return asked += "o", false; });
    MSG message{kNoWindow, kFirst};
    {
        const CMessageFilterHook newer([&](MSG& seen) { return asked += "n", seen.message == kSecond; });
        EXPECT_FALSE(CallMsgFilter(message));
        message.message = kSecond;
        EXPECT_TRUE(CallMsgFilter(message));
    }
    EXPECT_FALSE(CallMsgFilter(message));
    // kFirst asks both hooks, "no"; kSecond is swallowed by the newer, "n"; after the block only
    // the older is left, "o".
    EXPECT_EQ(asked, "nono");
}

} // namespace
