#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/vosk/model/qb_mdi_child.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/test_answers.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/frames/test_menus.h"
#include "platform/system/profile.h"
#include "platform/window/message_loop.h"
#include "tests/client/app/running_app.h"
#include "tests/server/fixture/test_client.h"
#include "toolkit/toolbar/tool_tip_bar.h"

#include <gtest/gtest.h>

namespace {

CToolTipBar& ToolBarOf(UiWindow frame)
{
    return dynamic_cast<CToolTipBar&>(*frame->GetDlgItem(AFX_IDW_TOOLBAR));
}

/// Stands for a view of the Vosk.
class CPlainVoskWindow : public CQBMDIChild {
public:
    explicit CPlainVoskWindow(CVosk& vosk) : m_vosk(&vosk)
    {
        vosk.AddViewRef();
        LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }

    ~CPlainVoskWindow() override
    {
        DestroyWindow();
        m_vosk->ReleaseView();
    }

    CVosk* GetVosk() const override { return m_vosk.Get(); }

    int colorChanges = 0;

private:
    void OnSysColorChange() override { ++colorChanges; }

    WeakRef<CVosk> m_vosk;
};

/// Runs the program with one session, which has a window.
void RunWithSession(const std::function<void(UiWindow frame, CVosk& vosk)>& script)
{
    CTestServer server;
    RunApp([&](UiWindow frame) {
        CTestClient client(server);
        ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
        const CPlainVoskWindow window(client.Vosk());
        script(frame, client.Vosk());
    });
}

TEST(MainFrame, ClosesWithoutAQuestionWhenNoSessionIsOpenAndReturnsToItsPlace)
{
    const CRect place{30, 40, 730, 540};
    RunApp([&](UiWindow frame) {
        frame->MoveWindow(place);
        frame.Close();
        EXPECT_FALSE(frame.Exists());
    });
    RunApp([&](UiWindow frame) { EXPECT_EQ(frame->GetWindowRect(), place); });
}

TEST(MainFrame, AsksBeforeItClosesSessions)
{
    RunWithSession([](UiWindow frame, CVosk& vosk) {
        CMessageBoxes boxes({IDCANCEL, IDNO, IDYES});
        frame.Close();
        EXPECT_EQ(boxes.Take(), Texts{"All open sessions will be closed."});

        vosk.GetConnection().AddToTransferCount(1);
        frame.Close();
        EXPECT_EQ(boxes.Take(), Texts{"File transfer(s) are underway.  Are you sure you want to close all sessions?"});
        ASSERT_TRUE(frame.Exists());
        EXPECT_FALSE(vosk.IsClosing());
        EXPECT_FALSE(CProfile().Find("Vantrell", "FramePos"));

        frame.Close();
        EXPECT_FALSE(frame.Exists());
    });
}

TEST(MainFrame, TakesAViewerAndItsVoskWithIt)
{
    CTestServer server;
    RunApp([&](UiWindow frame) {
        CTestClient client(server);
        ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
        client.Vosk().ShowExplorer();
        server.Sync();
        ASSERT_EQ(client.Vosk().GetViewCount(), 1);

        CMessageBoxes boxes({IDOK});
        frame.Close();
        EXPECT_EQ(boxes.Take(), Texts{"All open sessions will be closed."});
        EXPECT_FALSE(frame.Exists());
        EXPECT_FALSE(client.GetVosk());
    });
}

TEST(MainFrame, OutlastsAWaitDuringWhichItIsClosed)
{
    RunWithSession([](UiWindow frame, CVosk& vosk) {
        CMessageBoxes boxes({IDOK});
        {
            const CModalWait wait(vosk);
            frame.Close();
            EXPECT_TRUE(vosk.IsClosing());
            EXPECT_TRUE(frame.Exists());
        }
        EXPECT_TRUE(PumpUntil([&] { return !frame.Exists(); }));
    });
}

TEST(MainFrame, CloseSessionAsksOnlyDuringTransfers)
{
    RunWithSession([](UiWindow frame, CVosk& vosk) {
        CMessageBoxes boxes({IDNO});
        vosk.GetConnection().AddToTransferCount(1);
        frame->SendMessage(WM_COMMAND, Command::kCloseSession);
        EXPECT_FALSE(vosk.IsClosing());

        vosk.GetConnection().AddToTransferCount(-1);
        frame->SendMessage(WM_COMMAND, Command::kCloseSession);
        EXPECT_TRUE(vosk.IsClosing());
        EXPECT_EQ(boxes.Take(), Texts{"File transfer(s) are underway.  Are you sure you want to close the session?"});
    });
}

TEST(MainFrame, ShowsTheStateOfTheActiveVosk)
{
    RunWithSession([](UiWindow frame, CVosk& vosk) {
        for (const bool newOnly : {true, false}) {
            vosk.SetNewOnly(newOnly);
            GetVoskHost()->UpdateCommandStates();
            const CToolTipBar& bar = ToolBarOf(frame);
            EXPECT_EQ((bar.GetButtonInfo(bar.CommandToIndex(Command::kNewOnly)).style & TBBS_CHECKED) != 0, newOnly);
        }
    });
}

TEST(MainFrame, OffersTheUserDirectoryOnlyToMembers)
{
    CTestServer server;
    RunApp([&](UiWindow frame) {
        for (const auto& [user, enabled] : {std::pair{"Ann Lee", true}, std::pair{"Marcus Webb", false}}) {
            CTestClient client(server);
            ASSERT_EQ(client.LogIn(user), ServerError::None);
            const CPlainVoskWindow window(client.Vosk());
            CCmdUI ui(Command::kUserDirectory);
            ui.DoUpdate(*frame.operator->(), true);
            EXPECT_EQ(ui.IsEnabled(), enabled) << user;
        }
    });
}

TEST(MainFrame, ShowsNoticesFromTheMainLoopAndStatusLinesAtOnce)
{
    RunApp([](UiWindow frame) {
        CMessageBoxes boxes;
        PostNotice(1060);
        PostNotice(1060, "First 100%s");
        PostNotice(0, "Second");
        EXPECT_EQ(boxes.Take(), Texts{});
        Settle();
        EXPECT_EQ(boxes.Take(), (Texts{"Warning: file upload(s) were cancelled.", "First 100%s", "Second"}));

        Stat("%d found", 3);
        EXPECT_EQ(frame.Item(AFX_IDW_STATUS_BAR).Text(), "3 found");
    });
}

TEST(MainFrame, HasADraftSavedOnlyWhileItsWindowExists)
{
    struct CDraft : CWnd, CDraftWindow {
        void SaveTextOnDisconnect() override { ++saves; }
        int saves = 0;
    };
    RunApp([](UiWindow) {
        CDraft draft;
        draft.CreateEx(0, "", "Draft", WS_POPUP, {});
        PostDraftDisconnected(draft);
        Settle();
        PostDraftDisconnected(draft);
        draft.DestroyWindow();
        Settle();
        EXPECT_EQ(draft.saves, 1);
    });
}

TEST(ToolBar, ChangesItsSizeFromItsContextMenuAndKeepsTrackLit)
{
    RunApp([](UiWindow frame) {
        GetVoskHost()->ShowTrackActivity(true);
        for (const int height : {30, 21, 30}) {
            const CToolTipBar& bar = ToolBarOf(frame);
            EXPECT_EQ(bar.GetItemRect(0).Height(), height);
            EXPECT_EQ(bar.GetButtonInfo(1).image, 14);
            ASSERT_EQ(bar.GetCount(), 19);
            for (int index = 0; index < bar.GetCount(); ++index)
                EXPECT_EQ(LoadString(bar.GetItemID(index)).empty(), bar.GetItemID(index) == ID_SEPARATOR) << index;

            PostCall(kNoWindow, [&] {
                EXPECT_EQ(GetTrackedMenu().GetItems().at(0).checked, height == 30);
                EXPECT_TRUE(EndTrackedMenu(Command::kLabelledButtons));
            });
            ToolBarOf(frame).SendMessage(WM_RBUTTONDOWN);
            Settle();
        }
    });
}

void EditPreferences(UiWindow frame, const char* button, const std::function<void(UiWindow)>& edit)
{
    const CWhenShown shown("Preferences", [&](UiWindow dialog) {
        edit(dialog);
        dialog.Item(button).Click();
    });
    frame->SendMessage(WM_COMMAND, Command::kPreferences);
}

void ChangeEveryPreference(UiWindow dialog)
{
    for (const auto& [button, color] : {std::pair{"Mark color...", RGB(1, 2, 3)}, {"Name color...", RGB(4, 5, 6)}}) {
        const CWhenCommonDialog answer([chosen = color] { AnswerColorDialog(chosen); });
        dialog.Item(button).Click();
    }
    const CWhenCommonDialog answer([] { AnswerFontDialog({"Liberation Serif", PointsToFontHeight(15)}); });
    dialog.Item("Text font...").Click();
    dialog.Item("Show ToolTips").Check(false);
}

TEST(PreferencesDialog, TakesEffectWithOkAndLastsToTheNextRun)
{
    RunWithSession([](UiWindow frame, CVosk&) {
        const auto& view = dynamic_cast<CPlainVoskWindow&>(*GetMainFrame()->MDIGetActive());
        EditPreferences(frame, "Cancel", ChangeEveryPreference);
        EXPECT_EQ(GetPreferences(), PrefSettings());
        EXPECT_EQ(view.colorChanges, 0);

        EditPreferences(frame, "OK", ChangeEveryPreference);
        EXPECT_EQ(GetItemStyles().markBrush.GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(GetItemStyles().messageFonts.GetFont().GetLogFont().lfHeight, -20);
        EXPECT_FALSE(ToolBarOf(frame).GetShowTips());
        EXPECT_EQ(view.colorChanges, 1);
    });

    CProfile().WriteString("Preferences", "NewColor", "7,8,9");
    RunApp([](UiWindow frame) {
        EXPECT_EQ(GetPreferences().nameColor, RGB(4, 5, 6));
        EXPECT_FALSE(ToolBarOf(frame).GetShowTips());

        EditPreferences(frame, "OK", [](UiWindow dialog) { dialog.Item("Defaults").Click(); });
        PrefSettings expected;
        expected.newColor = RGB(7, 8, 9);
        expected.showToolTips = false;
        EXPECT_EQ(GetPreferences(), expected);
    });
}

} // namespace
