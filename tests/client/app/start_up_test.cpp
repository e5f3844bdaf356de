/*
 * Checks what the program does around its main loop: start-up with its switches and profile
 * settings, the splash window, the assertion log, the help commands and a delayed shutdown.
 * Settings have to be in the profile before RunApp, since start-up reads them, and what start-up
 * changes for the process is checked inside the script, because RunApp restores some of it. Where
 * time matters, a CTestClock stands still until Advance moves it, and Settle then gives the timers
 * their turn.
 */
#include "client/app/assertion_log.h"
#include "client/app/splash_wnd.h"
#include "client/automation/ole_items.h"
#include "client/base/command_ids.h"
#include "platform/core/clock.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/help.h"
#include "tests/client/app/running_app.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Searches by class name and needs no pointer, so it can also be asked after the splash has been
// destroyed.
bool IsSplashThere()
{
    return std::ranges::any_of(CWnd::GetTopLevelWindows(),
                               [](HWND window) { return CWnd::FromHandle(window)->GetClassName() == "splash"; });
}

TEST(StartUp, ForAutomationShowsNoSplashAndNoDialogAndRunsOn)
{
    // In seconds; the program holds it in milliseconds, hence 70000 below.
    CProfile().WriteInt("Vantrell", "Timeout", 70);
    for (const int doSplash : {1, 0}) {
        // With 1 the profile asks for a splash, so it is the switch that has to suppress it.
        CProfile().WriteInt("Vantrell", "DoSplash", doSplash);
        const auto check = [](UiWindow frame) {
            EXPECT_FALSE(IsSplashThere());
            EXPECT_TRUE(frame.IsVisible());
            EXPECT_EQ(GetTimeoutMs(), 70000);
            EXPECT_TRUE(IsSameFile(GetCurrentDirectory(), GetDataDirectory() + "/files"));
        };
        EXPECT_TRUE(RunApp(check, {doSplash ? "-Embedding" : "/Automation"}));
    }
    EXPECT_EQ(CProfile().GetString("Vantrell", "ExePath"), GetProgramDirectory() + "/");
    EXPECT_EQ(CProfile().GetString("Vantrell", "ConnectionVersion"), "5");
}

TEST(StartUp, RefusesALeftoverTransportUnlessItMayFreeIt)
{
    // Loads are counted, so after two of them a single free would leave the library in memory.
    ASSERT_EQ(LoadLibrary("tpttcp"), LoadLibrary("tpttcp"));
    CMessageBoxes boxes;
    EXPECT_FALSE(RunApp([](UiWindow) {}));
    EXPECT_EQ(boxes.Take(), Texts{"Vantrell cannot initialize its transports.  Please restart Windows and try again."});

    CProfile().WriteInt("Vantrell", "KillLibs", 1);
    // The script runs after start-up, by which time both loads must have been undone.
    EXPECT_TRUE(RunApp([](UiWindow) { EXPECT_EQ(GetModuleHandle("tpttcp"), HMODULE::None); }));
}

TEST(Splash, StaysUntilStartUpAndTwoSecondsAreOver)
{
    CTestClock clock;
    CSplashWnd::Show()->EndStartUp();
    // Start-up is over at once here, so the two seconds decide: still there at 1999 ms, gone at
    // 2000.
    clock.Advance(1999);
    Settle();
    EXPECT_TRUE(IsSplashThere());
    clock.Advance(1);
    Settle();
    EXPECT_FALSE(IsSplashThere());

    // A slow start, without and with a turn for the timer.
    for (const bool pumps : {false, true}) {
        CSplashWnd* splash = CSplashWnd::Show();
        clock.Advance(2001);
        if (pumps)
            Settle();
        // Without a turn for the timer the splash is still visible, and EndStartUp has to remove
        // it. With one it is already hidden, yet the object must still exist, because EndStartUp
        // is called on it next.
        EXPECT_EQ(splash->IsWindowVisible(), !pumps);
        splash->EndStartUp();
        EXPECT_FALSE(IsSplashThere());
    }
}

TEST(Splash, IsPinnedByAClickWithShift)
{
    CTestClock clock;
    CSplashWnd* splash = CSplashWnd::Show();
    const UiWindow window(*splash);
    window->SendMessage(WM_LBUTTONDOWN, MK_SHIFT);
    splash->EndStartUp();
    clock.Advance(9000);
    Settle();
    EXPECT_TRUE(window.IsVisible());
    // Neither the end of start-up nor the timer removes a pinned splash, so the test has to.
    window->DestroyWindow();
}

TEST(AssertionLog, KeepsNineEntriesARunAndTellsOfTheFirst)
{
    CTestClock clock;
    // 9194 days of 86400 seconds leave 47109 seconds, which is 13:05:09 on 5 March 1995. The clock
    // stands still, so both runs write the same heading.
    clock.SetTime(794'408'709);
    CProfile().WriteInt("Vantrell", "assertbox", 1);
    const CBaseApp app;
    CMessageBoxes boxes;

    std::string expected;
    for (int run = 0; run < 2; ++run) {
        // A new log for each run starts the count of nine again but appends to the same file, so
        // `expected` grows over both runs.
        const CAssertionLog log;
        expected += "--------\r\n03/05/95 13:05:09\r\n";
        std::string shown;
        for (int line = 1; line <= 11; ++line) {
            testing::internal::CaptureStderr();
            AssertFailedLine("net/flat.cpp", line);
            shown += testing::internal::GetCapturedStderr();
            if (line <= 9)
                expected += "assert net/flat.cpp " + std::to_string(line) + "\r\n";
        }
        EXPECT_EQ(boxes.Take(), Texts{"Assert(s) logged"});
        EXPECT_TRUE(shown.starts_with("assert net/flat.cpp 1\n")) << shown;
        EXPECT_TRUE(shown.ends_with("assert net/flat.cpp 9\n")) << shown;
    }
    const std::string path = GetDataDirectory() + "/vtassert.log";
    EXPECT_EQ(FileContents(path), expected);

    SetFileReadOnly(path, true);
    const CAssertionLog log;
    AssertFailedLine("net/flat.cpp", 1);
    EXPECT_EQ(boxes.Take(), Texts{"Couldn't write to VTASSERT.LOG"});
}

TEST(HelpCommands, OpenTheirPages)
{
    RunApp([](UiWindow frame) {
        const std::pair<UINT, std::string_view> cases[] = {
            {Command::kTutorial, "Getting Started"},
            {Command::kQuickReference, "Quick Reference"},
            {Command::kSupportInformation, "Support Information"},
            {Command::kHelpOnHelp, "Using Help"},
            {ID_HELP, "Vantrell Help"},
        };
        // The titles all differ, so a page left over from the command before cannot pass for the
        // next one.
        for (const auto& [command, title] : cases) {
            frame->SendMessage(WM_COMMAND, command);
            EXPECT_TRUE(GetShownHelpText().starts_with(title)) << title;
        }
    });
}

TEST(Strings, NoIdIsDefinedTwice)
{
    EXPECT_EQ(GetDuplicateStringIds(), std::vector<int>{});
}

} // namespace

TEST(StartUp, ForAutomationFailsWithoutABus)
{
    CMessageBoxes boxes;
    const char* const arguments[] = {"vantrell", "-Automation"};
    // Uses the plain application, because the one in RunApp overrides StartAutomation and would
    // pretend that there is a bus.
    CVantrellApp().Main(2, arguments);
    EXPECT_EQ(boxes.Take(), Texts{"OLE 2.0 Initialization Failed"});
}

TEST(ShutDown, WaitsOutOfSightForTheLastAutomationObject)
{
    CTestClock clock;
    RunApp([&](UiWindow frame) {
        // Held by pointer so that it can be released in the middle of the script.
        auto object = std::make_unique<COleItems>();
        AfxGetMainWnd()->PostMessage(WM_CLOSE);
        Settle();
        ASSERT_TRUE(AfxGetMainWnd());
        EXPECT_FALSE(frame.IsVisible());

        object.reset();
        // The program ends when the clock has moved on after the release, so the main window is
        // looked up anew and not through `frame`.
        clock.Advance(1000);
        Settle();
        EXPECT_FALSE(AfxGetMainWnd());
    });
}
