#include "platform/core/clock.h"
#include "platform/window/metrics.h"
#include "tests/toolkit/toolbar/tool_bar_fixture.h"

namespace {

class ToolTip : public CToolBarFixture {
protected:
    /// Lets that much time go by, with a few idle passes before and after.
    void Wait(int milliseconds)
    {
        Idle();
        clock.Advance(milliseconds);
        Idle();
    }

    void Hover(CPoint point, int milliseconds = 0)
    {
        InjectMouse(ui.Handle(), MouseAction::Move, point);
        Wait(milliseconds);
    }

    static const CWnd* FindTip()
    {
        for (const HWND window : CWnd::GetTopLevelWindows()) {
            if (const CWnd* tip = dynamic_cast<CPopupTip*>(CWnd::FromHandle(window)))
                return tip;
        }
        return nullptr;
    }

    static std::string Tip() { return FindTip() ? FindTip()->GetWindowText() : ""; }

    CTestClock clock;

private:
    static void Idle()
    {
        for (int pass = 0; pass < 3; ++pass) {
            Settle();
            PumpMessage();
        }
        Settle();
    }
};

TEST_F(ToolTip, ComesAfterMoreThanTheDelayAndThenAtOnceForEachNeighbour)
{
    Hover(Button(0), 1000);
    EXPECT_EQ(Tip(), "");
    Wait(1);
    EXPECT_EQ(Tip(), "First");
    EXPECT_EQ(CWnd::GetActiveWindow(), &frame);

    Hover(Button(1));
    EXPECT_EQ(Tip(), "Second");
    Hover(Button(5));
    EXPECT_EQ(Tip(), "");
    Hover(Button(2));
    EXPECT_EQ(Tip(), "Third");

    Hover({300, 300});
    EXPECT_EQ(Tip(), "");
    Hover(Button(0), 1000);
    EXPECT_EQ(Tip(), "");
}

TEST_F(ToolTip, AClickedButtonHasNoneAndTheNextWaitsAgain)
{
    Hover(Button(0), 1001);
    ui.Click(Button(0));
    Wait(5000);
    EXPECT_EQ(Tip(), "");
    Hover(Button(1), 1000);
    EXPECT_EQ(Tip(), "");
    Wait(1);
    EXPECT_EQ(Tip(), "Second");
}

TEST_F(ToolTip, StillComesAfterADisabledButtonWasPressedAndReleasedElsewhere)
{
    frame.disabledCommand = kFirstCommand;
    app.OnIdle(0);
    ui.Drag(Button(0), {300, 300});
    Hover(Button(1), 1001);
    EXPECT_EQ(Tip(), "Second");
}

TEST_F(ToolTip, StatusHelpAloneComesAtOnceAndEndsWhenTheFrameIsDisabled)
{
    bar.SetShowTips(false);
    bar.SetStatusHelp(true);
    Hover(Button(1));
    EXPECT_EQ(status.GetWindowText(), "Second");
    EXPECT_EQ(Tip(), "");

    frame.EnableWindow(false);
    frame.PostMessage(WM_NULL);
    Wait(0);
    EXPECT_EQ(status.GetWindowText(), "For help, press F1");
}

TEST_F(ToolTip, LiesBelowThePointerUnlessThatIsOffTheScreen)
{
    Hover(Button(0), 1001);
    ASSERT_TRUE(FindTip());
    EXPECT_EQ(FindTip()->GetWindowRect().left, GetCursorPos().x);
    EXPECT_GT(FindTip()->GetWindowRect().top, GetCursorPos().y + 10);

    const CPoint corner{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    frame.MoveWindow(frame.GetWindowRect() + (corner - CPoint{10, 20} - frame.ClientToScreen(Button(1))));
    Hover(Button(1));
    ASSERT_EQ(Tip(), "Second");
    EXPECT_EQ(FindTip()->GetWindowRect().right, corner.x - 6);
    EXPECT_EQ(FindTip()->GetWindowRect().top, bar.ClientToScreen(bar.GetItemRect(1)).top - 15);
}

} // namespace
