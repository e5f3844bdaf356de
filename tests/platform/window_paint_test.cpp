/*
 * Checks when WM_PAINT comes, what it may touch, and that drawn pixels survive waiting, covering,
 * scrolling and reading back. Drawing goes through client or paint contexts. Results are read
 * either from a context or from a picture of the window as shown, so that the two can be compared.
 */
#include "platform/controls/test_access.h"
#include "platform/drawing/picture_files.h"
#include "platform/drawing/window_dc.h"
#include "platform/system/file.h"
#include "tests/platform/window_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

/// The window as the screen shows it.
PixelRows ReadShownPixels(CWnd& window)
{
    const std::string path = TestPath("shown.png");
    std::string contents;
    // A failure gives no rows at all, which cannot equal the expected ones, so the calling test
    // fails.
    if (!SaveWindowPicture(window.GetSafeHwnd(), path) || ReadWholeFile(path, contents) != FileError::None)
        return {};
    const CBitmap picture = DecodePicture(contents);
    return ReadPixels(CMemoryDC(picture), {{}, picture.GetSize()});
}

class WindowPaint : public testing::Test {
protected:
    WindowPaint()
    {
        RegisterClass({.name = "Paper", .background = COLOR_WINDOW});
        window.CreateEx(0, "Paper", {}, WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
        DispatchWaitingMessages();
        // Clears the creation messages, so that each test sees only its own.
        window.Take(0, 0);
    }

    COLORREF PixelAt(CPoint point) { return CClientDC(window).GetPixel(point); }

    CProbeWnd window;
};

TEST_F(WindowPaint, ComesOnceAfterPostedMessagesAndOnlyTouchesWhatIsInvalid)
{
    CClientDC(window).FillSolidRect({0, 0, 100, 100}, kRed);
    window.InvalidateRect({0, 0, 10, 10});
    window.InvalidateRect({50, 50, 60, 60});
    window.PostMessage(WM_USER);
    DispatchWaitingMessages();
    // Two invalid rectangles make one WM_PAINT. The erase comes after it because the default paint
    // handling asks for it.
    EXPECT_EQ(window.TakeKinds(WM_PAINT, WM_USER), (Kinds{WM_USER, WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(PixelAt({5, 5}), kWhite);
    // This point lies between the two rectangles, inside their bounding box, and must keep its
    // colour.
    EXPECT_EQ(PixelAt({30, 30}), kRed);
}

TEST_F(WindowPaint, AHandlerMayWaitInTheMiddle)
{
    int paints = 0;
    window.On(WM_PAINT, [&](WPARAM, LPARAM) {
        CPaintDC dc(window);
        if (++paints == 1) {
            dc.FillSolidRect({0, 0, 10, 10}, kRed);
            // Invalidates a corner while the first paint is still open, which brings a second
            // WM_PAINT; the count keeps that one from waiting as well.
            PostCall(kNoWindow, [&] { window.InvalidateRect({90, 90, 100, 100}); });
            DispatchWaitingMessages();
            Yield();
            // The first context has to go on drawing to the window even after another paint has
            // begun and ended.
            dc.FillSolidRect({10, 0, 20, 10}, kRed);
        }
        return 0;
    });
    window.Invalidate();
    window.UpdateWindow();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(PixelAt({5, 5}), kRed);
    EXPECT_EQ(PixelAt({15, 5}), kRed);
}

TEST_F(WindowPaint, AWindowMayGoInTheMiddleOrNeverValidate)
{
    // This handler never validates, yet the second dispatch finds nothing, so a loop that empties
    // the queue still comes to an end.
    window.On(WM_PAINT, [](WPARAM, LPARAM) { return 0; });
    window.Invalidate();
    EXPECT_TRUE(DispatchOneMessage());
    EXPECT_FALSE(DispatchOneMessage());

    window.On(WM_PAINT, [&](WPARAM, LPARAM) {
        CPaintDC dc(window);
        window.DestroyWindow();
        DispatchWaitingMessages();
        // The context is still in scope after its window has gone, and drawing through it must be
        // harmless.
        dc.FillSolidRect({0, 0, 10, 10}, kRed);
        return 0;
    });
    window.Invalidate();
    DispatchWaitingMessages();
    EXPECT_TRUE(CWnd::GetTopLevelWindows().empty());
}

TEST_F(WindowPaint, DrawingOutsidePaintSurvivesBeingCoveredAndExposed)
{
    CClientDC(window).FillSolidRect({0, 0, 10, 10}, kRed);
    {
        CProbeWnd cover;
        CProbeWnd child;
        cover.CreateShown({50, 50, 300, 300});
        child.CreateChild(window, {0, 0, 50, 50}, WS_BORDER);
        DispatchWaitingMessages();
    }
    DispatchWaitingMessages();
    EXPECT_EQ(PixelAt({0, 0}), kRed);
    // No repaint was asked for, so the red pixel was kept and not drawn again.
    EXPECT_TRUE(window.Take(WM_PAINT, WM_PAINT).empty());
}

TEST_F(WindowPaint, ScrollingMovesPixelsAndWhatIsInvalid)
{
    CClientDC(window).FillSolidRect({0, 50, 100, 51}, kRed);
    window.InvalidateRect({0, 30, 10, 40});
    window.ScrollWindow(0, -20, {0, 0, 80, 100});
    // Row 50 moves up 20 to row 30, but only inside the scrolled rectangle; x 90 is beyond its
    // right edge at 80 and stays.
    EXPECT_EQ(PixelAt({40, 30}), kRed);
    EXPECT_EQ(PixelAt({90, 50}), kRed);
    // The invalid rows 30 to 40 move to 10 to 20, and scrolling uncovers rows 80 to 100; this
    // rectangle bounds both.
    EXPECT_EQ(window.GetUpdateRect(), CRect(0, 10, 80, 100));
    window.ValidateRect({0, 10, 10, 20});
    EXPECT_EQ(window.GetUpdateRect(), CRect(0, 80, 80, 100));
}

TEST(WindowImage, SolidFillsShowAndReadBackAsDrawnBeforeAndAfterOtherDrawing)
{
    struct Fill {
        CRect rect;
        COLORREF color;
    };
    std::vector<Fill> stripes;
    for (int x = 0; x < 20; ++x)
        stripes.push_back({{x, 0, x + 1, 2}, x % 2 ? kRed : kBlue});
    // Later fills win. In the first case red reaches column 5, but magenta covers it in row 1 and
    // not in row 2, so the rows read M and then R there.
    const struct {
        const char* name;
        CSize size;
        std::vector<Fill> fills;
        PixelRows rows;
    } cases[] = {
        {"overlapping fills over a new background",
         {10, 4},
         {{{0, 0, 10, 4}, kBlue}, {{1, 1, 6, 4}, kRed}, {{3, 2, 4, 3}, kBlue}, {{5, 0, 8, 2}, kMagenta}},
         {"BBBBBMMMBB", "BRRRRMMMBB", "BRRBRRBBBB", "BRRRRRBBBB"}},
        {"more fills than are kept without pixels", {20, 2}, stripes, {"BRBRBRBRBRBRBRBRBRBR", "BRBRBRBRBRBRBRBRBRBR"}},
    };
    RegisterClass({.name = "Paper", .background = COLOR_WINDOW});
    for (const auto& [name, size, fills, rows] : cases) {
        CProbeWnd window;
        window.CreateEx(0, "Paper", {}, WS_POPUP | WS_VISIBLE, {{100, 100}, size});
        DispatchWaitingMessages();
        for (const Fill& fill : fills)
            CClientDC(window).FillSolidRect(fill.rect, fill.color);
        // The shown picture is compared before and after the pixels are read back, so a read that
        // disturbed the image would show in the third check.
        EXPECT_EQ(ReadShownPixels(window), rows) << name;
        EXPECT_EQ(ReadPixels(CClientDC(window), {{}, size}), rows) << name;
        EXPECT_EQ(ReadShownPixels(window), rows) << name;
        window.DestroyWindow();
    }
}

} // namespace
