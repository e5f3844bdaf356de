/*
 * Drives small window helpers through windows and simulated input, then compares geometry, stored
 * settings and text. The string table gives the ids their text, and CConfig carries state from one
 * call to the next, such as a saved placement or a tip that was switched off. A modal dialog
 * blocks its caller, so CWhenShown is set up before the call that opens the window it waits for.
 */
#include "platform/core/string_table.h"
#include "platform/drawing/dc.h"
#include "platform/frames/app.h"
#include "tests/support/ui_driver.h"
#include "toolkit/misc/config.h"
#include "toolkit/misc/first_time_tip.h"
#include "toolkit/misc/header_wnd.h"
#include "toolkit/misc/text_entry_dlg.h"
#include "toolkit/misc/time_bar.h"
#include "toolkit/misc/toolkit_rsrc.h"
#include "toolkit/misc/window_helpers.h"

#include <gtest/gtest.h>

namespace {

// The order matters: LoadColumns is given kTitles alone and still finds the samples, whose id
// follows it. The value of kTip is also the settings key "60100" that the tip test reads.
enum : int { kTip = 60100, kTipRest, kTitles, kSamples };

const CStringTable kStrings{
    {kTip, "%s is locked."},
    {kTipRest, " Unlock it soon."},
    {kTitles, "Item|Section|Date|"},
    {kSamples, "Engineering|12/30/99|"},
};

} // namespace

TEST(Placement, IsRestoredFromWhatTheProfileHasAndNeverHidden)
{
    // The numbers are left, top, right, bottom and show state. Missing or unreadable ones keep the
    // window's own value, so "[10, 20]" moves two edges; a sixth is ignored, and the hidden state
    // 0 becomes 1.
    const struct {
        const char* stored;
        const char* saved;
    } cases[] = {
        {"", "[50,60,450,360,1]"},
        {"[10,20,630,460,3]", "[10,20,630,460,3]"},
        {"[10, 20]", "[10,20,450,360,1]"},
        {"[10,20,630,460,0,9]", "[10,20,630,460,1]"},
        {"[a,b,c,d,e]", "[50,60,450,360,1]"},
    };
    for (const auto& [stored, saved] : cases) {
        CConfig().WriteString(CConfig::kAppSection, "Pos", stored);
        CWnd window;
        window.CreateEx(0, {}, "Placed", WS_OVERLAPPEDWINDOW, {50, 60, 450, 360});
        RestoreWindowPlacement(window, SW_SHOWNORMAL, "Pos");
        EXPECT_TRUE(window.IsWindowVisible()) << stored;
        // The window is hidden when it is saved, yet the stored state must not be 0, or the next
        // start would restore it hidden.
        window.ShowWindow(SW_HIDE);
        SaveWindowPlacement(window, "Pos");
        EXPECT_EQ(CConfig().GetString(CConfig::kAppSection, "Pos"), saved) << stored;
    }
}

TEST(CenterOverMainWindow, CentresOverTheMainWindowWhereverItIs)
{
    struct CApp : CWinApp {
        CWnd main;
    } app;
    // The box sits 20 above the exact centre: for the first window, 700 - 100 = 600 across and 500
    // - 50 - 20 = 430 down. The third would give negative coordinates and is held at 0.
    const struct {
        CRect main;
        CPoint expected;
    } cases[] = {
        {{400, 300, 1000, 700}, {600, 430}},
        {{0, 0, 600, 400}, {200, 130}},
        {{-300, -200, 100, 100}, {0, 0}},
    };
    for (const auto& [main, expected] : cases) {
        app.main.CreateEx(0, {}, "Main", WS_OVERLAPPEDWINDOW, main);
        app.SetMainWnd(&app.main);
        CWnd box;
        box.CreateEx(0, {}, "Box", WS_POPUP, {0, 0, 200, 100});
        CenterOverMainWindow(box);
        EXPECT_EQ(box.GetWindowRect(), CRect(expected, CSize(200, 100))) << main.left;
        // The app drops its pointer before the window is destroyed and created anew in the next
        // pass.
        app.SetMainWnd(nullptr);
        app.main.DestroyWindow();
    }
}

TEST(FirstTimeTip, TakesAnyLengthAndIsSwitchedOffOnlyByOK)
{
    const std::string name(600, 'x');
    // Escape has to come first: its ticked box is not stored, so the tip appears again for Return,
    // which does store it.
    for (const VirtualKey key : {VK_ESCAPE, VK_RETURN}) {
        CWhenShown shown("First Time Tip", [&](UiWindow tip) {
            EXPECT_TRUE(tip.Item(name + " is locked. Unlock it soon.").Exists());
            tip.Item("Do not show this message again").Check();
            PressKey(key);
        });
        EXPECT_EQ(ShowFirstTimeTip(kTip, nullptr, kTipRest, name), key == VK_RETURN ? IDOK : IDCANCEL);
    }
    EXPECT_EQ(CConfig().GetString("tips", "60100"), "1");
    // Switched off by now, the tip answers IDOK with nobody there to press a key.
    EXPECT_EQ(ShowFirstTimeTip(kTip), IDOK);
}

TEST(TextEntry, KeepsTheOldTextOnCancel)
{
    CTextEntryDlg dialog(nullptr);
    dialog.SetCaption("New Group");
    dialog.SetText("old");
    for (const char* button : {"Cancel", "OK"}) {
        // In the second pass this proves that Cancel threw the typed text away.
        EXPECT_EQ(dialog.GetText(), "old");
        CWhenShown shown("New Group", [&](UiWindow window) {
            window.Item(CTextEntryDlg::kTextId).Enter("new");
            window.Item(button).Click();
        });
        dialog.DoModal();
    }
    EXPECT_EQ(dialog.GetText(), "new");
}

TEST(Header, LaterColumnsHoldToTheRightEdge)
{
    CWnd frame;
    frame.CreateEx(0, {}, "Hits", WS_OVERLAPPEDWINDOW, {0, 0, 500, 300});
    CHeaderWnd header;
    header.Create({}, {}, WS_CHILD, {0, 0, 400, 200}, &frame, 1);
    header.LoadColumns(kTitles);
    header.CreateBody(std::make_unique<CWnd>());
    // Narrows the header from 400 to 300 after the columns were loaded, so the positions below
    // must follow the new right edge.
    header.MoveWindow(0, 0, 300, 200);

    CScreenDC dc;
    dc.SelectObject(CToolkitRsrc::Get().GetBoldFont());
    // Column widths come from the sample texts in the bold font: columns 1 and 2 together take the
    // width of both samples.
    EXPECT_EQ(header.GetColumnX(1), 300 - dc.GetTextExtent("Engineering12/30/99").cx);
    EXPECT_EQ(header.GetColumnX(2), 300 - dc.GetTextExtent("12/30/99").cx);
    EXPECT_LT(header.GetBody()->GetClientRect().Height(), 200);
    header.ShowTitleRow(false);
    EXPECT_EQ(header.GetBody()->GetClientRect().Height(), 200);
}

TEST(TimeBar, PaintsStrokesAndPatternsIntoTheCallersBits)
{
    CWnd frame, time;
    frame.CreateEx(0, {}, "Schedule", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 200});
    time.Create({}, {}, WS_CHILD, {}, &frame, 2);
    CTimeBar bar(true, 0, RGB(255, 0, 0), 2);
    bar.Create({}, {}, WS_CHILD | WS_VISIBLE, {}, &frame, 1);
    bar.SizeToBitmap();
    std::array<uint32_t, 3> day{};
    bar.SetSlots(CBitArrayOnBuffer(CTimeBar::kSlots, day));
    bar.SetCompanion(&time);
    // The slots are two pixels wide and start after a margin of two.
    const auto at = [](int slot) { return CPoint{2 + 2 * slot, 15}; };

    UiWindow(bar).Drag(at(36), at(44));
    // Slots 37 to 44 are set, bits 5 to 12 of the second word; slot 36, where the drag began,
    // stays clear. A slot is a quarter of an hour, so 44 is 11:00.
    EXPECT_EQ(day, (std::array<uint32_t, 3>{0, 0x1FE0, 0}));
    EXPECT_EQ(time.GetWindowText(), "*11:00");

    UiWindow(bar).Drag(at(45), at(41));
    // A release without a press must not paint, and slot 3 stays clear.
    bar.SendMessage(WM_LBUTTONUP, 0, PackPoint(at(3)));
    bar.SendMessage(WM_COMMAND, CTimeBar::kEvery8Hours);
    // The leftward drag cleared slots 41 to 44, leaving 0x01E0. The pattern adds slots 0, 32 and
    // 64, the first bit of each word, without erasing the stroke.
    EXPECT_EQ(day, (std::array<uint32_t, 3>{1, 0x01E1, 1}));
    bar.SendMessage(WM_COMMAND, CTimeBar::kInvert);
    EXPECT_EQ(day[2], 0xFFFFFFFE);
}
