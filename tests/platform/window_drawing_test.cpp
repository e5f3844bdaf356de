/*
 * Draws into a real window through paint, client and window contexts, and reads the pixels back to
 * see where each is clipped. The windows paint themselves in one colour, so a letter out of place
 * shows which context drew there.
 */
#include "platform/drawing/window_dc.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

namespace {

// Reaches past the windows on every side, so that only the clipping limits a fill.
constexpr CRect kAll(-10, -10, 100, 100);

class CPaintedWnd : public CWnd {
public:
    CPaintedWnd()
    {
        CreateEx(0, kPlainWindowClass, {}, WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
        child.Create({}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, {0, 20, 5, 23}, this, 1);
        DispatchWaitingMessages();
    }

    CWnd child;
    COLORREF color = kWhite;

private:
    void OnPaint() override { CPaintDC(*this).FillSolidRect(kAll, color); }
};

TEST(WindowDrawing, APaintContextIsClippedToWhatWasInvalid)
{
    CPaintedWnd window;
    window.color = kBlack;
    window.InvalidateRect({0, 0, 1, 1});
    // The two rectangles stay apart: clipping to their bounding box would give "KKKK." in both
    // rows.
    window.InvalidateRect({2, 1, 4, 2});
    window.UpdateWindow();
    EXPECT_EQ(ReadPixels(CClientDC(window), {0, 0, 5, 2}), (PixelRows{"K....", "..KK."}));
}

TEST(WindowDrawing, OnlyAWindowContextReachesTheBorder)
{
    CPaintedWnd window;
    CWindowDC whole(window.child);
    whole.FillSolidRect(kAll, kGray);
    CClientDC(window.child).FillSolidRect(kAll, kWhite);
    // The child is 5 by 3 with a border one pixel wide, which leaves the white fill 3 by 1.
    EXPECT_EQ(ReadPixels(whole, {0, 0, 5, 3}), (PixelRows{"GGGGG", "G...G", "GGGGG"}));
}

TEST(WindowDrawing, AContextFollowsItsWindowAndOutlivesIt)
{
    auto window = std::make_unique<CPaintedWnd>();
    CClientDC dc(*window);
    window->MoveWindow({0, 0, 60, 50});
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 60, 50));

    window.reset();
    DispatchWaitingMessages();
    dc.FillSolidRect(kAll, kGray);
    dc.TextOut(0, 0, "gone");
    EXPECT_FALSE(dc.RectVisible(kAll));
}

} // namespace
