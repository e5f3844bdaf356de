#include "client/base/icon_manager.h"
#include "client/base/resources.h"
#include "platform/system/library.h"
#include "platform/system/profile.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FitTextToWidth, BreaksAtTheLastBlankOrTheEndOfTheLine)
{
    CharMetrics metrics;
    metrics.widths.fill(10);
    const struct {
        std::string_view text;
        TextFit fit;
    } cases[] = {
        {"", {0, 55}},         {"\rab", {0, 55}},        {"ab\rcd", {2, 20}},   {"abcde", {5, 50}},
        {"abcdefg", {5, 55}},  {"a b cdef", {3, 30}},    {"abcde fg", {5, 50}}, {" abcdefg", {5, 55}},
        {"\xE9\xE9", {2, 20}}, {{"ab\0cd", 5}, {2, 20}},
    };
    for (const auto& [text, fit] : cases)
        EXPECT_EQ(FitTextToWidth(text, 55, metrics), fit) << text;
    EXPECT_EQ(FitTextToWidth("a", 9, metrics), (TextFit{0, 9}));
}

TEST(CharMetrics, AgreeWithWhatIsDrawnAndStopAt255)
{
    CScreenDC dc;
    dc.SelectObject(CResources::Get().GetFont());
    const std::string_view text = "Wind \xE9t\xE9 fill";
    EXPECT_EQ(FitTextToWidth(text, 999, CResources::Get().GetCharMetrics()).widthUsed, dc.GetTextExtent(text).cx);

    const CharMetrics huge = MeasureCharMetrics(CFont({"Arial", -400}), &dc);
    EXPECT_EQ(huge.GetWidth('W'), 255);
    EXPECT_EQ(huge.GetWidth('\t'), 255);
    EXPECT_EQ(dc.GetFont(), CResources::Get().GetFont());
}

TEST(Resources, BitmapsHaveTheirCellsAndShowTheirGround)
{
    const struct {
        uint16_t id;
        CSize size;
        COLORREF corner;
    } cases[] = {
        {IDB_ITEMS, {15, 140}, kWhite},       {IDB_FILES, {15, 70}, kWhite},      {IDB_USER, {15, 14}, kWhite},
        {IDB_GROUP, {15, 14}, kWhite},        {IDB_SECTION, {15, 12}, kWhite},    {IDB_FYI, {15, 14}, kWhite},
        {IDB_JEWELS, {11, 33}, kWhite},       {IDB_MORE_FOLDED, {7, 9}, kWhite},  {IDB_MORE_FULL, {7, 9}, kWhite},
        {IDB_TILE_JEWEL, {5, 5}, kLightGray}, {IDB_SUBSECTIONS, {5, 10}, kBlack},
    };
    for (const auto& [id, size, corner] : cases) {
        const CBitmap& bitmap = CResources::Get().GetBitmap(id);
        EXPECT_EQ(bitmap.GetSize(), size) << id;
        EXPECT_EQ(CMemoryDC(bitmap).GetPixel({0, 0}), corner) << id;
    }
}

std::vector<COLORREF> DrawIcon(CIconManager& icons, int index, IconSize size)
{
    const int side = CIconManager::GetCellSize(size);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap({side, side});
    CMemoryDC dc(bitmap);
    icons.Draw(dc, 0, 0, index, size);

    std::vector<COLORREF> pixels;
    for (int i = 0; i < side * side; ++i)
        pixels.push_back(dc.GetPixel({i % side, i / side}));
    return pixels;
}

TEST(IconManager, HasFiftySixDifferentIconsInEachStrip)
{
    for (const int colors256 : {1, 0}) {
        CProfile().WriteInt("Vantrell", "colors256", colors256);
        CIconManager icons("vt_icons");
        EXPECT_EQ(dynamic_cast<const CPaletteBitmap*>(icons.GetStrip(IconSize::Small)) != nullptr, colors256 == 1);
        ASSERT_EQ(icons.GetCount(), 56);
        EXPECT_EQ(icons.GetCellRect(17, IconSize::Large), (CRect{32, 32, 64, 64}));

        for (const IconSize size : {IconSize::Small, IconSize::Large}) {
            std::set<std::vector<COLORREF>> pictures;
            for (int index = 0; index < icons.GetCount(); ++index)
                pictures.insert(DrawIcon(icons, index, size));
            EXPECT_EQ(pictures.size(), 56u);
        }
        EXPECT_EQ(GetModuleHandle("vt_icons"), HMODULE::None);
    }
}

TEST(IconManager, TriesAMissingLibraryAtEachDraw)
{
    CIconManager icons("no_icons");
    const CExpectAssertions assertions(2);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(DrawIcon(icons, 0, IconSize::Small), std::vector<COLORREF>(22 * 22, kBlack));
    EXPECT_EQ(icons.GetCount(), 0);
}

} // namespace
