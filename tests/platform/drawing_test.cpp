/*
 * Draws on small bitmaps and compares the result pixel by pixel with rows of letters: K is black,
 * R red, B blue, M magenta and a dot white. CSheet supplies a white surface with a bitmap and a
 * font selected, while Load and Read fetch a bitmap resource and turn it into such rows. Regions,
 * bitmap loading and text measures are asked directly, and text is checked by the rectangle that
 * its ink covers. The printing test instead runs a document into a file and reads the pages back.
 */
#include "platform/drawing/dc.h"
#include "platform/drawing/pictures.h"
#include "platform/drawing/printing.h"
#include "platform/drawing/region.h"
#include "platform/system/library.h"
#include "tests/support/pixels.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

constexpr uint16_t kColorsBitmap = 1;
constexpr uint16_t kMonochromeBitmap = 2;
constexpr uint16_t kStripBitmap = 3;
constexpr uint16_t kDashIcon = 1;

/// A white sheet to draw on.
class CSheet : public CMemoryDC {
public:
    CSheet(int width, int height) : m_area(0, 0, width, height)
    {
        // A new bitmap has no defined content, so it is painted white. The bitmap and font objects
        // end with this constructor; the sheet goes on using them through the selection.
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(m_area.Size());
        SelectObject(bitmap);
        PatBlt(m_area, WHITENESS);
        SelectObject(CFont({"MS Sans Serif", PointsToFontHeight(8)}));
    }

    PixelRows Read() const { return ReadPixels(*this, m_area); }
    CRect Ink() const { return FindInk(*this, m_area); }

private:
    CRect m_area;
};

CBitmap Load(uint16_t id, std::string_view module = {})
{
    CBitmap bitmap;
    bitmap.LoadBitmap(id, module);
    return bitmap;
}

PixelRows Read(const CBitmap& bitmap)
{
    return ReadPixels(CMemoryDC(bitmap), {{}, bitmap.GetSize()});
}

TEST(Drawing, ShapesLeaveOutTheirLastPixelAndFarEdges)
{
    const struct {
        const char* name;
        std::function<void(CDC&)> draw;
        PixelRows pixels;
    } cases[] = {
        {"polyline",
         [](CDC& dc) {
             dc.Polyline({{{4, 0}, {1, 0}, {1, 3}}});
         },
         {".KKKK", ".K...", ".K...", "....."}},
        {"diagonal", [](CDC& dc) { dc.LineTo(3, 3); }, {"K....", ".K...", "..K..", "....."}},
        {"dotted",
         [](CDC& dc) {
             dc.SelectObject(CPen(PS_DOT, 0, kBlue));
             dc.LineTo(5, 0);
         },
         {"B.B.B", ".....", ".....", "....."}},
        {"rectangle",
         [](CDC& dc) {
             dc.Rectangle({0, 0, 4, 3});
         },
         {"KKKK.", "KRRK.", "KKKK.", "....."}},
        {"polygon",
         [](CDC& dc) {
             // The outline is closed, so unlike an open line or a rectangle it does include its
             // corner points (3, 3) and (0, 3).
             dc.Polygon({{{0, 0}, {3, 3}, {0, 3}}});
         },
         {"K....", "KK...", "KRK..", "KKKK."}},
        {"frame",
         [](CDC& dc) {
             dc.FrameRect({1, 0, 5, 3}, CBrush(kBlue));
         },
         {".BBBB", ".B..B", ".BBBB", "....."}},
        {"rounded",
         [](CDC& dc) {
             dc.RoundRect({0, 0, 5, 4}, {2, 2});
         },
         {".KKK.", "KRRRK", "KRRRK", ".KKK."}},
        {"focus",
         [](CDC& dc) {
             dc.DrawFocusRect({0, 0, 5, 3});
         },
         {"K.K.K", ".....", "K.K.K", "....."}},
        {"pattern",
         [](CDC& dc) {
             // The pattern is counted from the corner of the sheet, not of the rectangle: red
             // falls where x + y is even. Columns 5 to 8 are cut off by the sheet.
             dc.FillRect({1, 0, 9, 2}, CreateDitherBrush(kRed, kBlue));
         },
         {".BRBR", ".RBRB", ".....", "....."}},
        {"clipped",
         [](CDC& dc) {
             dc.IntersectClipRect({1, 0, 5, 3});
             dc.ExcludeClipRect({2, 1, 4, 2});
             dc.FillSolidRect({-32000, -32000, 32000, 32000}, kBlue);
         },
         {".BBBB", ".B..B", ".BBBB", "....."}},
        {"scrolled",
         [](CDC& dc) {
             dc.Polyline({{{0, 0}, {3, 0}}});
             // Pixels move and arrive only within the 3 by 3 area, so the copy loses its third
             // pixel at column 3. The uncovered row is not cleared.
             dc.ScrollDC(1, 1, {0, 0, 3, 3});
         },
         {"KKK..", ".KK..", ".....", "....."}},
        {"icon",
         [](CDC& dc) {
             dc.DrawIcon({1, 1}, kDashIcon);
         },
         {".....", "..RR.", ".....", "....."}},
    };
    for (const auto& [name, draw, pixels] : cases) {
        CSheet sheet(5, 4);
        sheet.SelectObject(CBrush(kRed));
        draw(sheet);
        EXPECT_EQ(sheet.Read(), pixels) << name;
    }
}

TEST(Drawing, InvertingTwiceRestoresThePixels)
{
    const std::function<void(CDC&)> inversions[] = {
        [](CDC& dc) {
            dc.InvertRect({0, 0, 3, 2});
        },
        [](CDC& dc) {
            dc.DrawFocusRect({0, 0, 3, 1});
        },
        [](CDC& dc) {
            dc.PatBlt({0, 0, 3, 2}, PATINVERT);
        },
    };
    for (const auto& invert : inversions) {
        CMemoryDC dc(Load(kColorsBitmap));
        dc.SelectObject(CreateDitherBrush(kLightGray, kWhite));
        invert(dc);
        EXPECT_NE(ReadPixels(dc, {0, 0, 3, 2}), (PixelRows{"RMB", "K.L"}));
        invert(dc);
        EXPECT_EQ(ReadPixels(dc, {0, 0, 3, 2}), (PixelRows{"RMB", "K.L"}));
    }
}

TEST(Drawing, AMaskMadeFromTheBackgroundColourLetsTheTargetShowThrough)
{
    const CRect area(0, 0, 3, 2);
    CMemoryDC picture(Load(kColorsBitmap));
    CBitmap maskBitmap;
    maskBitmap.CreateMonochromeBitmap(area.Size());
    CMemoryDC mask(maskBitmap);
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // others black, so the magenta one becomes the hole in the mask.
    picture.SetBkColor(kMagenta);
    mask.BitBlt(area, picture, {});
    EXPECT_EQ(Read(maskBitmap), (PixelRows{"K.K", "KKK"}));

    // Copying monochrome to colour gives black bits the target's text colour and white bits its
    // background colour. With these two swapped from the default, the AND blackens the magenta
    // pixel and keeps the rest.
    picture.SetBkColor(kBlack);
    picture.SetTextColor(kWhite);
    picture.BitBlt(area, mask, {}, SRCAND);
    CSheet sheet(3, 2);
    sheet.FillSolidRect(area, kGray);
    // Here the default colours apply, so the AND keeps the grey at the hole and blackens the rest.
    // The OR then adds the picture, whose black hole changes nothing.
    sheet.BitBlt(area, mask, {}, SRCAND);
    sheet.BitBlt(area, picture, {}, SRCPAINT);
    EXPECT_EQ(sheet.Read(), (PixelRows{"RGB", "K.L"}));

    sheet.SelectObject(CBrush(kBlue));
    sheet.BitBlt(area, mask, {}, kBrushThroughMask);
    EXPECT_EQ(sheet.Read(), (PixelRows{"BGB", "BBB"}));
}

TEST(Drawing, BlitsStretchAndStopAtTheEdgeOfTheSource)
{
    CSheet sheet(6, 2);
    sheet.SetTextColor(kRed);
    sheet.SetBkColor(kBlue);
    const CMemoryDC source(Load(kMonochromeBitmap));
    sheet.StretchBlt({0, 0, 6, 1}, source, {0, 0, 3, 1});
    sheet.BitBlt({0, 1, 6, 5}, source, {1, 0});
    EXPECT_EQ(sheet.Read(), (PixelRows{"RRBBRR", "BR...."}));
}

TEST(Drawing, APolygonRegionLeavesOutItsFarEdges)
{
    // At y = 3 the left edge is at x = 3 and the right edge at 14 - 3 = 11. So 10 is inside, while
    // 2 and the right edge itself are not.
    const CRgn tab({{{0, 0}, {4, 4}, {10, 4}, {14, 0}}});
    EXPECT_TRUE(tab.PtInRegion({0, 0}));
    EXPECT_TRUE(tab.PtInRegion({10, 3}));
    EXPECT_FALSE(tab.PtInRegion({2, 3}));
    EXPECT_FALSE(tab.PtInRegion({11, 3}));
    EXPECT_FALSE(tab.PtInRegion({7, 4}));
}

TEST(Pictures, StripsKeepTheirKeyColourExact)
{
    const CBitmap strip = Load(kStripBitmap);
    EXPECT_EQ(strip.GetSize(), (CSize{32, 16}));
    const PixelRows rows = Read(strip);
    EXPECT_EQ(rows[8].substr(0, 16), std::string(16, 'M'));
    EXPECT_EQ(rows[8][24], '?');
    EXPECT_EQ(Load(OBM_CHECKBOXES).GetSize(), (CSize{56, 39}));
    EXPECT_TRUE(Load(999).IsNull());
}

TEST(Pictures, ALibraryHasIdsOfItsOwnAndItsBitmapsOutliveIt)
{
    const HMODULE library = LoadLibrary("sample_library");
    const CBitmap bitmap = Load(1, "sample_library");
    EXPECT_EQ(Load(1).GetSize(), (CSize{3, 2}));
    FreeLibrary(library);
    EXPECT_EQ(Read(bitmap), PixelRows{"BR"});
    EXPECT_TRUE(Load(1, "sample_library").IsNull());
}

TEST(Pictures, DirectColourDibsAreReadBottomRowFirst)
{
    // Two rows of three pixels, each row padded to four bytes; the bottom row comes first, its colours blue, green,
    // red.
    const auto dib = [](uint16_t bitCount, std::vector<uint8_t> bits) {
        PackedDib bytes(40, 0);
        const auto put = [&](size_t at, uint32_t value, size_t size) {
            for (size_t i = 0; i < size; ++i)
                bytes[at + i] = static_cast<uint8_t>(value >> 8 * i);
        };
        // Fills the 40-byte header: its size, width 3, height 2, one plane and the bits per pixel.
        // A positive height means bottom row first.
        put(0, 40, 4);
        put(4, 3, 4);
        put(8, 2, 4);
        put(12, 1, 2);
        put(14, bitCount, 2);
        bytes.insert(bytes.end(), bits.begin(), bits.end());
        return bytes;
    };
    // These hide the colour constants of the same names: here a colour is its bytes in the order
    // blue, green, red.
    const std::vector<uint8_t> kRed{0, 0, 255}, kBlue{255, 0, 0}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
    const auto rows = [](std::initializer_list<std::vector<uint8_t>> pixels, size_t padding, bool alpha) {
        std::vector<uint8_t> bits;
        size_t count = 0;
        for (const auto& pixel : pixels) {
            bits.insert(bits.end(), pixel.begin(), pixel.end());
            if (alpha)
                bits.push_back(255);
            if (++count % 3 == 0)
                bits.insert(bits.end(), padding, 0);
        }
        return bits;
    };
    // Three pixels of 3 bytes make 9, padded with 3 to 12; with 4 bytes each they fill 12 without
    // padding.
    for (const bool alpha : {false, true}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateDIBitmap(
            dib(alpha ? 32 : 24, rows({kRed, kRed, kBlue, kWhite, kBlack, kRed}, alpha ? 0 : 3, alpha))));
        EXPECT_EQ(Read(bitmap), (PixelRows{".KR", "RRB"})) << alpha;
    }
}

TEST(Pictures, ACutDibIsRefused)
{
    const PackedDib dib = LoadDibResource(kColorsBitmap);
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateDIBitmap(dib));
    for (size_t size = 0; size < dib.size(); ++size)
        EXPECT_FALSE(bitmap.CreateDIBitmap(PackedDib(dib.begin(), dib.begin() + size))) << size;
}

TEST(TextDrawing, ATextIsAsWideAsItsCharactersAndStaysInItsCell)
{
    constexpr std::string_view kText = "AVfi \xC9t\xE9 \x80";
    CSheet sheet(90, 40);
    int width = 0;
    // Equal sums mean that pairs such as AV are not kerned and fi is not joined.
    for (const char character : kText)
        width += sheet.GetCharWidth(character);
    const CSize extent = sheet.GetTextExtent(kText);
    EXPECT_EQ(extent, (CSize{width, 13}));

    sheet.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    sheet.SetBkMode(TRANSPARENT);
    sheet.TextOut(80, 30, kText);
    const CRect cell(80 - width, 17, 80, 30);
    const CRect ink = sheet.Ink();
    // Glyphs may reach one pixel out of their cell. An opaque background fills the cell exactly,
    // so cell and ink are united below.
    EXPECT_EQ(ink & cell.Inflated(1, 1), ink);
    EXPECT_GE(ink.Width(), width - 2);

    sheet.SetBkMode(OPAQUE);
    sheet.SetBkColor(kRed);
    sheet.TextOut(80, 30, kText);
    EXPECT_EQ(sheet.Ink(), cell | ink);
}

TEST(TextDrawing, TabsGoToTheNextStop)
{
    CSheet sheet(120, 16);
    const int x = sheet.GetCharWidth('x');
    // Default stops lie 48 pixels apart, so two tabs lead to 96. A single given stop repeats: 20,
    // 40. After several given stops the default ones take over, so the third tab goes from 30 to
    // 48.
    EXPECT_EQ(sheet.GetTabbedTextExtent("x\t\tx").cx, 2 * 48 + x);
    EXPECT_EQ(sheet.GetTabbedTextExtent("x\t\tx", {{20}}).cx, 40 + x);
    EXPECT_EQ(sheet.GetTabbedTextExtent("x\t\t\tx", {{20, 30}}).cx, 48 + x);
    // The stops count from 10, so the tab goes from 15 to 10 + 20 = 30 and adds 15 pixels to the
    // extent.
    EXPECT_EQ(sheet.TabbedTextOut(15, 0, "\tx", {{20}}, 10).cx, 15 + x);
    EXPECT_NEAR(sheet.Ink().left, 30, 1);
}

TEST(TextDrawing, DrawTextWrapsAtBlanksAndHidesPrefixes)
{
    CSheet sheet(1, 1);
    const int room = sheet.GetTextExtent("one two").cx;
    // A word without a blank is kept whole on its own line, and a line break at the end of a text
    // adds no line, so the third case has four lines, one of them empty.
    const struct {
        const char* text;
        unsigned format;
        const char* widest;
        int lines;
    } cases[] = {
        {"one two one", DT_WORDBREAK, "one two", 2}, {"a unbreakable a", DT_WORDBREAK, "unbreakable", 3},
        {"a\r\n\r\nb\nlong\r\n", 0, "long", 4},      {"one two one", DT_SINGLELINE, "one two one", 1},
        {"&Tea && cake", 0, "Tea & cake", 1},        {"&Tea", DT_NOPREFIX, "&Tea", 1},
    };
    for (const auto& [text, format, widest, lines] : cases) {
        CRect rect(0, 0, room, 0);
        sheet.DrawText(text, rect, format | DT_CALCRECT);
        EXPECT_EQ(rect.Size(), (CSize{sheet.GetTextExtent(widest).cx, 13 * lines})) << text;
    }
}

TEST(TextDrawing, DrawTextAlignsClipsAndUnderlinesTheMnemonic)
{
    CSheet sheet(40, 30);
    // The mnemonic is the blank, so its underline is the sole ink: 3 pixels wide and one high.
    sheet.DrawText("& ", CRect(0, 0, 40, 30), DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    EXPECT_EQ(sheet.Ink(), CRect(37, 28, 40, 29));

    CSheet narrow(40, 30);
    narrow.DrawText("HHHHHHHH", CRect(5, 5, 20, 12), DT_SINGLELINE);
    EXPECT_FALSE(narrow.Ink().IsRectEmpty());
    EXPECT_EQ(narrow.Ink() & CRect(5, 5, 20, 12), narrow.Ink());
    EXPECT_EQ(narrow.GetClipBox(), CRect(0, 0, 40, 30));
}

TEST(Printing, OnlyAnEndedDocumentIsPrinted)
{
    const std::string path = TestPath("out.pdf");
    RedirectPrinting(path);
    const std::unique_ptr<CPrinterDC> dc = RunPrintDialog(nullptr);
    // The printer context already holds the path, so the redirection can end before printing
    // begins.
    RedirectPrinting({});
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 210);
    EXPECT_FALSE(dc->StartPage());

    const auto drawPages = [&dc] {
        EXPECT_TRUE(dc->StartDoc("Test"));
        for (const char* text : {"Caf\xE9 one", "two"}) {
            EXPECT_TRUE(dc->StartPage());
            // 840 units across 210 millimetres make four to a millimetre. The page is 1188 units
            // high, so the text at y = 1300 lies below it and is missing from the pages read back.
            dc->SetMapping({840, 1188}, {0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)});
            dc->TextOut(100, 1100, text);
            dc->TextOut(100, 1300, "beyond the paper");
            EXPECT_TRUE(dc->EndPage());
        }
    };
    drawPages();
    dc->AbortDoc();
    EXPECT_EQ(FileContents(path), "");

    drawPages();
    EXPECT_TRUE(dc->EndDoc());
    EXPECT_EQ(ReadPdfPages(path), (std::vector<std::string>{"Caf\xC3\xA9 one", "two"}));
}

} // namespace
