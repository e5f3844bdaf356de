/*
 * Drives the section tiles and the section map of an open viewer with simulated clicks, drags,
 * keys, menus and commands. Results are read back from the windows, the client's model and, where
 * a request matters, the test server. A helper turns a section's name into a point on its tile,
 * and clicks and context menus go through that point. Each action is followed by Sync(), because
 * tiles and rows are fetched while painting and may be stale before it. Tests that delete sections
 * first log in again as the administrator.
 */
#include "client/base/command_ids.h"
#include "client/view/section_map.h"
#include "client/view/track_frame.h"
#include "platform/controls/scroll_bar.h"
#include "platform/drawing/window_dc.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/frames/test_menus.h"
#include "platform/window/help.h"
#include "tests/client/view/viewer_fixture.h"

using namespace Command;

namespace {

Texts Names(const SectionTiles& tiles)
{
    Texts names;
    for (const auto& tile : tiles)
        names.push_back(tile->GetSection()->GetName());
    return names;
}

class SectionTilesTest : public CViewerFixture {
public:
    // The levels from the root section down to the current one, as the strip shows them, so the
    // last name is the current section.
    Texts Path() const { return Names(Tiles().GetStrip().GetLevels()); }

    // Looks among the tiles of the subsections first and then in the strip, so the same call can
    // lead down or up. The personal section is taken from the connection instead of being loaded
    // by name. A section without a tile throws, which ends the test instead of clicking at a
    // meaningless point.
    CPoint PlaceOf(const char* name)
    {
        const CSection& section = std::string_view(name) == "Personal" ? *client.Connection().GetPersonalSection()
                                                                       : client.Load<CSection>(name);
        const CSectionTile* tile = FindSectionTile(Tiles().GetTiles(), section);
        if (!tile && !(tile = Tiles().GetStrip().FindTile(section)))
            throw std::runtime_error(std::string("no tile shows ") + name);
        return tile->GetRect().CenterPoint();
    }

    void Click(const char* name)
    {
        UiWindow(Tiles()).Click(PlaceOf(name));
        Sync();
    }

    /// False when the tile's menu does not offer the command.
    bool ChooseFromMenuOf(const char* name, UINT command)
    {
        bool offered = false;
        CTimer chooser;
        // The timer must run before the right click, as the menu holds up that call until it is
        // ended. The callback does nothing until a menu is tracked, then ends it with the command
        // and notes whether it was on offer.
        chooser.Start(1, [&] {
            if (!GetTrackedMenu().IsNull())
                offered = EndTrackedMenu(command);
        });
        UiWindow(Tiles()).RightClick(PlaceOf(name));
        Sync();
        return offered;
    }

    std::string FirstRow() const
    {
        const COutlineRowArray& rows = Tiles().GetOutline().GetRows();
        // An outline without rows gives an empty string, so a comparison fails instead of reading
        // past the end.
        return rows.GetSize() == 0 ? "" : rows[0].GetNode().As<CPostedItem>()->GetTitleText();
    }

    // The list belongs to the map window. The reference is dead once the map closes, so it must be
    // taken again after reopening.
    CMessageList& OpenMap()
    {
        Choose(kMap);
        return dynamic_cast<CSectionMapWnd&>(*Vosk().GetSectionMap()).GetList();
    }

    static Texts MapRows(const CMessageList& map)
    {
        Texts names;
        for (int i = 0; i < map.GetRows().GetSize(); ++i) {
            const auto& section = dynamic_cast<const CSection&>(*AsItem(map.GetRows()[i].GetNode()));
            // One dash for each level of depth: Hardware, two below its root, becomes
            // "--Hardware".
            names.push_back(std::string(section.GetDepth(), '-') + section.GetName());
        }
        return names;
    }

    void BecomeAdministrator()
    {
        // The old viewer goes first. The same client then logs in again, so the fixture's helpers
        // work on the administrator's session afterwards.
        Viewer().DestroyWindow();
        LogInAndExplore(client, kAdministrator);
    }
};

} // namespace

TEST_F(SectionTilesTest, ClicksLeadDownAndUp)
{
    EXPECT_EQ(Path(), Texts{"Tidewater"});
    EXPECT_EQ(Names(Tiles().GetTiles()), (Texts{"Engineering", "Sales", "Support", "Management", "Archive"}));

    Click("Engineering");
    EXPECT_EQ(Names(Tiles().GetTiles()), (Texts{"Firmware", "Hardware"}));
    Click("Hardware");
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Engineering", "Hardware"}));
    EXPECT_EQ(FirstRow(), "Battery life in the cold");
    // Measured in client coordinates while Hardware is open, which has no subsections of its own.
    EXPECT_EQ(Tiles().ScreenToClient(Tiles().GetOutline().GetWindowRect()).top, 69);

    Click("Tidewater");
    EXPECT_EQ(Path(), Texts{"Tidewater"});
    EXPECT_EQ(FirstRow(), "Welcome to Vantrell");

    // The button is released 15 pixels below where it was pressed. That does not count as a click,
    // so Sales is not entered.
    const CPoint sales = PlaceOf("Sales");
    UiWindow(Tiles()).Drag(sales, sales + CPoint{0, 15});
    EXPECT_EQ(Path(), Texts{"Tidewater"});
}

TEST_F(SectionTilesTest, KeysWalkTheTree)
{
    // Each pair is a key and the section that must be current after it. "=" goes to the first
    // subsection, "," and "." to the neighbours, "<" and ">" to neighbours as well, "\\" to the
    // root and "/" to the personal section. Backspace returns from there. A key with nowhere to go
    // changes nothing: "," on Engineering, the first of its level, stays there, and so does "=" in
    // Lounge.
    const std::pair<const char*, const char*> steps[] = {
        {"=", "Engineering"}, {",", "Engineering"}, {".", "Sales"},     {"<", "Engineering"}, {"=", "Firmware"},
        {"/", "Personal"},    {".", "Personal"},    {"\b", "Firmware"}, {"\b", "Firmware"},   {"\\", "Tidewater"},
        {">", "Lounge"},      {"=", "Lounge"},      {"/", "Personal"},  {"\b", "Lounge"},
    };
    for (const auto& step : steps) {
        TypeText(step.first);
        Sync();
        // Every step starts where the last one ended, so the first failure must stop the test. The
        // pointer difference prints the index of the failing step.
        ASSERT_EQ(Path().back(), step.second) << &step - steps;
    }
    GoTo("Firmware");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Engineering"}));
}

TEST_F(SectionTilesTest, ThePersonalLevelShowsParticipantsAndLeadsBack)
{
    GoTo("Firmware");
    Click("Personal");
    const CParticipantList& band = Tiles().GetParticipantList();
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Personal"}));
    EXPECT_TRUE(band.IsWindowVisible());
    // Selects the first discussion, whose participants the band then lists.
    UiWindow(Tiles().GetOutline()).Click({80, 8});
    Sync();
    EXPECT_EQ(UiWindow(band).Items(), Texts{"D. Lindqvist,  A. Lee"});

    // The section that was left for the personal one still has a tile there, and a click on it
    // restores its full path, Engineering included.
    Click("Firmware");
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Engineering", "Firmware"}));
    EXPECT_FALSE(band.IsWindowVisible());

    Click("Personal");
    // Going to Sales already leaves the personal level, so GoBack() has nothing to return from and
    // must not jump to Firmware.
    GoTo("Sales");
    Tiles().GoBack();
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Sales"}));
    EXPECT_FALSE(band.IsWindowVisible());
}

TEST_F(SectionTilesTest, AContextMenuActsOnItsTileWithThatSectionsRights)
{
    // The only scripted answer is No, so the delete command is offered and asks, but no request
    // may reach the server.
    CMessageBoxes boxes({IDNO});
    EXPECT_FALSE(ChooseFromMenuOf("Sales", kDeleteSection));
    EXPECT_TRUE(ChooseFromMenuOf("Engineering", kDeleteSection));
    EXPECT_EQ(boxes.Take(), Texts{"Are you sure you want to delete section \"Engineering\" and its contents?"});
    EXPECT_TRUE(server.Received(Code::DeleteItem).empty());

    // Asks the server for the user's level on an item, so a change made only in the client would
    // not pass.
    const auto level = [&](const char* name) {
        return server.Run("item", {{"item", name}, {"user", kUser}}).at(0).Number("level");
    };
    ASSERT_TRUE(ChooseFromMenuOf("Sales", kMarkSection));
    ASSERT_TRUE(ChooseFromMenuOf("Support", kMarkSection));
    EXPECT_EQ(level("Sales"), 2);
    EXPECT_EQ(level("Support"), 0);
    EXPECT_EQ(level("Tidewater"), 0);
    // Chosen from the frame, the command applies to the current section. Until here Tidewater
    // stayed at 0, which shows that the tile menus acted on their own sections.
    Choose(kMarkSection);
    EXPECT_EQ(level("Tidewater"), 2);

    // Without new items beforehand, the check after clearing would prove nothing.
    ASSERT_TRUE(client.Load("Support").HasNewItems());
    ASSERT_TRUE(ChooseFromMenuOf("Support", kClearJewels));
    EXPECT_FALSE(client.Load("Support").HasNewItems());
    EXPECT_TRUE(client.Load("Tidewater").HasNewItems());
    EXPECT_EQ(server.Received(Code::MarkAllRead).size(), 1u);
}

TEST_F(SectionTilesTest, SectionsAreDeletedDownToTheLastOfTheRootLevel)
{
    BecomeAdministrator();
    const CMessageList& map = OpenMap();
    CMessageBoxes boxes({IDYES, IDYES});

    // The current section lies inside the branch about to be deleted, so the view has to move up
    // to the nearest section that survives, Tidewater.
    GoTo("Hardware");
    ASSERT_TRUE(ChooseFromMenuOf("Engineering", kDeleteSection));
    EXPECT_EQ(Path(), Texts{"Tidewater"});
    EXPECT_EQ(Names(Tiles().GetTiles()), (Texts{"Sales", "Support", "Management", "Archive"}));
    EXPECT_EQ(MapRows(map), (Texts{"Tidewater", "-Sales", "-Support", "-Management", "-Archive", "Lounge"}));

    // With Tidewater gone, the other root-level section takes over.
    Choose(kDeleteSection);
    EXPECT_EQ(Path(), Texts{"Lounge"});
    EXPECT_EQ(MapRows(map), Texts{"Lounge"});
    EXPECT_EQ(boxes.Take().size(), 2u);

    Choose(kDeleteSection);
    EXPECT_EQ(boxes.Take(), Texts{"You cannot delete the only root-level section in a vosk."});
    EXPECT_EQ(server.Run("children").size(), 1u);
}

TEST_F(SectionTilesTest, ASectionThatTheServerKeepsHasItsTileAgain)
{
    BecomeAdministrator();
    const CMessageList& map = OpenMap();
    // Taken before the attempt, so that the order is compared too and not just the presence of
    // Support.
    const Texts tiles = Names(Tiles().GetTiles());
    const Texts rows = MapRows(map);
    CMessageBoxes boxes({IDYES});
    server.Refuse(Code::DeleteItem, 99);
    ASSERT_TRUE(ChooseFromMenuOf("Support", kDeleteSection));
    // Index 0 is the question whether to delete; the server's refusal is reported after it.
    EXPECT_EQ(boxes.Take().at(1), "The server could not delete/drop the specified item.  Contact the server "
                                  "administrator for more information.");
    Tiles().UpdateWindow();
    EXPECT_EQ(Names(Tiles().GetTiles()), tiles);
    EXPECT_EQ(MapRows(map), rows);

    // Shows that the restored tile still works and is not merely listed.
    Click("Support");
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Support"}));
    EXPECT_EQ(FirstRow(), "Gauge on the north pier reads low");
}

TEST_F(SectionTilesTest, TheMapNavigatesAndReopensWhereItWasClosed)
{
    CMessageList& map = OpenMap();
    EXPECT_EQ(MapRows(map), (Texts{"Tidewater", "-Engineering", "--Firmware", "--Hardware", "-Sales", "-Support",
                                   "-Management", "-Archive", "Lounge"}));
    int first = -1, last = -1;
    map.GetScrollBar().GetScrollRange(first, last);
    // Nine rows, so the last position is 8.
    EXPECT_EQ(last, 8) << "the subsections fetched for the map count too";
    EXPECT_TRUE(Tiles().GetOutline().HasFocus());

    // Rows count from zero, so row 3 is Hardware.
    UiWindow(map).DoubleClick(map.GetRowRect(3).CenterPoint());
    Sync();
    EXPECT_EQ(Path(), (Texts{"Tidewater", "Engineering", "Hardware"}));

    const CRect place(100, 120, 350, 420);
    map.GetParent()->MoveWindow(place);
    map.GetParent()->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return !Vosk().GetSectionMap(); }));
    EXPECT_EQ(OpenMap().GetParent()->GetWindowRect(), place);

    const UiWindow reopened = UiWindow::Find("Section Map");
    // The map must go with its viewer. UiWindow can still be asked about a window that has been
    // destroyed.
    Viewer().DestroyWindow();
    EXPECT_FALSE(reopened.Exists());
}

TEST_F(SectionTilesTest, EscAndCtrlF4CloseOnlyTheMapWhileTheViewsKeysStillReachTheFrame)
{
    // No answers are scripted, since no question may appear: a key that closed a view instead of
    // the map could raise one.
    CMessageBoxes boxes;
    const UiWindow viewer(Viewer());
    CMessageList* map = &OpenMap();
    Vosk().SetTrackWindow(CTrackFrame::Open(Vosk()));
    // Brings the viewer back in front of the Track window, so that Ctrl+T has a visible effect.
    frame.MDIActivate(dynamic_cast<CMDIChildWnd&>(Viewer()));
    Sync();

    map->SetFocus();
    PressKey('T', {.control = true});
    Sync();
    CMDIChildWnd* const track = frame.MDIGetActive();
    ASSERT_NE(track, &Viewer()) << "Ctrl+T in the map shows the Track window";

    for (const UINT key : {VK_F6, VK_TAB}) {
        map->SetFocus();
        PressKey(key, {.control = true});
        Sync();
        EXPECT_EQ(frame.MDIGetActive(), track) << key;
    }

    for (const UINT key : {VK_F4, VK_ESCAPE}) {
        map->SetFocus();
        // Only F4 is pressed with Ctrl; Esc is pressed alone.
        PressKey(key, {.control = key == VK_F4});
        ASSERT_TRUE(PumpUntil([&] { return !Vosk().GetSectionMap(); })) << key;
        EXPECT_EQ(frame.MDIGetActive(), track) << key;
        ASSERT_TRUE(viewer.Exists()) << key;
        CSectionMapWnd::Show(Vosk());
        // The previous list went with its window, so the pointer must be renewed before the next
        // round uses it.
        map = &dynamic_cast<CSectionMapWnd&>(*Vosk().GetSectionMap()).GetList();
    }
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(SectionTilesTest, HelpInTheMapExplainsTheMapWhicheverWindowIsActive)
{
    CMessageList& map = OpenMap();
    Vosk().SetTrackWindow(CTrackFrame::Open(Vosk()));
    Choose(kTrack);
    ASSERT_NE(frame.MDIGetActive(), &Viewer());

    map.SetFocus();
    PressKey(VK_F1);
    EXPECT_TRUE(GetShownHelpText().starts_with("The Explore window")) << GetShownHelpText().substr(0, 40);
    // Closes the help window, which would otherwise outlast the test.
    WinHelp(HELP_QUIT);
}

TEST_F(SectionTilesTest, ATileTakesOnlyWhatItsSectionAllows)
{
    const auto effectOn = [&](const char* name) {
        const DROPEFFECT effect = Tiles().OnDragEnter({.text = "High water"}, 0, PlaceOf(name));
        const CPoint corner = FindSectionTile(Tiles().GetTiles(), client.Load<CSection>(name))->GetRect().TopLeft();
        // The highlight is drawn just outside the tile, so the pixel diagonally off its corner is
        // sampled. It must be read before OnDragLeave(), which restores the gray.
        const bool isLit = CClientDC(Tiles()).GetPixel(corner - CPoint{1, 1}) == RGB(0, 255, 255);
        Tiles().OnDragLeave();
        EXPECT_EQ(CClientDC(Tiles()).GetPixel(corner - CPoint{1, 1}), kLightGray);
        return std::pair(effect, isLit);
    };
    EXPECT_EQ(effectOn("Sales"), std::pair(DROPEFFECT_COPY, true));
    EXPECT_EQ(effectOn("Management"), std::pair(DROPEFFECT_NONE, false));
}
