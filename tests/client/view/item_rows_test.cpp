/*
 * Checks how rows are broken into lines, laid out and painted. The text functions are called
 * directly, and wrapping gets made-up character widths so that no font affects it. The other tests
 * show rows through the fixture and compare the rectangles kept in the posted rows, or colours
 * read back from the list. What is read back is what was last painted, so a test that changes an
 * item directly invalidates the list and calls Settle first.
 */
#include "client/base/char_metrics.h"
#include "client/view/row_text.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/post_box.h"
#include "platform/core/string_table.h"
#include "platform/drawing/window_dc.h"
#include "tests/client/view/outline_fixture.h"
#include "tests/support/pixels.h"
#include "toolkit/misc/header_wnd.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);

TEST(RowText, WrapsAtBlanksAndLineBreaksAndAlwaysAdvances)
{
    CharMetrics metrics;
    metrics.widths.fill(10);
    // With 10 units to a character, 90 holds nine, so "two three" just fits. The blank or line
    // break at the start is swallowed, which is why the second case gives one empty line and not
    // two, and the break at the end adds none. Widths of 5 and -20 still take one character a
    // line, so the loop cannot stall, and a start at the end of the text gives no lines.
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
    // The limit is the exact width of the shorter path, so a text that just fits must be kept.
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
        // The highlight covers characters 2 to 4: the last letter of the first word, the blank and
        // the first letter of the second. The lines are painted at y 40 and 80. With TA_BOTTOM, y
        // - 1 is the lowest pixel row of the text, where an "a" has no ink and the background
        // shows.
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
    // A set drops equal columns of pixels. The order is put in twice, before and after it is
    // selected, so a size of 4 means that selecting it changed its jewel and that no two of the
    // four look alike.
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
    // Compares what a key press left on the screen with a full repaint of the same margin, so
    // remains of an old frame or a badly scrolled strip show up as differing pixel rows.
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
    // Steps 0 to 14 go down and 15 to 29 go up, which has to end on the first row with the list
    // scrolled back to its top.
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
    // Measuring works without painting, so its height and right edge must agree with those of the
    // row that was painted.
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
    // The reference is kept across the click and the selection below, so the test relies on both
    // changing this row in place.
    const CPostedRow& locked = Posted("SERIAL.TXT");
    EXPECT_TRUE(Posted("TG200.TXT").authorRect.IsRectEmpty());
    EXPECT_LT(locked.authorRect.right, locked.button->left);
    EXPECT_EQ(locked.HitTest(locked.authorRect.CenterPoint()).part, RowPart::Author);
    Ui().Click(locked.button->CenterPoint());
    EXPECT_TRUE(locked.isButtonSelected);
    Select("SERIAL.TXT");
    EXPECT_FALSE(locked.isButtonSelected);
}

// A reference to an item that the test hands in. It does not own the item, which has to outlive
// it.
class CFoundItem : public CReference {
public:
    explicit CFoundItem(CItem& found) : m_found(found) {}
    CItem& GetTarget() override { return m_found; }
    ReferredItem GetReferredItem() const override { return {}; }
    std::string GetBodyText() const override { return {}; }

private:
    CItem& m_found;
};

TEST_F(ItemRows, ASearchResultKeepsToTheColumnsOfItsHeader)
{
    constexpr int kColumns = 64000;
    const CStringTable strings{{kColumns, "Item|Section|Date|"}, {kColumns + 1, "MMMMMMMMMM|MMMMMMMM|"}};
    CFoundItem entry(client.Load("Welcome to Vantrell"));
    // Eighty letters are far wider than the Section column, so a text that was not cut would run
    // into the Date column.
    entry.SetLocationText("Tidewater:" + std::string(80, 'W'));
    CHeaderWnd header;
    header.CreateEx(0, {}, {}, WS_POPUP | WS_VISIBLE, {0, 0, 500, 100});
    header.LoadColumns(kColumns);
    header.CreateBody(std::make_unique<CMessageList>());
    auto& list = static_cast<CMessageList&>(*header.GetBody());
    list.AttachVosk(Vosk());
    Settle();

    CClientDC dc(list);
    list.BeginRowPaint(dc);
    // DrawRow moves y on to the bottom of the row, and hasInk uses it as the lower edge of its
    // search.
    int y = 0;
    const std::unique_ptr<COutlineRow> row = entry.DrawRow(list, 12, y, {}, nullptr);
    list.EndRowPaint();
    const auto hasInk = [&](int left, int right) { return !FindInk(dc, {left, 0, right, y}).IsRectEmpty(); };
    for (const int column : {1, 2}) {
        // Looks around the left edge of the Section and Date columns: the text before it comes
        // within 20 pixels, the last 8 stay empty, and the column's own text begins within 30.
        const int x = header.GetColumnX(column);
        EXPECT_TRUE(hasInk(x - 20, x - 8)) << column;
        EXPECT_FALSE(hasInk(x - 8, x)) << column;
        EXPECT_TRUE(hasInk(x, x + 30)) << column;
    }
    EXPECT_EQ(dynamic_cast<CItemRow&>(*row).HitTest({40, 8}).part, RowPart::Author);
}

} // namespace
