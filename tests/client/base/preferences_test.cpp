#include "client/base/preferences.h"
#include "platform/system/profile.h"

#include <gtest/gtest.h>

namespace {

TEST(Preferences, FontValuesFallBackPartByPart)
{
    const struct {
        const char* value;
        const char* face;
        int height;
    } cases[] = {
        {"Arial,12", "Arial", -16},
        {"Arial,24", "Arial", -21},
        {"Arial,2", "Arial", -8},
        {"Arial", "MS Sans Serif", -13},
        {"Arial,", "Arial", -13},
        {",9", "MS Sans Serif", -12},
        {"A face whose name is far too long to keep,10", "A face whose name is far too lo", -13},
    };
    for (const auto& [value, face, height] : cases) {
        CProfile().WriteString("Preferences", "MessageFont", value);
        EXPECT_EQ(LoadPreferences().messageFont, (LOGFONT{face, height})) << value;
    }
}

TEST(Preferences, AColorNeedsThreeNumbers)
{
    const struct {
        const char* value;
        COLORREF color;
    } cases[] = {{"1,2,3", 0x030201}, {"1, 2, 3,4", 0x030201}, {"255,0", 0x80FFFF}, {"1,x,3", 0x80FFFF}};
    for (const auto& [value, color] : cases) {
        CProfile().WriteString("Preferences", "MarkColor", value);
        EXPECT_EQ(LoadPreferences().markColor, color) << value;
    }
}

TEST(Preferences, EverySizeSurvivesSaving)
{
    PrefSettings settings;
    settings.nameColor = RGB(200, 0, 7);
    settings.showToolTips = false;
    for (int points = 6; points <= 16; ++points) {
        settings.messageFont = {"Courier", PointsToFontHeight(points)};
        SavePreferences(settings);
        EXPECT_EQ(CProfile().GetString("Preferences", "MessageFont"), "Courier," + std::to_string(points));
        EXPECT_EQ(LoadPreferences(), settings);
    }
    EXPECT_EQ(CProfile().GetString("Preferences", "NameColor"), "200,0,7");
    EXPECT_FALSE(CProfile().Find("Preferences", "DefaultFont"));
}

TEST(ItemFonts, CenterTheIconAndTheTextOnEachOther)
{
    CItemFonts fonts;
    fonts.CreateRowFonts({"Arial", -8});
    ASSERT_EQ(fonts.GetFontHeight(), 10);
    EXPECT_EQ(fonts.GetRowStep(), 18);
    EXPECT_EQ(fonts.GetTextOffset(), 2);
    EXPECT_EQ(fonts.GetIconOffset(), 0);
    EXPECT_EQ(fonts.GetAttachmentLineHeight(), 20);

    fonts.CreateRowFonts({"Arial", -17});
    ASSERT_EQ(fonts.GetFontHeight(), 20);
    EXPECT_EQ(fonts.GetRowStep(), 24);
    EXPECT_EQ(fonts.GetTextOffset(), 0);
    EXPECT_EQ(fonts.GetIconOffset(), 3);
    EXPECT_EQ(fonts.GetAttachmentLineHeight(), 26);
}

} // namespace
