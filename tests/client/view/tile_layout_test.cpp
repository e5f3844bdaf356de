/*
 * Checks the geometry of the section tiles, the level strip and the participant band without a
 * server. The grid and strip tests compare calculated places, while the band test creates real
 * windows, since its list wraps to their width.
 */
#include "client/view/level_strip.h"
#include "client/view/participant_wnd.h"
#include "client/view/tile_grid.h"
#include "client/vosk/model/section.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <array>

TEST(TileGrid, FillsTheWidthAndLeavesRoomForTheOutline)
{
    // Seven small tiles in a width of 640 make three columns of 206, with the last tile alone in
    // the third row. At a height of 200 they are squeezed to 155 and four columns, so the last is
    // at 6 + 2 * 159 = 324. Twenty tiles stop shrinking at 80 and run past the right edge. In a
    // window 8 wide the width is still 1, not zero or less.
    const struct {
        const TileForm& form;
        CSize window;
        int count;
        int tileWidth;
        CPoint last;
        int areaHeight;
        bool squeezed;
    } cases[] = {
        {kSmallForm, {640, 400}, 2, 206, {216, 74}, 140, false},
        {kSmallForm, {640, 400}, 7, 206, {6, 138}, 171, false},
        {kLargeForm, {640, 400}, 4, 206, {6, 116}, 160, false},
        {kSmallForm, {640, 200}, 7, 155, {324, 106}, 139, true},
        {kSmallForm, {640, 100}, 20, 80, {762, 106}, 139, true},
        {kSmallForm, {100, 400}, 2, 88, {6, 106}, 140, false},
        {kSmallForm, {8, 400}, 1, 1, {6, 74}, 140, false},
        {kSmallForm, {0, 0}, 2, 80, {6, 106}, 139, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const CTileGrid grid(c.form, c.window, c.count, 120);
        EXPECT_EQ(grid.GetTileWidth(), c.tileWidth);
        EXPECT_EQ(grid.GetPlace(c.count - 1), c.last);
        EXPECT_EQ(grid.GetAreaHeight(), c.areaHeight);
        EXPECT_EQ(grid.IsSqueezed(), c.squeezed);
    }
}

TEST(SectionTile, OnlyASmallOneCutsItsName)
{
    CSection section;
    section.SetName("Harbour master");
    // Each call makes a new tile, so that no name cut earlier affects the next width.
    const auto shown = [&](const TileForm& form, int width) {
        CSectionTile tile(section, form, {}, width);
        tile.CutName();
        return tile.GetShownName();
    };

    // A small tile needs 41 beside its name. A width of 42 leaves room for 1, and yet the first
    // letter is kept.
    EXPECT_EQ(shown(kSmallForm, 41 + kSmallForm.MeasureName("Harbour master")), "Harbour master");
    EXPECT_EQ(shown(kSmallForm, 41 + kSmallForm.MeasureName("Harb...")), "Harb...");
    EXPECT_EQ(shown(kSmallForm, 42), "H...");
    EXPECT_EQ(shown(kLargeForm, 60), "Harbour master");
    // The large form measures no more than the longer word, so its name can take two lines.
    EXPECT_EQ(kLargeForm.MeasureName("Harbour master"), kLargeForm.MeasureName("Harbour"));
}

TEST(LevelStrip, TenLevelsAreFittedIntoTheWindow)
{
    std::array<CSection, 10> sections;
    CLevelStrip strip;
    for (CSection& section : sections) {
        section.SetName("Department");
        strip.GoDown(section);
    }
    strip.LayOut(500);

    const SectionTiles& levels = strip.GetLevels();
    EXPECT_EQ(levels.front()->GetRect().TopLeft(), (CPoint{6, 6}));
    // Each level lies 3 lower than the one above it, which puts the tenth at 33.
    EXPECT_EQ(levels.back()->GetRect().top, 6 + 9 * 3);
    // The right edge is exclusive, hence the 1 taken off.
    EXPECT_EQ(levels.back()->GetRect().right - 1, 500 - 7);
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        // The point belongs to level i but is also covered by the next one, and the hit must name
        // both.
        const TileHit hit = strip.HitTest(levels[i]->GetRect().TopLeft() + CPoint{5, 10});
        EXPECT_EQ(hit.tile, levels[i].get()) << i;
        EXPECT_EQ(hit.overlap, levels[i + 1].get()) << i;
    }
}

TEST(ParticipantBand, WrapsTheNamesAndHandsItsButtonToTheClient)
{
    struct CClient : CWnd {
        CClient()
        {
            AddCommand(1105, [this] { ++additions; });
        }
        int additions = 0;
    } client;
    CParticipantWnd host;
    ASSERT_TRUE(host.CreateEx(0, {}, "Host", WS_POPUP | WS_VISIBLE, {0, 0, 700, 200}));
    ASSERT_TRUE(client.Create({}, {}, WS_CHILD | WS_VISIBLE, {}, &host, kClientOutlineId));
    host.SetClient(client);
    CParticipantList& list = host.GetParticipantList();
    const auto clientTop = [&] { return host.ScreenToClient(client.GetWindowRect()).top; };

    host.ShowBand(true);
    // A name counts once its line has ended, so the last piece is left out.
    list.SetParticipants("Ann Lee\nBen Okafor\nDavid Lindqvist\nunfinished", {5, 6, 7});
    EXPECT_EQ(UiWindow(list).Items(), Texts{"Ann Lee,  Ben Okafor,  David Lindqvist"});
    EXPECT_EQ(clientTop(), list.GetBottom());

    host.MoveWindow(0, 0, 270, 200);
    Settle();
    // The line breaks between names, never inside one, and the separator stays at the end of the
    // first line.
    EXPECT_EQ(UiWindow(list).Items(), (Texts{"Ann Lee,  Ben Okafor,  ", "David Lindqvist"}));
    // The button belongs to the host, but its command must reach the client.
    UiWindow(host).Item("Add...").Click();
    EXPECT_EQ(client.additions, 1);

    host.ShowBand(false);
    // Hiding the band also empties it and gives its space back to the client.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(clientTop(), 0);
}
