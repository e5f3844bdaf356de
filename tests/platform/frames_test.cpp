/*
 * Drives a main frame and its child windows with injected keys and mouse moves, and checks menus,
 * prompts, titles, places and focus. The Frames fixture holds the application, the frame and the
 * status bar; the handlers of the application and of each CChild write to one shared log. A test
 * opens children, acts, and takes the log, whose order shows who got a command and how activation
 * moved. The last test runs an application of its own.
 */
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/app.h"
#include "platform/frames/dialog_bar.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/frames/splitter_wnd.h"
#include "platform/frames/status_bar.h"
#include "platform/frames/test_menus.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

enum : UINT {
    IDR_MAIN = 20000,
    IDR_CHILD,
    IDD_BAR,
    ID_OPEN,
    ID_REPLY,
    ID_LOCK,
    ID_ORPHAN,
    ID_PANE,
    IDC_TEXT,
    IDC_START,
};

// The text of ID_PANE must not show by itself: its pane stays empty until a handler gives it
// something.
const CStringTable kStrings{
    {IDR_MAIN, "Main"}, {ID_OPEN, "Opens something"}, {ID_REPLY, "Replies"}, {ID_PANE, "9999k"}};

const CMenuResource kMainMenu{IDR_MAIN, {{"&File", {{"&Open", ID_OPEN}, kMenuSeparator, {"E&xit", ID_APP_EXIT}}}}};

const CMenuResource kChildMenu{IDR_CHILD,
                               {{"&File", {{"&Open", ID_OPEN}}},
                                {"&Item", {{"&Reply\tCtrl+R", ID_REPLY}, {"&Lock", ID_LOCK}, {"Or&phan", ID_ORPHAN}}},
                                {"&Window", {{"&Cascade", ID_WINDOW_CASCADE}, {"&Tile", ID_WINDOW_TILE_HORZ}}}}};

const CAcceleratorTable kChildKeys{IDR_CHILD, {{FCONTROL, 'R', ID_REPLY}, {0, VK_F3, ID_LOCK}}};

const CDialogTemplate kBarTemplate{IDD_BAR,
                                   PageAt{},
                                   {240, 24},
                                   {EditText(IDC_TEXT, 4, 4, 60), PushButton(IDC_START, "&Start", 70, 4),
                                    PushButton(ID_LOCK, "Loc&k", 124, 4), PushButton(ID_ORPHAN, "Orphan", 178, 4)}};

class CChild : public CMDIChildWnd {
public:
    // The log is held by reference and must outlive the child, which still writes to it when
    // closing deactivates it.
    CChild(std::string name, Texts& log) : m_name(std::move(name)), m_log(log)
    {
        AddCommand(ID_REPLY, [this] { Log("reply"); });
        AddCommand(
            ID_LOCK, [this] { Log("lock"); },
            [this](CCmdUI& ui) {
                ui.Enable(canLock);
                ui.SetCheck(canLock);
                ui.SetText("&Lock " + m_name);
            });
        AddUpdate(ID_PANE, [this](CCmdUI& ui) { ui.SetText(m_name); });
    }

    bool canLock = false;
    CSplitterWnd splitter;
    CWnd upper;
    CWnd lower;

private:
    bool OnCreateClient(const CREATESTRUCT&) override
    {
        SetWindowText(m_name);
        return splitter.CreateStatic(*this, 2) && splitter.CreateView(0, upper, {200, 100}) &&
               splitter.CreateView(1, lower, {200, 50});
    }

    void OnMDIActivate(bool active) override { Log(active ? "active" : "inactive"); }

    // Returning true ends the search for help here, so the application's own help handler stays
    // silent.
    bool OnCommandHelp(UINT) override
    {
        Log("help");
        return true;
    }

    void Log(const std::string& event) { m_log.push_back(m_name + " " + event); }

    std::string m_name;
    Texts& m_log;
};

class CApp : public CWinApp {
public:
    explicit CApp(Texts& log)
    {
        AddCommand(ID_OPEN, [&log] { log.push_back("app open"); });
        AddCommand(ID_DEFAULT_HELP, [&log] { log.push_back("app help"); });
    }
};

class Frames : public testing::Test {
protected:
    Frames()
    {
        const UINT panes[] = {ID_SEPARATOR, ID_PANE};
        EXPECT_TRUE(frame.LoadFrame(IDR_MAIN) && status.Create(frame) && status.SetIndicators(panes));
        app.SetMainWnd(&frame);
        frame.MoveWindow(20, 20, 700, 540);
        frame.ShowWindow(SW_SHOWNORMAL);
        Settle();
    }

    // The reference holds only while the child's window lives, since a self-owned child goes with
    // it. The log is emptied last, after Settle, so that a test sees only the events that it
    // causes itself.
    CChild& Open(std::string name, ShowCommand show = SW_SHOWNORMAL)
    {
        auto* child = CWnd::MakeSelfOwned<CChild>(std::move(name), log);
        EXPECT_TRUE(child->LoadFrame(IDR_CHILD));
        child->ShowWindow(show);
        Settle();
        log.clear();
        return *child;
    }

    /// The items of a popup of the bar: "x" before a disabled one, "*" before a checked one.
    Texts Popup(int position)
    {
        Texts texts;
        for (const MenuItem& item : frame.GetUpdatedItems(frame.GetShownMenu().GetSubMenu(position)))
            texts.push_back((item.enabled ? "" : "x") + std::string(item.checked ? "*" : "") + item.text);
        return texts;
    }

    CRect Place(const CWnd& child) const { return frame.GetMDIClient().ScreenToClient(child.GetWindowRect()); }
    Texts TakeLog() { return std::exchange(log, {}); }

    // Declared first and so destroyed last: the application's handlers and the children inside the
    // frame refer to it.
    Texts log;
    CApp app{log};
    CMDIFrameWnd frame;
    CStatusBar status;
};

TEST_F(Frames, TheActiveChildsMenuShowsWithItsStateAndTheWindowList)
{
    EXPECT_EQ(Popup(0), (Texts{"&Open", "", "E&xit"}));

    CChild& first = Open("R&D");
    Open("B").canLock = true;
    // B's canLock enables and checks Lock, while Orphan is disabled for want of a handler. In the
    // window list the & of a title is doubled, so that R&D gains no mnemonic, and the star marks
    // the active child.
    EXPECT_EQ(Popup(1), (Texts{"&Reply\tCtrl+R", "*&Lock B", "xOr&phan"}));
    EXPECT_EQ(Popup(2), (Texts{"&Cascade", "&Tile", "", "&1 R&&D", "*&2 B"}));

    PressMnemonic('w');
    TypeText("1");
    EXPECT_EQ(frame.MDIGetActive(), &first);
    EXPECT_EQ(TakeLog(), (Texts{"B inactive", "R&D active"}));
    EXPECT_EQ(Popup(1)[1], "x&Lock R&D");

    // The first Ctrl+F4 closes R&D and makes B active, the second closes B; with no child left the
    // frame shows its own menu again.
    PressKey(VK_F4, {.control = true});
    PressKey(VK_F4, {.control = true});
    EXPECT_EQ(TakeLog(), (Texts{"R&D inactive", "B active", "B inactive"}));
    EXPECT_EQ(frame.GetShownMenu(), frame.GetMenu());
}

TEST_F(Frames, TheKeyboardWalksTheMenusWhilePromptsFollow)
{
    const CChild& child = Open("A");
    // F10 goes to the menu bar and Down opens File at Open; Right moves on to the Item popup,
    // whose first entry is Reply.
    PressKey(VK_F10);
    PressKey(VK_DOWN);
    EXPECT_EQ(status.GetWindowText(), "Opens something");
    PressKey(VK_RIGHT);
    EXPECT_EQ(status.GetWindowText(), "Replies");
    PressKey(VK_RETURN);
    EXPECT_EQ(status.GetWindowText(), "For help, press F1");

    PressKey(VK_MENU);
    TypeText("f");
    TypeText("o");

    // Lock is disabled while canLock is false, so the l chooses nothing and the log goes without a
    // lock entry.
    PressMnemonic('i');
    TypeText("l");
    PressKey(VK_ESCAPE);
    PressKey('R', {.control = true});
    EXPECT_EQ(TakeLog(), (Texts{"A reply", "app open", "A reply"}));
    EXPECT_TRUE(child.upper.HasFocus());
}

TEST_F(Frames, ADisabledCommandIsNeverDispatched)
{
    CChild& child = Open("A");
    // The key and the bare command message must both respect canLock. Ctrl+Shift+R is not Ctrl+R:
    // the modifiers have to match exactly.
    PressKey(VK_F3);
    frame.SendMessage(WM_COMMAND, ID_LOCK);
    PressKey('R', {.shift = true, .control = true});
    EXPECT_EQ(TakeLog(), Texts{});

    child.canLock = true;
    PressKey(VK_F3);
    EXPECT_EQ(TakeLog(), Texts{"A lock"});
}

TEST_F(Frames, BeingMaximizedPassesFromChildToChild)
{
    CChild& first = Open("A");
    const CRect normal = Place(first);
    first.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_EQ(frame.GetWindowText(), "Main - [A]");

    // Though shown with plain SW_SHOW, B comes up maximized because A was, follows the frame's new
    // size, and sends A back to its normal place.
    CChild& second = Open("B", SW_SHOW);
    frame.MoveWindow(20, 20, 600, 400);
    EXPECT_EQ(second.GetClientRect(), frame.GetMDIClient().GetClientRect());
    EXPECT_EQ(Place(first), normal);
    second.SetWindowText("C");
    EXPECT_EQ(frame.GetWindowText(), "Main - [C]");

    second.DestroyWindow();
    EXPECT_TRUE(first.IsZoomed());
    first.ShowWindow(SW_RESTORE);
    EXPECT_EQ(Place(first), normal);
    EXPECT_EQ(frame.GetWindowText(), "Main");
}

TEST_F(Frames, EachChildGetsBackTheFocusThatItHad)
{
    CChild& first = Open("A");
    first.lower.SetFocus();
    const CChild& second = Open("B");
    EXPECT_TRUE(second.upper.HasFocus());
    // Ctrl+F6 returns to A, which must give the focus back to its lower pane and not to the upper
    // one that has it at first.
    PressKey(VK_F6, {.control = true});
    EXPECT_TRUE(first.lower.HasFocus());

    CWnd dialog;
    // A popup that has the focus keeps it while C opens; C gets it once the popup has gone.
    dialog.CreateEx(0, {}, "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, {50, 50, 200, 200}, &frame);
    const CChild& third = Open("C");
    EXPECT_TRUE(dialog.HasFocus());
    dialog.DestroyWindow();
    EXPECT_TRUE(third.upper.HasFocus());
}

TEST_F(Frames, TheMouseActivatesMovesSizesMinimizesAndClosesAChild)
{
    CChild& first = Open("A");
    const CChild& second = Open("B");
    const UiWindow client = frame.GetMDIClient();
    first.MoveWindow({10, 10, 310, 210});

    // The move by 20, 30 takes A to 30, 40, 330, 240. The next drag starts two pixels inside the
    // new lower right corner and adds 20 each way.
    client.Drag({100, 20}, {120, 50});
    EXPECT_EQ(frame.MDIGetActive(), &first);
    client.Drag({328, 238}, {348, 258});
    EXPECT_EQ(Place(first), CRect(30, 40, 350, 260));

    const CPoint minimizeBox{302, 53};
    const CPoint closeBox{336, 53};
    // Pressing on one box and releasing on another must neither close nor minimize the child.
    client.Drag(closeBox, minimizeBox);
    client.Click(minimizeBox);
    EXPECT_TRUE(first.IsIconic());
    EXPECT_EQ(frame.MDIGetActive(), &second);

    client.DoubleClick(Place(first).CenterPoint());
    EXPECT_EQ(Place(first), CRect(30, 40, 350, 260));
    // The check needs a UiWindow taken beforehand, because first may not be touched once its
    // window has closed.
    const UiWindow window = first;
    client.Click(closeBox);
    EXPECT_FALSE(window.Exists());
}

TEST_F(Frames, TilesFillTheSpaceAboveTheIconsAndACascadeEndsWithTheActiveChild)
{
    const CChild& icon = Open("Icon", SW_MINIMIZE);
    const CChild& first = Open("A");
    const CChild& second = Open("B", SW_SHOWMAXIMIZED);
    const int width = frame.GetMDIClient().GetClientRect().Width();
    const int height = Place(icon).top;

    frame.SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    // Tiling takes B out of its maximized state and gives the active child the first tile. The
    // cascade puts it last instead, one step of 26 further in than A and of the same size.
    EXPECT_EQ(Place(second), CRect(0, 0, width, height / 2));
    EXPECT_EQ(Place(first), CRect(0, height / 2, width, height));

    frame.SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_EQ(Place(first).TopLeft(), CPoint());
    EXPECT_EQ(Place(second), Place(first) + (CPoint{26, 26}));
}

TEST_F(Frames, TheActiveChildsKeysWorkInAWindowBesideTheFrameButNotInOneThatBelongsToAnother)
{
    const UiWindow child = Open("One");
    CWnd beside;
    ASSERT_TRUE(beside.CreateEx(0, "", "Beside", WS_POPUP | WS_VISIBLE, {40, 40, 200, 200}, &frame));
    CWnd belonging;
    ASSERT_TRUE(belonging.CreateEx(0, "", "Belonging", WS_POPUP | WS_VISIBLE, {60, 60, 220, 220}, &beside));

    // beside is owned by the frame, belonging by beside. The child's keys work across one such
    // step but not across two, where even Ctrl+F4 must leave the child open.
    beside.SetFocus();
    PressKey('R', {.control = true});
    EXPECT_EQ(TakeLog(), Texts{"One reply"});

    belonging.SetFocus();
    PressKey('R', {.control = true});
    PressKey(VK_F4, {.control = true});
    Settle();
    EXPECT_EQ(TakeLog(), Texts{});
    EXPECT_TRUE(child.Exists());
}

TEST_F(Frames, TheKeysThatCloseAndSwitchChildrenWorkOnlyInTheFrame)
{
    CChild& first = Open("One");
    CChild& second = Open("Two");
    CWnd beside;
    ASSERT_TRUE(beside.CreateEx(0, "", "Beside", WS_POPUP | WS_VISIBLE, {40, 40, 200, 200}, &frame));

    const KeyModifiers control{.control = true};
    const KeyModifiers controlShift{.shift = true, .control = true};
    const std::pair<UINT, KeyModifiers> keys[] = {
        {VK_F4, control}, {VK_F6, control}, {VK_TAB, control}, {VK_F6, controlShift}, {VK_TAB, controlShift},
    };
    beside.SetFocus();
    for (const auto& [key, modifiers] : keys)
        PressKey(key, modifiers);
    Settle();
    ASSERT_EQ(TakeLog(), Texts{}) << "the children are as they were";
    EXPECT_EQ(frame.MDIGetActive(), &second);

    PressKey('R', control);
    EXPECT_EQ(TakeLog(), Texts{"Two reply"});

    second.lower.SetFocus();
    PressKey(VK_TAB, control);
    EXPECT_EQ(TakeLog(), (Texts{"Two inactive", "One active"}));
    first.upper.SetFocus();
    // Ctrl+Shift+F6 steps from One to Two, and Ctrl+F4 then closes Two, which makes One active
    // again.
    PressKey(VK_F6, controlShift);
    PressKey(VK_F4, control);
    Settle();
    EXPECT_EQ(TakeLog(), (Texts{"One inactive", "Two active", "Two inactive", "One active"}));
    EXPECT_EQ(frame.MDIGetActive(), &first);
}

TEST_F(Frames, HelpGoesToTheChildWithTheFocusElseToTheApplication)
{
    PressKey(VK_F1);
    EXPECT_EQ(TakeLog(), Texts{"app help"});
    Open("A");
    PressKey(VK_F1);
    EXPECT_EQ(TakeLog(), Texts{"A help"});
}

TEST_F(Frames, AnIndicatorShowsOnlyWhatAHandlerGivesIt)
{
    CChild& child = Open("A");
    app.OnIdle(0);
    // Pane 1 is ID_PANE, since the separator takes place 0. The handler goes with its child, and
    // the pane is then blank and does not show 9999k.
    EXPECT_EQ(status.GetPaneText(1), "A");
    child.DestroyWindow();
    app.OnIdle(0);
    EXPECT_EQ(status.GetPaneText(1), "");
    EXPECT_EQ(frame.GetMDIClient().GetWindowRect().bottom, status.GetWindowRect().top);
}

TEST_F(Frames, ADialogBarHandlesItsOwnCommandsAndLeavesTheRestToItsFrame)
{
    struct CBar : CDialogBar {
        explicit CBar(Texts& log)
        {
            // UpdateData runs DoDataExchange, which copies the edit field into text before it is
            // logged.
            AddCommand(IDC_START, [this, &log] { log.push_back(UpdateData() ? "start " + text : ""); });
        }
        void DoDataExchange(CDataExchange& exchange) override { DDX_Text(exchange, IDC_TEXT, text); }
        std::string text;
    } bar(log);
    CChild& child = Open("A");
    // The bar is made in the child and not in the main frame, so a command it has no handler for,
    // such as ID_LOCK, goes on to the child.
    ASSERT_TRUE(bar.Create(child, IDD_BAR, CBRS_TOP, AFX_IDW_TOOLBAR));
    bar.SetFixedHeight(30);
    child.RecalcLayout();
    EXPECT_EQ(child.ScreenToClient(child.splitter.GetWindowRect()).top, 30);

    const UiWindow ui = bar;
    app.OnIdle(0);
    EXPECT_TRUE(ui.Item(IDC_START).IsEnabled());
    EXPECT_FALSE(ui.Item(ID_LOCK).IsEnabled());
    EXPECT_FALSE(ui.Item(ID_ORPHAN).IsEnabled());

    child.canLock = true;
    app.OnIdle(0);
    // The text is entered in the bar, and the keys that follow must still reach the child and the
    // menus from there. F10 and two Returns open File and pick Open, hence the second app open.
    ui.Item(IDC_TEXT).Enter("jewel");
    PressKey('R', {.control = true});
    PressMnemonic('f');
    TypeText("o");
    PressKey(VK_F10);
    PressKey(VK_RETURN);
    PressKey(VK_RETURN);
    PressMnemonic('s');
    ui.Item(ID_LOCK).Click();
    EXPECT_EQ(TakeLog(), (Texts{"A reply", "app open", "app open", "start jewel", "A lock"}));
}

TEST_F(Frames, TheSplitterFollowsTheMouseAndClosesARowBelowItsMinimum)
{
    CChild& child = Open("A", SW_SHOWMAXIMIZED);
    child.splitter.SetRowInfo(0, 180, 20);
    child.splitter.SetRowInfo(1, 140, 20);
    // The bar between the rows is 7 high, which is room that neither row gets; 3 below the upper
    // row is its middle, where the drags take hold.
    const int room = child.splitter.GetClientRect().Height() - 7;

    const struct {
        int travel;
        int upper;
    } drags[] = {{0, 180}, {-60, 120}, {-101, 0}, {20, 20}, {room - 39, room}, {-20, room - 20}};
    // Each drag starts where the last one ended. From 120, -101 leaves 19, below the minimum of
    // 20, so the upper row closes to 0, and 20 opens it again at just 20. Moving by room - 39 then
    // leaves 19 for the lower row, which closes in its turn.
    for (const auto& [travel, upper] : drags) {
        const int bar = child.upper.GetClientRect().Height() + 3;
        UiWindow(child.splitter).Drag({50, bar}, {50, bar + travel});
        EXPECT_EQ(child.upper.GetClientRect().Height(), upper) << travel;
        EXPECT_EQ(child.lower.GetClientRect().Height(), room - upper) << travel;
    }
}

TEST_F(Frames, APopupMenuPostsItsCommandBeforeItReturns)
{
    CChild& child = Open("A");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(ID_REPLY, "&Reply", false);
    menu.AppendMenu(ID_OPEN, "&Open");

    // The posted call runs inside the loop of the menu opened next. Reply is disabled, so ending
    // the menu with it gives false and sends no command.
    PostCall(kNoWindow, [] { EXPECT_FALSE(EndTrackedMenu(ID_REPLY)); });
    menu.TrackPopupMenu({100, 100}, child);
    PostCall(kNoWindow, [] { InjectKey('O', {}, 'o'); });
    menu.TrackPopupMenu({100, 100}, child);
    MSG message;
    // Looked at before Settle and without removing it: the command must already be queued when
    // TrackPopupMenu returns, and Settle then delivers it.
    ASSERT_TRUE(PeekMessage(message, kNoWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    Settle();
    EXPECT_EQ(TakeLog(), Texts{"app open"});

    // The window that the menu was opened for goes while the menu is open, which must end the
    // tracking too.
    PostCall(kNoWindow, [&child] { child.DestroyWindow(); });
    menu.TrackPopupMenu({100, 100}, child);
    EXPECT_TRUE(GetTrackedMenu().IsNull());
}

TEST(Application, RunsUntilItsMainWindowHasGoneAndFindsEachSwitchOnce)
{
    struct CProgram : CWinApp {
        bool InitInstance() override
        {
            // -Embedding stands in the place of the program's name and Embedding lacks a switch
            // sign, so neither counts. /automation counts, but only the first time that it is
            // asked for.
            EXPECT_FALSE(RunEmbedded());
            EXPECT_TRUE(RunAutomated());
            EXPECT_FALSE(RunAutomated());
            auto* frame = CWnd::MakeSelfOwned<CMDIFrameWnd>();
            SetMainWnd(frame);
            // The exit command is posted before the message loop starts and waits in the queue
            // until Run takes it.
            return frame->LoadFrame(IDR_MAIN) && CWnd::MakeSelfOwned<CChild>("A", log)->LoadFrame(IDR_CHILD) &&
                   frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
        }

        int Run() override { return CWinApp::Run() + 7; }

        Texts log;
    } program;

    const char* const arguments[] = {"-Embedding", "Embedding", "/automation"};
    EXPECT_EQ(program.Main(3, arguments), 7);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
