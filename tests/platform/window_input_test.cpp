/*
 * Injects mouse, wheel, key and close input at a frame with two overlapping children, and checks
 * which window receives it and in what form. Points are given in the frame's client coordinates,
 * and input takes effect when the queue is dispatched. The probes' records then tell where it
 * went.
 */
#include "platform/window/test_input.h"
#include "tests/platform/window_fixture.h"

#include <gtest/gtest.h>

namespace {

class WindowInput : public testing::Test {
protected:
    WindowInput()
    {
        frame.CreateShown();
        upper.CreateChild(frame, {10, 10, 110, 110});
        lower.CreateChild(frame, {60, 10, 160, 110}, WS_VSCROLL);
        DispatchWaitingMessages();
    }

    void Mouse(MouseAction action, CPoint point)
    {
        InjectMouse(frame.GetSafeHwnd(), action, point);
        DispatchWaitingMessages();
    }

    void Click(CPoint point)
    {
        Mouse(MouseAction::LeftDown, point);
        Mouse(MouseAction::LeftUp, point);
    }

    CProbeWnd* FindClicked(CPoint point)
    {
        Click(point);
        CProbeWnd* clicked = nullptr;
        // All three windows are asked even after a match, which also clears their records for the
        // next click.
        for (CProbeWnd* const window : {&frame, &upper, &lower}) {
            if (!window->Take(WM_LBUTTONDOWN, WM_LBUTTONDOWN).empty())
                clicked = window;
        }
        return clicked;
    }

    CProbeWnd frame;
    CProbeWnd upper;
    CProbeWnd lower;
};

TEST_F(WindowInput, AClickGoesToTheTopmostWindowThatTakesIt)
{
    // The point lies in both children, x 80 being within 10 to 110 and 60 to 160. The one created
    // first starts on top.
    const CPoint overlap{80, 50};
    EXPECT_EQ(FindClicked(overlap), &upper);
    lower.BringWindowToTop();
    EXPECT_EQ(FindClicked(overlap), &lower);
    lower.EnableWindow(false);
    EXPECT_EQ(FindClicked(overlap), &upper);
    upper.On(WM_NCHITTEST, [](WPARAM, LPARAM) { return HTTRANSPARENT; });
    EXPECT_EQ(FindClicked(overlap), &frame);
    frame.EnableWindow(false);
    EXPECT_EQ(FindClicked(overlap), nullptr);
}

TEST_F(WindowInput, ADoubleClickNeedsItsClassStyle)
{
    // This class does not ask for double clicks, so its window gets a second WM_LBUTTONDOWN where
    // upper gets WM_LBUTTONDBLCLK.
    RegisterClass({.name = "SingleClicks"});
    CProbeWnd plain;
    plain.Create("SingleClicks", {}, WS_VISIBLE, {200, 10, 250, 50}, &frame, 0);
    for (const CPoint point : {CPoint{20, 20}, CPoint{210, 20}}) {
        Click(point);
        Mouse(MouseAction::LeftDoubleClick, point);
        Mouse(MouseAction::LeftUp, point);
    }
    EXPECT_EQ(upper.TakeKinds(WM_LBUTTONDOWN, WM_MOUSELAST),
              (Kinds{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(plain.TakeKinds(WM_LBUTTONDOWN, WM_MOUSELAST),
              (Kinds{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(WindowInput, AHeldButtonStillSetsTheCursorUnlessTheMouseIsCaptured)
{
    upper.On(WM_SETCURSOR, [](WPARAM, LPARAM) { return SetCursor(IDC_WAIT), 1; });
    // The press lands in lower, and without a capture the move still goes to the window under the
    // mouse, with the button in its wParam.
    Mouse(MouseAction::LeftDown, {130, 50});
    Mouse(MouseAction::Move, {20, 20});
    EXPECT_EQ(GetCursor(), IDC_WAIT);
    EXPECT_EQ(upper.Take(WM_MOUSEMOVE, WM_MOUSEMOVE).at(0).wParam, MK_LBUTTON);

    upper.SetCapture();
    Mouse(MouseAction::Move, {-20, 50});
    // The point is outside upper but still goes to it, relative to its corner at (10, 10): -20 -
    // 10 is -30 and 50 - 10 is 40.
    EXPECT_EQ(UnpackPoint(upper.Take(WM_MOUSEMOVE, WM_MOUSEMOVE).at(0).lParam), (CPoint{-30, 40}));
    EXPECT_EQ(GetCursor(), IDC_WAIT);

    ReleaseCapture();
    Mouse(MouseAction::LeftUp, {130, 50});
    EXPECT_EQ(GetCursor(), IDC_ARROW);
}

TEST_F(WindowInput, AnOwnCaptionMovesAndAnOwnEdgeSizes)
{
    int hitCode = HTCAPTION;
    upper.On(WM_NCHITTEST, [&](WPARAM, LPARAM) { return hitCode; });
    Mouse(MouseAction::LeftDown, {20, 20});
    Mouse(MouseAction::LeftUp, {25, 40});
    // The mouse went 5 right and 20 down between press and release, which takes the corner from
    // (10, 10) to (15, 30) and keeps the size.
    EXPECT_EQ(frame.ScreenToClient(upper.GetWindowRect()), CRect(15, 30, 115, 130));

    hitCode = HTTOPLEFT;
    Mouse(MouseAction::LeftDown, {15, 30});
    Mouse(MouseAction::LeftUp, {5, 35});
    // Only the left and top edges follow, by -10 and +5; right and bottom stay at 115 and 130.
    EXPECT_EQ(frame.ScreenToClient(upper.GetWindowRect()), CRect(5, 35, 115, 130));
}

TEST_F(WindowInput, TheScrollBarAndTheWheelAskTheWindow)
{
    // Eight pixels in from the right and bottom edges of lower, which is on the lower arrow of its
    // scroll bar.
    Click({152, 102});
    InjectWheel(frame.GetSafeHwnd(), {130, 50}, -1);
    DispatchWaitingMessages();
    std::vector<WPARAM> codes;
    for (const MSG& message : lower.Take(WM_VSCROLL, WM_VSCROLL))
        codes.push_back(message.wParam);
    // The click gives SB_LINEDOWN, and the single wheel step gives three SB_LINEUP.
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));

    frame.EnableWindow(false);
    Click({152, 102});
    EXPECT_TRUE(lower.Take(WM_VSCROLL, WM_VSCROLL).empty());
}

TEST_F(WindowInput, KeysTypedAheadFollowTheFocusAsItMoves)
{
    upper.SetFocus();
    bool shiftAtTab = false;
    upper.On(WM_KEYDOWN, [&](WPARAM, LPARAM) {
        // Later keys without shift are already queued by now, so the answer must be the state that
        // belongs to this key and not to the last one injected.
        shiftAtTab = IsKeyDown(VK_SHIFT);
        return lower.SetFocus(), 0;
    });
    InjectKey(VK_TAB, {.shift = true});
    // These are queued before the Tab is handled, yet must go to lower, so the focus has to be
    // looked up at dispatch and not at injection.
    for (const char32_t character : {U'\u00E9', U'\u20AC', U'\u0416'})
        InjectKey(VK_OTHER, {}, character);
    InjectKey('8', {.control = true}, '8');
    DispatchWaitingMessages();

    EXPECT_TRUE(shiftAtTab);
    std::string typed;
    for (const MSG& message : lower.Take(WM_CHAR, WM_CHAR))
        typed += static_cast<char>(message.wParam);
    // The first two characters have a byte in the code page, the third becomes a question mark,
    // and the 8 with control adds no character.
    EXPECT_EQ(typed, "\xE9\x80?");
}

TEST_F(WindowInput, MenuKeysAndTheCloseButtonReachTheTopLevelWindow)
{
    upper.SetFocus();
    InjectKey(VK_MENU);
    InjectKey('F', {.alt = true}, 'f');
    DispatchWaitingMessages();
    const auto commands = frame.Take(WM_SYSCOMMAND, WM_SYSCOMMAND);
    // The menu key alone sends 0, and the letter typed with alt is passed along as 'f'.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(commands[1].lParam, 'f');

    // The pair that closes the frame has to come last, since the earlier rounds need it alive.
    for (const auto& [enabled, closeEnabled] : {std::pair{false, true}, {true, false}, {true, true}}) {
        frame.EnableWindow(enabled);
        frame.EnableCloseCommand(closeEnabled);
        InjectCloseRequest(frame.GetSafeHwnd());
        DispatchWaitingMessages();
        EXPECT_EQ(IsWindow(frame.GetSafeHwnd()), !(enabled && closeEnabled));
    }
}

} // namespace
