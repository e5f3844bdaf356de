/*
 * Checks what a viewer does to its frame and its session: the menu bar, window titles, the
 * questions asked on closing, waits cut short by closing, and keyboard handling. Closing is tested
 * with scripted answers to message boxes and often with a test clock, so that long waits pass
 * quickly. Some tests open a second client on the same server to see two sessions share one frame.
 * The last one runs whole sessions against generated data and compares their requests.
 */
#include "client/base/command_ids.h"
#include "client/dialogs/reply_dlg.h"
#include "client/view/track_frame.h"
#include "platform/controls/edit.h"
#include "platform/core/clock.h"
#include "platform/window/clipboard.h"
#include "tests/client/view/viewer_fixture.h"

namespace {

class ViewerTest : public CViewerFixture {
public:
    Texts MenuBar() const
    {
        Texts titles;
        const CMenu menu = frame.GetShownMenu();
        for (const MenuItem& item : menu.GetItems())
            titles.push_back(item.text);
        return titles;
    }

    /// Waits for a record that does not come, and meanwhile closes the viewer. Gives how long the wait lasted.
    int64_t CloseDuringWait()
    {
        const UiWindow viewer = Viewer();
        CItem& item = client.Load("Lunch on Friday");
        // The item counts as not loaded again, so FetchItem() has to ask the server, which
        // withholds the reply.
        item.ClearLoaded();
        server.Fault("withhold", Code::FetchItems);

        CTestClock clock;
        // Each idle round moves the test clock on by 40 ms, so a wait of many seconds ends quickly
        // in real time.
        clock.SetIdleStep(40);
        const int64_t start = GetTickCount();
        // Posted and not sent, so that the message is handled inside the wait that FetchItem()
        // starts.
        viewer->PostMessage(WM_CLOSE);
        EXPECT_FALSE(Vosk().FetchItem(item));
        // The wait runs on behalf of this viewer, so its window must outlive the wait and go only
        // afterwards.
        EXPECT_TRUE(viewer.Exists());

        // Taken before pumping on, so that only the wait is measured.
        const int64_t duration = GetTickCount() - start;
        EXPECT_TRUE(PumpUntil([&] { return !viewer.Exists(); }));
        return duration;
    }
};

} // namespace

TEST_F(ViewerTest, OnlyAnAdministratorsViewerHasTheAdminMenu)
{
    const Texts usual = {"&File", "&Edit", "&Section", "&Item", "&Window", "&Help"};
    const Texts withAdmin = {"&File", "&Edit", "&Section", "&Item", "&Admin", "&Window", "&Help"};
    EXPECT_TRUE(Viewer().IsZoomed());
    EXPECT_EQ(MenuBar(), usual);

    CTestClient administrator(server);
    LogInAndExplore(administrator, kAdministrator);
    // The second viewer takes over the maximized state of the first.
    EXPECT_TRUE(frame.MDIGetActive()->IsZoomed());
    EXPECT_EQ(MenuBar(), withAdmin);
    // Activating either session's viewer must swap the menu bar to that user's.
    Vosk().ShowExplorer();
    EXPECT_EQ(MenuBar(), usual);
    administrator.Vosk().ShowExplorer();
    EXPECT_EQ(MenuBar(), withAdmin);

    for (const auto& [command, caption] :
         {std::pair(Command::kManageUsers, "Manage Users"), std::pair(Command::kManageGroups, "Manage Groups"),
          std::pair(Command::kManageServers, "Manage Servers")}) {
        // Has to be in place before the command is chosen, as it closes the dialog that the
        // command brings up.
        const CWhenShown user(caption, [](UiWindow dialog) { dialog.Item("Close").Click(); });
        Choose(command);
    }

    frame.MDIGetActive()->DestroyWindow();
    EXPECT_EQ(MenuBar(), usual);
    // Submenu 5, counted from zero, is Help once Admin is gone.
    EXPECT_EQ(frame.GetUpdatedItems(frame.GetShownMenu().GetSubMenu(5)).front().text, "Help for &Explore\tF1");
}

TEST_F(ViewerTest, ItsTitleNamesTheUserAndTheServer)
{
    EXPECT_EQ(Viewer().GetWindowText(), "Explore - Ann Lee");

    CTestClient administrator(server);
    ASSERT_EQ(administrator.LogIn(kAdministrator), ServerError::None);
    // A named server is added to the titles, as in "on Office"; the first viewer, whose server was
    // not named, shows the user alone.
    administrator.Connection().SetServerName("Office");
    CQuorblineViewer::OpenViewer(administrator.Connection());
    Sync();
    EXPECT_EQ(frame.MDIGetActive()->GetWindowText(), "Explore - Grace Holt on Office");
    const CTrackFrame* const track = CTrackFrame::Open(administrator.Vosk());
    ASSERT_TRUE(track);
    EXPECT_EQ(track->GetWindowText(), "Track - Grace Holt on Office");
}

TEST_F(ViewerTest, ClosingTheLastViewAsksAndEndsTheSession)
{
    CMessageBoxes boxes({IDCANCEL, IDOK});
    CTestClock clock;
    const auto close = [&] {
        Viewer().SendMessage(WM_CLOSE);
        clock.Advance(120);
        Settle();
    };

    close();
    // An assertion, because the next line needs the Vosk. Cancel must leave the session usable and
    // not half closed.
    ASSERT_TRUE(client.GetVosk());
    EXPECT_FALSE(Vosk().IsClosing());
    close();
    EXPECT_FALSE(client.GetVosk());
    EXPECT_FALSE(frame.MDIGetActive());
    // Parentheses choose the constructor that takes a count: the same question twice, once for
    // each attempt.
    EXPECT_EQ(boxes.Take(), Texts(2, "Your Vantrell session will be closed."));
}

TEST_F(ViewerTest, EveryWayOfClosingTheLastViewAsksBeforeADraftGoes)
{
    // Open() returns while the reply window stays up, so the draft is there during every attempt
    // to close.
    ASSERT_TRUE(CReplyDlg::Open(Tiles().GetOutline(), Vosk(), client.Load("Lunch on Friday")));
    Settle();
    const UiWindow draft = UiWindow::Find("Reply");
    TypeText("Half a thought");

    const UiWindow viewer = Viewer();
    viewer->ShowWindow(SW_RESTORE);
    // Puts the restored window at a known place for the click on its close box: x 396 is 14 pixels
    // left of its right edge at 410, and y 23 is 13 below its top at 10.
    viewer->MoveWindow({10, 10, 410, 310});
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"the close box",
         [&] {
             UiWindow(frame.GetMDIClient()).Click({396, 23});
         }},
        {"Ctrl+F4", [&] { PressKey(VK_F4, {.control = true}); }},
        {"its menu's Close", [&] { viewer->SendMessage(WM_COMMAND, SC_CLOSE); }},
    };
    // OK to the session's question, and to the draft's its default.
    CMessageBoxes boxes;
    boxes.Prefer(IDOK);
    CTestClock clock;
    for (const auto& [way, close] : ways) {
        frame.SetFocus();
        // The draft had the focus for typing. The keys must go to the viewer, or Ctrl+F4 would not
        // test closing it.
        Tiles().GetOutline().SetFocus();
        close();
        clock.Advance(120);
        Settle();
        // The session's question comes first and the draft's second. Keeping the draft must call
        // off the whole closing, although the first question was answered with OK.
        EXPECT_EQ(boxes.Take(), (Texts{"Your Vantrell session will be closed.",
                                       "Your message has not been posted.  Do you want to discard it?"}))
            << way;
        ASSERT_TRUE(viewer.Exists()) << way;
        EXPECT_FALSE(Vosk().IsClosing()) << way;
        EXPECT_EQ(draft.Item(IDC_COMPOSE_MESSAGE).Text(), "Half a thought") << way;
    }

    // Answers are used in the order of the questions: OK ends the session, then Yes discards the
    // draft.
    boxes.Answer(IDOK);
    boxes.Answer(IDYES);
    viewer->SendMessage(WM_CLOSE);
    clock.Advance(120);
    Settle();
    EXPECT_FALSE(viewer.Exists());
    EXPECT_FALSE(draft.Exists());
    EXPECT_FALSE(client.GetVosk());
}

TEST_F(ViewerTest, ClosingTheLastViewEndsAWaitAtOnce)
{
    CMessageBoxes boxes({IDOK});
    // Measured on the test clock, far below the fifteen seconds granted when another view remains.
    EXPECT_LT(CloseDuringWait(), 1000);
    EXPECT_FALSE(client.GetVosk());
}

TEST_F(ViewerTest, ClosingAnotherViewAllowsAWaitFifteenSeconds)
{
    // Stands for a second view, so closing the viewer neither asks nor ends the session.
    // ReleaseView() below balances it.
    Vosk().AddViewRef();
    // Accepts 15000 to 15500 ms, as the clock moves in steps and the wait may overshoot its limit.
    EXPECT_NEAR(static_cast<double>(CloseDuringWait()), 15250, 250);
    EXPECT_TRUE(Vosk().IsClosing());
    Vosk().ReleaseView();
}

TEST_F(ViewerTest, ALostLinkClosesItEvenUnderItsOwnQuestion)
{
    const UiWindow viewer = Viewer();
    // The link is dropped while the question is still open, so the viewer has to go from within
    // its own WM_CLOSE handling.
    CWhenShown question("Vantrell", [&](UiWindow box) {
        server.Run("drop");
        EXPECT_TRUE(PumpUntil([&] { return !viewer.Exists(); }));
        // The box may have gone with the viewer. If not, it must be answered for SendMessage() to
        // return.
        if (box.Exists())
            box.Item(IDOK).Click();
    });
    viewer->SendMessage(WM_CLOSE);
    Settle();
    EXPECT_FALSE(client.GetVosk());
}

TEST_F(ViewerTest, AnEditKeepsTheKeysForCopyAndPaste)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, {300, 40, 400, 60}, &Tiles(), 99));
    SetClipboardText("tide");
    edit.SetFocus();
    // The focus is in a child of the tile window, so Ctrl+V must paste there and not be taken as a
    // command of the viewer.
    PressKey('V', {.control = true});
    EXPECT_EQ(edit.GetWindowText(), "tide");
}

TEST(ViewerTraffic, ASectionOfFiftyThousandCostsWhatOneOfAHundredDoes)
{
    // Makes the fixture an object that can be created twice in one test. GoogleTest requires a
    // TestBody(), and SetUp() and TearDown() have to be called by hand.
    struct CSession : CViewerFixture {
        using CViewerFixture::CViewerFixture;
        void TestBody() override {}
    };
    const auto requestsFor = [](const char* size) {
        CSession session({"--generate", size});
        session.SetUp();
        Texts requests;
        for (const ControlLine& request : session.server.Run("received")) {
            // The login's proof differs with its challenge, and ids with the size of the Vosk.
            requests.push_back(request.Text("code") + "/" + std::to_string(request.Text("hex").size()));
        }
        // Guards against two sessions that agree only because neither showed anything.
        EXPECT_GT(session.Tiles().GetOutline().GetRows().GetSize(), 15);
        session.TearDown();
        return requests;
    };
    EXPECT_EQ(requestsFor("1x50000x0"), requestsFor("1x100x0"));
}
