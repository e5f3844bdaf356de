#include "client/base/char_metrics.h"
#include "client/view/row_text.h"
#include "platform/drawing/window_dc.h"
#include "tests/client/view/outline_fixture.h"
#include "tests/support/pixels.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);

TEST(RowText, WrapsAtBlanksAndLineBreaksAndAlwaysAdvances)
{
    CharMetrics metrics;
    metrics.widths.fill(10);
    const struct {
        std::string_view text;
        int start;
        int width;
        Texts lines;
    } cases[] = {
        {"one two three four", 3, 90, {"two three", "four"}},
        {"one\r\n\r\n  two\r\n", 3, 90, {"", "two"}},
        {"abcdefg", 0, 30, {"abc", "def", "g"}},
        {"ab c", 0, 5, {"a", "b", "c"}},
        {"ab", 0, -20, {"a", "b"}},
        {"ab", 2, 50, {}},
    };
    for (const auto& [text, start, width, expected] : cases) {
        Texts lines;
        for (const TextRange& line : WrapText(text, start, width, metrics))
            lines.emplace_back(text.substr(line.start, line.length));
        EXPECT_EQ(lines, expected) << text;
    }
}

TEST(RowText, APathLosesItsLeadingNamesButNeverTheLast)
{
    const CScreenDC dc;
    EXPECT_EQ(ShortenSectionPath(dc, "One:Two:Three", 1000), "One:Two:Three");
    EXPECT_EQ(ShortenSectionPath(dc, "One:Two:Three", dc.GetTextExtent("Two:Three").cx), "Two:Three");
    EXPECT_EQ(ShortenSectionPath(dc, "One:Two:Three", -5), "Three");
}

class ItemRows : public COutlineFixture {
public:
    /// The pixels down the middle of it.
    std::vector<COLORREF> Jewel(const char* row) const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 14; ++y)
            pixels.push_back(CClientDC(List()).GetPixel({5, Posted(row).GetTop() + y}));
        return pixels;
    }
};

TEST_F(ItemRows, AHighlightThatAWrapCutsGoesOnInTheNextLine)
{
    CClientDC dc(List());
    dc.SetTextAlign(TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
    const std::string_view text = "aaa aaa";
    const int letter = dc.GetCharWidth('a');
    for (const auto& [line, isFirstLit] : {std::pair{TextRange{0, 3}, false}, {{4, 3}, true}}) {
        const int y = 40 + 10 * line.start;
        DrawHighlightedText(dc, {0, y}, text, line, {{2, 3}});
        EXPECT_EQ(dc.GetPixel({letter / 2, y - 1}) == kYellow, isFirstLit);
        EXPECT_NE(dc.GetPixel({letter * 3 / 2, y - 1}), kYellow);
        EXPECT_EQ(dc.GetPixel({letter * 5 / 2, y - 1}) == kYellow, !isFirstLit);
    }
}

TEST_F(ItemRows, EachNewStateHasItsJewel)
{
    Show("Tidewater");
    const char* const order = "Port Alder has ordered twelve gauges";
    std::set<std::vector<COLORREF>> jewels{Jewel("Welcome to Vantrell"), Jewel("Moving to the second floor"),
                                           Jewel(order)};
    Select(order);
    jewels.insert(Jewel(order));
    EXPECT_EQ(jewels.size(), 4u);
    EXPECT_EQ(Jewel("Welcome to Vantrell"), std::vector(14, kWhite));
}

TEST_F(ItemRows, MovingTheSelectionAndScrollingLeaveWhatAFreshPaintGives)
{
    Show("Engineering");
    for (const char* const row : {"TG-200 release schedule", "Specifications", "Metres or feet?", "TG200.TXT"})
        Open(row);
    // Where the jewels, the lines and the corners of the frames are.
    const CRect margin(0, 0, 80, List().GetClientHeight());
    const auto expectClean = [&](int step) {
        Sync();
        const PixelRows shown = ReadPixels(CClientDC(List()), margin);
        List().Invalidate();
        Settle();
        const PixelRows fresh = ReadPixels(CClientDC(List()), margin);
        for (size_t y = 0; y < fresh.size(); ++y)
            EXPECT_EQ(shown[y], fresh[y]) << "step " << step << " y " << y;
    };
    int step = 0;
    for (const UINT key : {VK_DOWN, VK_UP}) {
        for (int presses = 0; presses < 15; ++presses) {
            PressKey(key);
            expectClean(step++);
        }
    }
    EXPECT_EQ(List().GetRows().GetFirst().GetTop(), 0);
    EXPECT_EQ(Current(), "Specifications");
}

TEST_F(ItemRows, AShortLoadedTextHasNoMarkerAndAnOpenedOneMeasuresAsItIsDrawn)
{
    Show("Lounge");
    Open("Lunch on Friday");
    Vosk().FetchItem(ItemOf("Count me in."));
    EXPECT_FALSE(dynamic_cast<CItemRow&>(*List().MeasureNodeRow(&ItemOf("Count me in."))).HasMoreMarker());

    Show("Hardware");
    Open("Battery life in the cold");
    const CPostedRow& drawn = Posted("Battery life in the cold");
    const std::unique_ptr<COutlineRow> measured = List().MeasureNodeRow(drawn.GetNode());
    EXPECT_EQ(measured->GetHeight(), drawn.GetHeight());
    EXPECT_EQ(measured->GetRight(), drawn.GetRight());
    EXPECT_EQ(drawn.chips.size(), 1u);
}

TEST_F(ItemRows, AChipThatWouldReachTheEdgeStartsALine)
{
    Show("Sales");
    AttachmentList files;
    for (const size_t length : {200, 20, 20, 60}) {
        files.push_back(std::make_unique<CAttachment>());
        files.back()->SetName(std::string(length, 'n'));
    }
    static_cast<CMessage&>(ItemOf("Boat show in March")).SetAttachments(std::move(files));
    List().Invalidate();
    Settle();
    const CPostedRow& row = Posted("Boat show in March");
    std::vector<int> lines;
    for (const CRect& chip : row.chips)
        lines.push_back((chip.top - row.attachmentTop) / chip.Height());
    EXPECT_EQ(lines, (std::vector{0, 1, 1, 2}));
}

TEST_F(ItemRows, ADocumentShowsItsVersionAndWhoHasLockedIt)
{
    Show("Engineering");
    Open("Specifications");
    const CPostedRow& locked = Posted("SERIAL.TXT");
    EXPECT_TRUE(Posted("TG200.TXT").authorRect.IsRectEmpty());
    EXPECT_LT(locked.authorRect.right, locked.button->left);
    EXPECT_EQ(locked.HitTest(locked.authorRect.CenterPoint()).part, RowPart::Author);
    Ui().Click(locked.button->CenterPoint());
    EXPECT_TRUE(locked.isButtonSelected);
    Select("SERIAL.TXT");
    EXPECT_FALSE(locked.isButtonSelected);
}

} // namespace
