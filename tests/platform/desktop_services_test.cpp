/*
 * Feeds injected drops, mouse input and keys to windows and checks what dragging, the clipboard
 * and the help window make of them. The drag tests share a fixture: a frame with a child view
 * registered as a drop target, which keeps a log of the calls it gets. Dropping and mouse input
 * wait in the queue, so a test dispatches the waiting messages before it checks their outcome. The
 * help tests work on one shared help window, which is why they close it with HELP_QUIT at their
 * end.
 */
#include "platform/window/clipboard.h"
#include "platform/window/drag_drop.h"
#include "platform/window/help.h"
#include "platform/window/test_input.h"
#include "tests/platform/window_fixture.h"

#include <gtest/gtest.h>

namespace {

/// Takes drops in its upper half.
class CRecordingTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(const COleDataObject& data, UINT keyState, CPoint point) override
    {
        log += "enter ";
        return OnDragOver(data, keyState, point);
    }

    DROPEFFECT OnDragOver(const COleDataObject& data, UINT, CPoint point) override
    {
        // The view is 100 high, so 50 is the first refused row. Own data travels in local and is
        // moved, while text from outside is copied.
        return point.y >= 50 ? DROPEFFECT_NONE : data.local.has_value() ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    }

    bool OnDragScroll(UINT, CPoint) override { return false; }
    void OnDragLeave() override { log += "leave "; }

    bool OnDrop(const COleDataObject& data, DROPEFFECT, CPoint point) override
    {
        log += "drop ";
        dropped = data;
        droppedAt = point;
        return true;
    }

    std::string log;
    COleDataObject dropped;
    CPoint droppedAt;
};

class DragAndDrop : public testing::Test {
protected:
    DragAndDrop()
    {
        frame.CreateShown();
        view.CreateChild(frame, {100, 0, 200, 100});
        target.Register(view);
        DispatchWaitingMessages();
    }

    CProbeWnd frame;
    CProbeWnd view;
    CRecordingTarget target;
};

TEST_F(DragAndDrop, OutsideTextIsDroppedFromTheQueueAndOnlyWhereItIsWanted)
{
    InjectTextDrop(frame.GetSafeHwnd(), {110, 20}, "caf\xC3\xA9\nbar");
    // Entering is asked during the injection itself, while the drop waits for the dispatch.
    EXPECT_EQ(target.log, "enter ");
    DispatchWaitingMessages();
    EXPECT_EQ(target.dropped.text, "caf\xE9\r\nbar");
    EXPECT_EQ(target.droppedAt, (CPoint{10, 20}));

    // The refused point gives "enter leave" without a drop; the disabled frame below adds nothing
    // to the log.
    InjectTextDrop(frame.GetSafeHwnd(), {110, 80}, "refused");
    DispatchWaitingMessages();
    frame.EnableWindow(false);
    InjectTextDrop(frame.GetSafeHwnd(), {110, 20}, "behind a dialog");
    DispatchWaitingMessages();
    EXPECT_EQ(target.log, "enter drop enter leave ");
}

TEST_F(DragAndDrop, AnOwnDragBeginsOutsideItsStartRectangle)
{
    DROPEFFECT effect = DROPEFFECT_NONE;
    frame.On(WM_LBUTTONDOWN, [&](WPARAM, LPARAM) {
        effect = DoDragDrop(frame, {.local = 7}, DROPEFFECT_MOVE, frame.ClientToScreen(CRect(90, 10, 105, 30)));
        return 0;
    });
    // The first end is 2 pixels inside the view, which begins at x = 100, but the start rectangle
    // reaches to 105, so no drag begins. The second leaves that rectangle but ends in the refused
    // lower half.
    const struct {
        CPoint end;
        DROPEFFECT effect;
        const char* log;
    } cases[] = {
        {{102, 20}, DROPEFFECT_NONE, ""},
        {{150, 80}, DROPEFFECT_NONE, "enter leave "},
        {{150, 20}, DROPEFFECT_MOVE, "enter drop "},
    };
    for (const auto& expected : cases) {
        target.log.clear();
        InjectMouse(frame.GetSafeHwnd(), MouseAction::LeftDown, {95, 20});
        InjectMouse(frame.GetSafeHwnd(), MouseAction::Move, expected.end);
        InjectMouse(frame.GetSafeHwnd(), MouseAction::LeftUp, expected.end);
        DispatchWaitingMessages();
        EXPECT_EQ(effect, expected.effect);
        EXPECT_EQ(target.log, expected.log);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    EXPECT_EQ(std::any_cast<int>(target.dropped.local), 7);
}

TEST(Clipboard, KeepsTheCodePageAndEndsEveryLineWithCrLf)
{
    // The bytes E9 and 80 come back unchanged, and the existing CR LF does not become CR CR LF.
    SetClipboardText("\xE9\x80\r\ntwo\nthree");
    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(GetClipboardText(), "\xE9\x80\r\ntwo\r\nthree");
}

TEST(Help, ShowsThePageOfAContextOrElseTheContents)
{
    constexpr unsigned kHelpOnHelp = 32772;
    ASSERT_TRUE(WinHelp(HELP_CONTEXT, kHelpOnHelp));
    EXPECT_TRUE(GetShownHelpText().starts_with("Using Help")) << GetShownHelpText();

    // The division gives 3277, an id without a page, so the contents appear instead.
    WinHelp(HELP_CONTEXT, kHelpOnHelp / 10);
    EXPECT_TRUE(GetShownHelpText().starts_with("Vantrell Help"));
    EXPECT_NE(GetShownHelpText().find("Using Help"), std::string::npos);

    // F1 in the help window itself explains the help window.
    InjectKey(VK_F1);
    EXPECT_TRUE(GetShownHelpText().starts_with("Using Help")) << GetShownHelpText();

    WinHelp(HELP_QUIT);
    EXPECT_EQ(GetShownHelpText(), "");
}

TEST(Help, WearsTheIconOfTheWindowThatTheAskingOneBelongsTo)
{
    constexpr uint16_t kIcon = 1;
    RegisterClass({.name = "IconedMain", .icon = kIcon});
    WinHelp(HELP_INDEX);
    EXPECT_FALSE(HasHelpWindowIcon()) << "no window of the program is active";

    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "IconedMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}));
    CWnd dialog;
    // The dialog has another class than its owner, so the icon has to come from main.
    ASSERT_TRUE(dialog.CreateEx(0, kPlainWindowClass, "Asks", WS_POPUP | WS_VISIBLE, {20, 20, 200, 100}, &main));
    dialog.SetActiveWindow();
    WinHelp(HELP_INDEX);
    EXPECT_TRUE(HasHelpWindowIcon());
    WinHelp(HELP_QUIT);
}

} // namespace
