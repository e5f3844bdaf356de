#include "platform/drawing/window_dc.h"
#include "platform/frames/mdi_child_wnd.h"
#include "tests/support/pixels.h"
#include "tests/support/test_environment.h"
#include "tests/toolkit/toolbar/tool_bar_fixture.h"

namespace {

using ToolBar = CToolBarFixture;

TEST(ButtonLayout, FloatingRowsBreakBetweenGroupsFirstAndGiveTheShapes)
{
    std::vector<ToolBarButton> buttons(11, {1});
    buttons[5] = {0, TBBS_SEPARATOR, 8};
    const ButtonLayout layout{buttons, {24, 22}, {3, 3}};

    const std::vector<CRect> rects = layout.InRows(148, 3);
    EXPECT_EQ(rects[4], CRect(95, 3, 118, 24));
    EXPECT_EQ(rects[6], CRect(3, 28, 26, 49));
    EXPECT_EQ(layout.InRows(118, 3)[4], CRect(3, 24, 26, 45));
    EXPECT_EQ(layout.GetShapes(3), (std::vector<CSize>{{240, 24}, {118, 49}, {72, 91}, {49, 133}, {26, 217}}));
}

TEST_F(ToolBar, DocksAtEachSideAndFloatsAboveTheClient)
{
    const int bottom = Place(status).top;
    EXPECT_EQ(Place(bar), CRect(-1, 0, 251, 27));

    const struct {
        CPoint corner;
        CRect bar;
        CRect client;
    } drops[] = {
        {{100, 200}, {100, 200, 230, 269}, {0, 0, 600, bottom}},
        {{0, 60}, {0, 60, 29, 292}, {29, 0, 600, bottom}},
        {{40, bottom - 43}, {40, bottom - 27, 292, bottom}, {0, 0, 600, bottom - 27}},
        {{553, 80}, {571, 80, 600, 312}, {0, 0, 571, bottom}},
        {{-30, -10}, {-1, 0, 251, 27}, {0, 27, 600, bottom}},
        {{900, 0}, {576, 0, 828, 27}, {0, 27, 600, bottom}},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.corner.x);
        DragBarTo(drop.corner);
        EXPECT_EQ(Place(bar), drop.bar);
        EXPECT_EQ(Place(frame.GetMDIClient()), drop.client);
        EXPECT_EQ(CWnd::WindowFromPoint(frame.ClientToScreen(Button(0))), &bar);
    }
}

TEST_F(ToolBar, DocksAtTheRightWhenOnlyThePointerHasPassedTheEdge)
{
    ui.Drag({248, 10}, {610, 100});
    EXPECT_EQ(bar.GetSide(), 0x4B00u);
}

TEST_F(ToolBar, ACancelledDragShowsItsOutlineAndLeavesNothingBehind)
{
    const auto picture = [this] {
        return ui.SavePicture(TestPath("frame.png")) ? FileContents(TestPath("frame.png")) : "";
    };
    const std::string before = picture();
    InjectMouse(ui.Handle(), MouseAction::LeftDown, {2, 2});
    InjectMouse(ui.Handle(), MouseAction::Move, {200, 200});
    Settle();
    EXPECT_TRUE(picture() != before);

    bar.SendMessage(WM_CANCELMODE);
    InjectMouse(ui.Handle(), MouseAction::LeftUp, {200, 200});
    Settle();
    EXPECT_TRUE(picture() == before);
}

TEST_F(ToolBar, AFloatingBarSnapsToItsShapes)
{
    DragBarTo({300, 200});
    ui.Drag({428, 230}, {560, 230});
    EXPECT_EQ(Place(bar), CRect(300, 200, 552, 244));
    ui.Drag({350, 242}, {350, 300});
    EXPECT_EQ(Place(bar), CRect(300, 200, 384, 311));
    ui.Drag({301, 250}, {280, 250});
    EXPECT_EQ(Place(bar), CRect(254, 242, 384, 311));
}

TEST_F(ToolBar, AFloatingBarsCaptionFollowsTheFrameAndItsBoxHidesIt)
{
    DragBarTo({100, 200});
    const auto caption = [this] { return CWindowDC(bar).GetPixel({40, 6}); };
    EXPECT_EQ(caption(), GetSysColor(COLOR_ACTIVECAPTION));
    CWnd other;
    other.CreateEx(0, {}, {}, WS_POPUP | WS_CAPTION | WS_VISIBLE, {700, 0, 790, 90});
    EXPECT_EQ(caption(), GetSysColor(COLOR_INACTIVECAPTION));

    const CPoint box{108, 207};
    ui.Drag(box, {150, 207});
    EXPECT_TRUE(bar.IsBarShown());
    InjectMouse(ui.Handle(), MouseAction::LeftDown, box);
    InjectMouse(ui.Handle(), MouseAction::Move, {150, 207});
    InjectMouse(ui.Handle(), MouseAction::LeftUp, box);
    Settle();
    EXPECT_FALSE(bar.IsBarShown());
    EXPECT_TRUE(UiWindow(bar).Exists());
}

TEST_F(ToolBar, MiniBordersAnswerHitTests)
{
    const auto hit = [](const CWnd& window, CPoint point) {
        return window.SendMessage(WM_NCHITTEST, 0, PackPoint(window.GetWindowRect().TopLeft() + point));
    };
    EXPECT_EQ(hit(bar, {5, 5}), HTCLIENT);

    DragBarTo({100, 200});
    CMiniBorderWnd map;
    map.CreateEx(0, {}, "Map", WS_POPUP | WS_CAPTION | WS_THICKFRAME, CRect({300, 100}, Place(bar).Size()), &frame);
    const struct {
        CPoint point;
        int onBar;
        int onWindow;
    } cases[] = {
        {{-1, 5}, HTNOWHERE, HTNOWHERE},   {{14, 5}, HTSYSMENU, HTSYSMENU}, {{15, 11}, HTCAPTION, HTCAPTION},
        {{15, 12}, HTCLIENT, HTCAPTION},   {{15, 30}, HTCLIENT, HTCLIENT},  {{9, 0}, HTTOP, HTTOPLEFT},
        {{10, 3}, HTTOP, HTTOP},           {{3, 30}, HTLEFT, HTLEFT},       {{126, 59}, HTRIGHT, HTBOTTOMRIGHT},
        {{0, 68}, HTBOTTOM, HTBOTTOMLEFT},
    };
    for (const auto& [point, onBar, onWindow] : cases) {
        EXPECT_EQ(hit(bar, point), onBar) << point.x << "," << point.y;
        EXPECT_EQ(hit(map, point), onWindow) << point.x << "," << point.y;
    }
}

TEST_F(ToolBar, APlainBarStacksBelowTheFirstAndBothKeepTheirSizeAfterASqueeze)
{
    CMFCToolBar plain;
    ASSERT_TRUE(plain.CreateBar(frame, WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 2));
    plain.SetHeight(40);
    const CRect whole = frame.GetWindowRect();
    frame.MoveWindow(whole.left, whole.top, 100, 60);
    frame.MoveWindow(whole);
    EXPECT_EQ(Place(bar), CRect(-1, 0, 251, 27));
    EXPECT_EQ(Place(plain), CRect(-1, 27, 599, 67));
    EXPECT_EQ(Place(frame.GetMDIClient()).top, 67);
}

TEST_F(ToolBar, AButtonSendsItsCommandOnlyWhenReleasedOverItWhileEnabled)
{
    frame.disabledCommand = kFirstCommand + 2;
    app.OnIdle(0);
    ui.Click(Button(2));
    ui.Drag(Button(0), Button(1));
    EXPECT_EQ(bar.GetButtonInfo(0).style, 0);

    InjectMouse(ui.Handle(), MouseAction::LeftDown, Button(1));
    Settle();
    EXPECT_EQ(status.GetWindowText(), "Second");
    InjectMouse(ui.Handle(), MouseAction::LeftUp, Button(1));
    Settle();
    EXPECT_EQ(status.GetWindowText(), "For help, press F1");

    bar.SetButtonStyle(6, TBBS_CHECKBOX | TBBS_INDETERMINATE);
    ui.Click(Button(6));
    EXPECT_EQ(bar.GetButtonInfo(6), (ToolBarButton{kFirstCommand + 5, TBBS_CHECKBOX | TBBS_CHECKED, 5}));
    EXPECT_EQ(frame.commands, (std::vector<UINT>{kFirstCommand + 1, kFirstCommand + 5}));

    ui.RightClick({100, 12});
    EXPECT_EQ(frame.contextMenus, (std::vector<CPoint>{{100, 12}}));
}

TEST_F(ToolBar, AButtonThatNoWindowAnswersForIsShownNeitherEnabledNorPressed)
{
    constexpr UINT kNobodys = kFirstCommand + 50;
    const UINT ids[] = {kFirstCommand, kNobodys, kFirstCommand + 1};
    ASSERT_TRUE(bar.SetButtons(ids));
    // As the window that handled them last left them.
    for (const int i : {1, 2})
        bar.SetButtonStyle(i, TBBS_CHECKBOX | TBBS_CHECKED);
    app.OnIdle(0);
    EXPECT_EQ(bar.GetButtonInfo(1).style, TBBS_CHECKBOX | TBBS_DISABLED);
    // A handler that leaves the check alone keeps it while the button is enabled.
    EXPECT_EQ(bar.GetButtonInfo(2).style, TBBS_CHECKBOX | TBBS_CHECKED);
}

TEST_F(ToolBar, DrawsEachState)
{
    const struct {
        uint16_t style;
        const char* row;
    } states[] = {
        {0, "K.LLLLKRRRRRRRKLLLLLLGGK"},
        {TBBS_PRESSED, "KGLLLLLKRRRRRRRKLLLLLLLK"},
        {TBBS_DISABLED, "K.LLLLGGGGGGGGG.LLLLLGGK"},
        {TBBS_CHECKED, "KG.L.L.KRRRRRRRK.L.L.L.K"},
    };
    for (const auto& [style, row] : states) {
        bar.SetButtonStyle(0, style);
        bar.UpdateWindow();
        EXPECT_EQ(ReadPixels(CClientDC(bar), {7, 12, 31, 13}), PixelRows{row}) << style;
    }
}

TEST_F(ToolBar, OnlyADoubleClickOnAMaximizedChildsBoxInTheMenuBarClosesIt)
{
    CMDIChildWnd child;
    ASSERT_TRUE(child.LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    const auto survives = [&](CPoint point) {
        frame.SendMessage(WM_NCLBUTTONDBLCLK, HTMENU, PackPoint(frame.ClientToScreen(point)));
        return UiWindow(child).Exists();
    };
    EXPECT_TRUE(survives({5, -5}));
    child.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(survives({40, -5}));
    EXPECT_FALSE(survives({5, -5}));
}

} // namespace
