#include "platform/drawing/window_dc.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"
#include "toolkit/utilw/message_box_dlg.h"
#include "toolkit/utilw/progress.h"
#include "toolkit/utilw/wait_box.h"

#include <gtest/gtest.h>

TEST(Progress, ShowsItsScaleAndFillsInProportion)
{
    CProgress progress("Copying", 100, 110, true, {});
    ASSERT_TRUE(progress.Create());
    EXPECT_EQ(progress.GetDlgItemText(CProgress::kMiddleId), "105");

    EXPECT_TRUE(progress.SetPos(103));
    EXPECT_FALSE(progress.SetPos(111));
    EXPECT_EQ(progress.GetDlgItemText(CProgress::kCountId), "103 of 110");
    const CWnd& bar = progress.GetControl(CProgress::kBarId);
    EXPECT_EQ(CClientDC(bar).GetPixel({bar.GetClientRect().Width() * 28 / 100, 5}), RGB(0, 0, 255));
    EXPECT_EQ(CClientDC(bar).GetPixel({bar.GetClientRect().Width() * 32 / 100, 5}), kWhite);

    progress.End();
    EXPECT_FALSE(progress.SetPos(104));
}

TEST(Progress, AnEmptyRangeStillPaints)
{
    const CExpectAssertions emptyRange;
    CProgress progress("Nothing", 5, 5, false, {});
    ASSERT_TRUE(progress.Create());
    EXPECT_TRUE(progress.SetPos(5));
}

TEST(WaitBox, CancelFreesTheOwnerButLeavesTheBoxUpAndWorksOnlyWhenAllowed)
{
    CWnd owner;
    owner.CreateEx(0, {}, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    for (const bool allowed : {true, false}) {
        CWaitBox box("Printing", "Page 1", allowed, {.owner = &owner, .disableOwner = true});
        ASSERT_TRUE(box.Create());
        EXPECT_FALSE(owner.IsWindowEnabled());
        box.PostMessage(WM_CLOSE);
        box.SetTexts(std::nullopt, "Page 2");
        EXPECT_EQ(box.IsCancelled(), allowed);
        EXPECT_EQ(owner.IsWindowEnabled(), allowed);
        EXPECT_EQ(box.GetDlgItemText(CWaitBox::kFirstLineId), allowed ? "Canceled" : "Printing");
    }
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(WndMessageBox, AQuestionIgnoresEscapeAndKeepsItsButtonsWhileAnotherBoxComesAndGoes)
{
    CWhenShown outer("Outer", [](UiWindow box) {
        PressKey(VK_ESCAPE);
        CWhenShown inner("Inner", [](UiWindow) { PressKey(VK_RETURN); });
        EXPECT_EQ(WndMessageBox(box.operator->(), "Again?", "Inner", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
        box.Item("Yes").Click();
    });
    EXPECT_EQ(WndMessageBox(nullptr, "Keep waiting?", "Outer", MB_YESNO | MB_ICONQUESTION), IDYES);
}

TEST(WndMessageBox, CanBeAnsweredFromOutside)
{
    HWND window = kNoWindow;
    CWhenShown shown("Waiting", [&](UiWindow) { SendMessage(window, WM_COMMAND, IDNO); });
    EXPECT_EQ(WndMessageBoxEx(nullptr, "Keep waiting?", "Waiting", MB_YESNO, {.window = &window}), IDNO);
}
