#include "tests/support/pixels.h"
#include "tests/support/ui_driver.h"
#include "toolkit/misc/bitmap_button.h"
#include "toolkit/misc/bitmaps.h"
#include "toolkit/misc/dib.h"
#include "toolkit/misc/idle_task.h"
#include "toolkit/misc/toolkit_rsrc.h"
#include "toolkit/misc/zoom_rect.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kColors = 1;
constexpr uint16_t kMonochrome = 2;

PixelRows Read(const CBitmap& bitmap)
{
    return ReadPixels(CMemoryDC(bitmap), {{}, bitmap.GetSize()});
}

CBitmap MakeGraySheet(CSize size)
{
    CBitmap sheet;
    sheet.CreateCompatibleBitmap(size);
    CMemoryDC(sheet).FillSolidRect({{}, size}, kGray);
    return sheet;
}

TEST(Bitmaps, PlainBitmapsAndDibsDrawAlike)
{
    CDrawBitmap plain;
    CDib dib;
    ASSERT_TRUE(plain.LoadBitmap(kColors));
    ASSERT_TRUE(dib.LoadNamed(kColors));
    for (const CDrawBitmap* bitmap : std::initializer_list<const CDrawBitmap*>{&plain, &dib}) {
        const CBitmap sheet = MakeGraySheet({4, 3});
        CMemoryDC dc(sheet);
        CMemoryDC scratch;
        bitmap->Draw(dc, {1, 0, 3, 2}, nullptr, {1, 0});
        bitmap->Draw(dc, {0, 2, 4, 3}, &scratch, {0, 1}, {2, 1});
        EXPECT_EQ(Read(sheet), (PixelRows{"GMBG", "G.LG", "KK.."}));
        EXPECT_TRUE(scratch.SelectObject(CBitmap()).IsNull());
    }
    EXPECT_FALSE(dib.LoadNamed(999));
}

TEST(Bitmaps, TheKeyColourBecomesASystemColour)
{
    CSysColorBitmap bitmap;
    EXPECT_TRUE(bitmap.Load(kColors, COLOR_BTNSHADOW));
    EXPECT_EQ(Read(bitmap), (PixelRows{"RGB", "K.L"}));
    EXPECT_FALSE(bitmap.Load(999, COLOR_WINDOW));
    EXPECT_TRUE(bitmap.IsNull());
}

TEST(Bitmaps, TheFirstPaletteLastsUntilTheLastBitmapGoes)
{
    {
        CPaletteBitmap first;
        CPaletteBitmap second;
        EXPECT_TRUE(first.LoadDIB(kColors));
        EXPECT_TRUE(second.LoadDIB(kMonochrome));
        EXPECT_EQ(CPaletteBitmap::GetSharedPalette().size(), 6u);
        EXPECT_EQ(Read(first), (PixelRows{"RMB", "K.L"}));
    }
    CPaletteBitmap later;
    EXPECT_FALSE(later.LoadDIB(999));
    EXPECT_TRUE(later.LoadDIB(kMonochrome));
    EXPECT_EQ(CPaletteBitmap::GetSharedPalette().size(), 2u);
}

TEST(Dib, ReadsTheCoreHeader)
{
    PackedDib dib = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 4, 0, 0xFF, 0, 0, 0, 0, 0xFF};
    dib.resize(12 + 48);
    dib.insert(dib.end(), {0x10, 0, 0, 0});
    EXPECT_EQ(DibNumColors(dib), 16);
    EXPECT_EQ(DibBits(dib).data(), &dib[60]);
    EXPECT_EQ((CSize{DibWidth(dib), DibHeight(dib)}), (CSize{2, 1}));
    EXPECT_EQ(CreateDibPalette(dib)[0], RGB(0, 0, 255));
    EXPECT_EQ(Read(DibToBitmap(dib)), PixelRows{"RB"});
}

TEST(Dib, HeadersRoundTheDepthUpAndPadTheRows)
{
    const PackedDib header = InitBitmapInfoHeader(13, 10, 3);
    EXPECT_EQ(DibNumColors(header), 16);
    EXPECT_EQ(DibImageSize(header), 80u);
    EXPECT_EQ(CreateDibPalette(InitBitmapInfoHeader(1, 1, 16)), DibPalette{});

    CBitmap monochrome;
    monochrome.LoadBitmap(kMonochrome);
    const PackedDib dib = BitmapToDib(monochrome);
    EXPECT_EQ(PackedDib(dib.begin() + 40, dib.end()),
              (PackedDib{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0}));
}

TEST(Dib, FailuresAreShown)
{
    CMessageBoxes boxes;
    const PackedDib headerOnly = InitBitmapInfoHeader(8, 8, 8);
    EXPECT_EQ(CreateDibPalette(headerOnly), DibPalette{});
    EXPECT_TRUE(DibToBitmap(headerOnly).IsNull());
    DibErrorBox(27);
    DibErrorBox(28);
    DibErrorBox(-1);
    EXPECT_EQ(boxes.Take(), (Texts{"Error creating palette!", "Error creating Device Dependent Bitmap",
                                   "Error writing DIB file!", "Undefined Error!", "Undefined Error!"}));
}

TEST(BitmapButton, APressedFaceSinksAndMovesItsGlyph)
{
    const ButtonFaces faces = DrawBitmapButton(kMonochrome, {8, 8});
    EXPECT_EQ(Read(faces.released), (PixelRows{"KKKKKKKK", "K.....LK", "K.LLLGGK", "K.LK.GGK", "K.L.KGGK", "K.GGGGGK",
                                               "KGGGGGGK", "KKKKKKKK"}));
    EXPECT_EQ(Read(faces.pressed), (PixelRows{"KKKKKKKK", "KGGGGGGK", "KGLLLLLK", "KGLLLLLK", "KGLLK.LK", "KGLL.KLK",
                                              "KGLLLLLK", "KKKKKKKK"}));
}

TEST(ZoomRect, LeavesNothingBehind)
{
    const CBitmap sheet = MakeGraySheet({60, 30});
    CMemoryDC dc(sheet);
    DrawZoomRect(dc, {0, 0, 20, 10}, {40, 20});
    EXPECT_EQ(Read(sheet), PixelRows(30, std::string(60, 'G')));
}

TEST(ToolkitRsrc, TheApplicationsSetIsTheSharedOne)
{
    {
        CToolkitRsrc set;
        set.Init();
        EXPECT_EQ(&CToolkitRsrc::Get(), &set);
    }
    const CToolkitRsrc& set = CToolkitRsrc::Get();
    EXPECT_EQ(set.GetSmallFont().GetLogFont(), (LOGFONT{"Small Fonts", -9, 400}));
    EXPECT_EQ(set.GetLargeBoldFont().GetLogFont(), (LOGFONT{"MS Sans Serif", -13, 700}));
    EXPECT_EQ(ReadPixels(CMemoryDC(set.GetPatternBrush().GetPattern()), {0, 0, 2, 2}), (PixelRows{"L.", ".L"}));
    EXPECT_GT(GetAverageCharWidth(set.GetLargeBoldFont()).cx, GetAverageCharWidth(set.GetFont()).cx);
}

TEST(IdleTasks, TakeTurns)
{
    struct CTask : CIdleTask {
        CTask(std::string& turns, char name) : m_turns(turns), m_name(name) {}
        void DoIdleWork() override { m_turns += m_name; }

        std::string& m_turns;
        char m_name;
    };

    std::string turns;
    {
        const CTask a(turns, 'A');
        const CTask b(turns, 'B');
        auto c = std::make_unique<CTask>(turns, 'C');
        for (int pass = 0; pass < 4; ++pass)
            EXPECT_TRUE(RunIdleTasks());
        c.reset();
        RunIdleTasks();
    }
    EXPECT_FALSE(RunIdleTasks());
    EXPECT_EQ(turns, "ACBAB");
}

} // namespace
