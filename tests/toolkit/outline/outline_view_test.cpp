/*
 * Tests the outline view on the screen, through real clicks, keys and scroll messages sent to a
 * window five and a half rows high. After most inputs a test lets the messages settle, then
 * compares the row texts, the current node or the pixels with what is expected. The later tests
 * hold back the model or disturb it during a fetch, using a test clock to let the view try again.
 * The numbers follow from rows 20 high: five fit whole and a sixth shows by half.
 */
#include "platform/controls/scroll_bar.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/drawing/window_dc.h"
#include "platform/window/message_loop.h"
#include "tests/support/pixels.h"
#include "tests/toolkit/outline/sample_outline.h"

#include <random>

namespace {

const std::vector<SampleEntry> kFamily = {{0, "root"}, {1, "a"},  {2, "a1"}, {2, "a2"},  {1, "b"},
                                          {2, "b1"},   {2, "b2"}, {1, "c"},  {0, "next"}};

/// The rows of a column in which there is anything.
CRect InkOfColumn(const CWnd& view, int x)
{
    return FindInk(CClientDC(view), {x, 0, x + 1, 110});
}

TEST_F(OutlineViewTest, ScrollBarRunsAlongTheRightEdge)
{
    Show(List(1));
    EXPECT_EQ(view->ScreenToClient(view->GetScrollBar().GetWindowRect()),
              CRect(view->GetContentRect().right, -1, 200, 111));
    // A minimized window reports a size of 0 by 0, which must not replace the height of 110 that
    // the layout works with.
    view->SendMessage(WM_SIZE, SIZE_MINIMIZED, PackPair(0, 0));
    EXPECT_EQ(view->GetClientHeight(), 110);
}

TEST_F(OutlineViewTest, ClicksSelectAndDoubleClicksExpand)
{
    Show(kFamily);
    EXPECT_EQ(Rows(), "root next");
    // x = 150 is in the first row but to the right of the frame round "root", so nothing is
    // selected.
    UiWindow(*view).Click({150, 5});
    EXPECT_EQ(view->selectionEvents, "");

    UiWindow(*view).DoubleClick({25, 5});
    EXPECT_EQ(Current(), "root");
    EXPECT_EQ(Rows(), "root a b c next");
    // y = 0 is the top edge of the frame round the current row: black while the view has the
    // focus, light gray once the frame window takes it.
    EXPECT_EQ(CClientDC(*view).GetPixel({25, 0}), kBlack);
    frame.SetFocus();
    EXPECT_EQ(CClientDC(*view).GetPixel({25, 0}), kLightGray);

    view->selectionEvents.clear();
    // y = 45 is in the third row, "b". The focus was given away above, so the click also has to
    // bring it back.
    UiWindow(*view).RightClick({45, 45});
    EXPECT_EQ(Current(), "b");
    EXPECT_EQ(view->selectionEvents, "<>");
    EXPECT_TRUE(view->HasFocus());
    EXPECT_TRUE(LooksFreshlyPainted());

    UiWindow(*view).DoubleClick({25, 5});
    EXPECT_EQ(Rows(), "root next");
    EXPECT_TRUE(LooksFreshlyPainted());
}

TEST_F(OutlineViewTest, LinesJoinChildrenAndGoOnBelowTheWindow)
{
    Show(kFamily);
    UiWindow(*view).DoubleClick({25, 5});
    // The vertical line ends at the branch to "c", the last child. Its row starts at 60 and the
    // branch is 8 below that, at 68, so the exclusive bottom is 69. The branch to "a" is likewise
    // at 20 + 8 = 28.
    EXPECT_EQ(InkOfColumn(*view, 9), CRect(9, 16, 10, 69));
    EXPECT_EQ(ReadPixels(CClientDC(*view), {8, 28, 19, 29}), PixelRows{".LLLLLLLLL."});

    view->ExpandCurrentSubtree();
    Settle();
    EXPECT_EQ(Rows(), "root a a1 a2 b b1");
    // "c" is now below the window, so the line of the first level runs down to the edge at 110.
    EXPECT_EQ(InkOfColumn(*view, 9), CRect(9, 16, 10, 110));
    // Column 28 belongs to the second level. At 109 the line goes on from "b1" to "b2" below the
    // window, while at 75 it has already ended at the branch to "a2" (60 + 8 = 68).
    EXPECT_EQ(CClientDC(*view).GetPixel({28, 109}), kLightGray);
    EXPECT_EQ(CClientDC(*view).GetPixel({28, 75}), kWhite);

    EXPECT_TRUE(view->Collapse(Find("root")));
    EXPECT_FALSE(view->IsExpanded(Find("a")));
}

TEST_F(OutlineViewTest, TreesOfAnyDepthAreShown)
{
    std::vector<SampleEntry> chain;
    for (int depth = 0; depth < 200; ++depth)
        chain.push_back({depth, std::to_string(depth)});
    Show(chain);
    ClickRow(0);
    view->ExpandCurrentSubtree();
    // End puts the last row at the top, and Up then brings in just the one above it, so two rows
    // are left to see.
    PressKey(VK_END);
    PressKey(VK_UP);
    EXPECT_EQ(Rows(), "198 199");
}

TEST_F(OutlineViewTest, KeysMoveTheSelectionAndTheRows)
{
    const struct {
        UINT key;
        const char* current;
        const char* top;
    } steps[] = {
        {VK_DOWN, "n0", "n0"},   {VK_UP, "n0", "n0"},     {VK_NEXT, "n4", "n0"},    {VK_DOWN, "n5", "n1"},
        {VK_NEXT, "n9", "n5"},   {VK_PRIOR, "n4", "n4"},  {VK_UP, "n3", "n3"},      {VK_END, "n29", "n29"},
        {VK_NEXT, "n29", "n29"}, {VK_DOWN, "n29", "n29"}, {VK_PRIOR, "n24", "n24"}, {VK_HOME, "n0", "n0"},
        {VK_DOWN, "n1", "n0"},   {VK_HOME, "n0", "n0"},
    };
    Show(List(30));
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        PressKey(step.key);
        EXPECT_EQ(Current(), step.current);
        EXPECT_EQ(Top(), step.top);
        // The scroll position is the index of the top node, which for this flat list is the number
        // in its text.
        EXPECT_EQ("n" + std::to_string(view->GetScrollBar().GetScrollPos()), step.top);
        EXPECT_TRUE(LooksFreshlyPainted());
    }
}

TEST_F(OutlineViewTest, NoKeyOfABurstIsLost)
{
    Show(List(30));
    // The keys are queued without settling in between. The first selects "n0", so twenty of them
    // end at "n19".
    for (int i = 0; i < 20; ++i)
        InjectKey(VK_DOWN);
    Settle();
    EXPECT_EQ(Current(), "n19");
}

TEST_F(OutlineViewTest, ScrollingLeavesTheSelectionWhereItIs)
{
    Show(List(30));
    ClickRow(0);
    Scroll(SB_LINEDOWN);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(view->GetCurrentRow(), kRowAbove);
    // The key moves on from the current "n0", though it is out of sight, and not from the top row
    // "n2"; the view scrolls back to show "n1".
    PressKey(VK_DOWN);
    EXPECT_EQ(Current(), "n1");
    EXPECT_EQ(Top(), "n1");

    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(Top(), "n6");
    Scroll(SB_THUMBTRACK, 3);
    Scroll(SB_THUMBPOSITION, 20);
    // A page is five rows, so position 20 goes back to "n15". The earlier tracking to 3 has no say
    // in it.
    Scroll(SB_PAGEUP);
    EXPECT_EQ(Top(), "n15");
    Scroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(Current(), "n1");
    EXPECT_EQ(view->GetCurrentRow(), 1);
}

TEST_F(OutlineViewTest, TallRowsScrollByTheirOwnSteps)
{
    Show({{0, "tall", 12}, {0, "after"}});
    const auto top = [this] { return view->GetRows().GetFirst().GetTop(); };
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(top(), -20);
    // The tall row is 12 * 20 = 240 high. A page moves it by five lines, from -20 to -120, and the
    // second page up stops at 0 instead of going on to +80.
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(top(), -120);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(top(), -20);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(top(), 0);
    // Twelve of the steps take the tall row out of the window. The rest change nothing, because
    // the last row stays at the top. One line up then shows the last line of the tall row: -240 +
    // 20 = -220.
    for (int line = 0; line < 20; ++line)
        Scroll(SB_LINEDOWN);
    EXPECT_EQ(Rows(), "after");
    Scroll(SB_LINEUP);
    EXPECT_EQ(top(), -220);
}

TEST_F(OutlineViewTest, AnyMixOfKeysAndScrollingLeavesATruePicture)
{
    // The seed is fixed and the standard defines the output of mt19937, so a failing step can be
    // repeated.
    std::mt19937 random(1);
    std::vector<SampleEntry> entries;
    // A depth is at most one more than the one before and never above 3, because the model finds a
    // first child only directly after its parent and one level deeper.
    for (int i = 0, depth = 0; i < 40; ++i, depth = static_cast<int>(random() % std::min(depth + 2, 4)))
        entries.push_back({depth, std::to_string(i), i % 7 == 3 ? 8 : 1 + i % 5 / 3});
    Show(entries);
    for (CNodeRef node = Find("0"); node; node = model->GetNextSibling(node))
        view->Expand(node, true, true);
    view->ResetRows();
    Settle();

    const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_NEXT, VK_PRIOR};
    const ScrollCode codes[] = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP};
    for (int step = 0; step < 150; ++step) {
        // The first step is a key, so that there is a current node before the scrolling starts.
        if (step == 0 || random() % 3 != 0)
            PressKey(step == 0 ? VK_DOWN : keys[random() % std::size(keys)]);
        else
            Scroll(codes[random() % std::size(codes)]);
        ASSERT_TRUE(LooksFreshlyPainted()) << step;
        // std::max folds values below kNoRow into it, so a current node outside the rows compares
        // equal to a search that finds no row.
        ASSERT_EQ(std::max(view->GetCurrentRow(), kNoRow), view->FindRow(view->GetCurrentNode())) << step;
    }
}

TEST_F(OutlineViewTest, LayoutCompletesWhenTheModelIsReady)
{
    CTestClock clock;
    Show(List(30));
    // Readiness goes by this set alone, so even siblings that are already loaded count as not
    // ready once the rows are laid out anew.
    model->stalledAfter = {"n1"};
    view->ResetRows();
    Settle();
    EXPECT_EQ(Rows(), "n0 n1");

    clock.Advance(GetTimeoutMs());
    Settle();
    EXPECT_EQ(view->timeouts, 1);

    model->stalledAfter.clear();
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Rows(), "n0 n1 n2 n3 n4 n5");
    clock.Advance(GetTimeoutMs());
    Settle();
    // The wait ended with the layout, so a further timeout span adds nothing to the count.
    EXPECT_EQ(view->timeouts, 1);
}

TEST_F(OutlineViewTest, WhileTheModelIsNotReadyThePaneKeepsWhatItShowed)
{
    CTestClock clock;
    Show(List(30));
    const PackedDib before = Picture();

    // The server has yet to send what comes after n2.
    model->stalledAfter = {"n2"};
    view->ResetRows();
    Settle();
    EXPECT_EQ(Rows(), "n0 n1 n2");
    EXPECT_EQ(Picture(), before);
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Picture(), before);
    model->stalledAfter.clear();
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Rows(), "n0 n1 n2 n3 n4 n5");

    // Nor has it sent what n1 needs to be drawn.
    view->onPrepare = [this](const CNodeRef& node) { return model->GetText(node) != "n1"; };
    view->Invalidate(false);
    Settle();
    EXPECT_EQ(Picture(), before);
    view->onPrepare = nullptr;
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Picture(), before);
    EXPECT_TRUE(LooksFreshlyPainted());
}

TEST_F(OutlineViewTest, AMoveThatMeetsAFetchShowsNothingOfThePlaceItLeft)
{
    const struct {
        const char* stalledAfter;
        std::function<void()> move;
        const char* rows;
    } moves[] = {
        {"n21", [this] { Scroll(SB_THUMBPOSITION, 20); }, "n20 n21"},
        {"n6", [this] { Scroll(SB_LINEDOWN); }, "n2 n3 n4 n5 n6"},
    };
    for (const auto& [stalledAfter, move, rows] : moves) {
        SCOPED_TRACE(rows);
        CTestClock clock;
        Show(List(30));
        Scroll(SB_LINEDOWN);
        model->stalledAfter = {stalledAfter};
        move();
        Settle();
        EXPECT_EQ(Rows(), rows);
        const int bottom = view->GetRows().GetLast().GetBottom();
        // In the second case "n2" to "n6" end at 100, and the half row below must not show remains
        // of the old picture. x stops at 150 to keep clear of the scroll bar.
        EXPECT_TRUE(FindInk(CClientDC(*view), {0, bottom, 150, 110}).IsRectEmpty());
    }
}

TEST_F(OutlineViewTest, TheRowsThatACollapseHidesAreNotShownWhileTheModelIsNotReady)
{
    CTestClock clock;
    Show(kFamily);
    UiWindow(*view).DoubleClick({25, 5});
    EXPECT_EQ(Rows(), "root a b c next");
    model->stalledAfter = {"root"};
    UiWindow(*view).DoubleClick({25, 5});
    EXPECT_EQ(Rows(), "root");
    EXPECT_TRUE(FindInk(CClientDC(*view), {0, 20, 150, 110}).IsRectEmpty());
}

TEST_F(OutlineViewTest, ARowThatGrowsWhileTheModelIsNotReadyMovesWhatFollowsIt)
{
    CTestClock clock;
    Show(List(30));
    // "n1" grows from 20 to 40, so what follows moves down by 20. The old image of "n3" has to
    // move along although it cannot be drawn anew yet, or the waiting picture would differ from
    // the final one.
    view->lines["n1"] = 2;
    view->onPrepare = [this](const CNodeRef& node) { return model->GetText(node) != "n3"; };
    view->Invalidate(false);
    Settle();
    const PackedDib waiting = Picture();

    view->onPrepare = nullptr;
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Rows(), "n0 n1 n2 n3 n4");
    EXPECT_EQ(Picture(), waiting);
}

TEST_F(OutlineViewTest, MovesThatMeetAFetchAreFinishedLater)
{
    CTestClock clock;
    Show(List(30));
    ClickRow(4);
    model->stalledAfter = {"n6"};
    PressKey(VK_NEXT);
    // Page Down needs "n8", but nothing after "n6" is ready, so the selection stays until the move
    // can be finished.
    EXPECT_EQ(Current(), "n4");

    model->stalledAfter.clear();
    view->onPrepare = [](const CNodeRef&) { return false; };
    clock.Advance(72);
    Settle();
    // The move is finished once the nodes can be had, even though no row can be prepared and the
    // layout is still empty.
    EXPECT_EQ(Current(), "n8");
    EXPECT_EQ(Rows(), "");

    view->onPrepare = nullptr;
    clock.Advance(100);
    Settle();
    EXPECT_EQ(Top(), "n4");
}

TEST_F(OutlineViewTest, AnythingMayHappenDuringAFetch)
{
    const std::function<void()> upsets[] = {
        [this] { view.reset(); },
        [this] { view->SetModel(nullptr); },
        [this] { model.reset(); },
        [this] {
            view->ResetRows();
            DispatchWaitingMessages();
        },
    };
    const std::function<void()> moves[] = {
        [] { PressKey(VK_END); },
        [] { PressKey(VK_NEXT); },
        [] { PressKey(VK_DOWN); },
        [this] { Scroll(SB_LINEDOWN); },
        [this] { Scroll(SB_THUMBPOSITION, 20); },
    };
    for (const auto& upset : upsets) {
        for (const auto& move : moves) {
            Show(List(30));
            ClickRow(4);
            model->duringFetch = upset;
            move();
            // A fetch clears the callback before it runs it, so an empty one proves that the move
            // did reach a fetch and was upset there.
            EXPECT_FALSE(model && model->duringFetch);
            EXPECT_FALSE(view && view->IsPainting());
            if (view && view->GetModel()) {
                EXPECT_TRUE(LooksFreshlyPainted()) << &move - moves;
            }
        }
    }
}

TEST_F(OutlineViewTest, NodeIndexCountsOnlyWholeLoadedChains)
{
    Show(kFamily);
    // The qualified name gets past the override in CSampleView, which derives the index from the
    // ID.
    const auto indexOf = [this](const CNodeRef& node) { return view->COutlineView::GetNodeIndex(node); };
    const CNodeRef next = view->GetRows()[1].GetNode();
    EXPECT_EQ(indexOf(next), 1);
    // "root" and "a" come before "b", which makes 2, but the chain of siblings still lacks "c".
    // The count is therefore not final and comes back as -1 - 2 = -3.
    EXPECT_EQ(indexOf(model->GetNextSibling(Find("a"))), -1 - 2);
    // Nothing matches, so the search walks the whole tree and loads it. After that the indexes are
    // those of the list: 5 for "b1" and 8 for "next".
    Find("missing");
    EXPECT_EQ(indexOf(Find("b1")), 5);
    EXPECT_EQ(indexOf(next), 8);
}

} // namespace
