/*
 * Checks the text helpers: code page conversion and case, formatting, string tables and weak
 * references. Each test stands alone and compares results with literal bytes or strings.
 */
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/core/weak_ref.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteSurvivesUnicode)
{
    std::string all;
    // Starts at 1, so the zero byte is not covered.
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
    EXPECT_EQ(AnsiToUtf8("\xE9\x80\x93\x9F"), "é€“Ÿ");
}

TEST(CodePage, WhatItLacksBecomesOneQuestionMark)
{
    // The lone \xC3 starts a sequence that never ends and still gives one mark; so does the emoji,
    // which is two units in UTF-16 below.
    EXPECT_EQ(Utf8ToAnsi("a\u0416b\U0001F600c\xC3"), "a?b?c?");
    EXPECT_EQ(Utf16ToAnsi(u"a\u0080b\U0001F600c"), "a?b?c");
}

TEST(CodePage, CaseCoversAccentedLettersAndLeavesSigns)
{
    EXPECT_EQ(AnsiLower("AZ\xC0\xDE\x8A\x8C\x8E\x9F \xD7\xDF["), "az\xE0\xFE\x9A\x9C\x9E\xFF \xD7\xDF[");
    EXPECT_EQ(AnsiUpper("az\xE0\xFE\x9A\x9C\x9E\xFF \xF7\xDF{"), "AZ\xC0\xDE\x8A\x8C\x8E\x9F \xF7\xDF{");
}

TEST(Format, FollowsPrintfAndSurvivesAMismatch)
{
    // The argument is read at its own width: -1 in 16 bits is 65535, not 4294967295.
    EXPECT_EQ(Format("%s has %ld%% of %u", std::string("Ann"), -5, int16_t{-1}), "Ann has -5% of 65535");
    EXPECT_EQ(Format("%02d|%04X|%-3s|%3c|%.2s|%03d|%.3d", 7, 0xAB, "a", 'b', "xyz", -4, 5),
              "07|00AB|a  |  b|xy|-04|005");
    EXPECT_EQ(Format("%s", "100%s"), "100%s");
    // A number under %s is still printed, while text under %d and a missing argument give nothing.
    EXPECT_EQ(Format("%s %d %s", 1, "two"), "1 two ");
}

TEST(StringTable, HoldsStringsWhileItLivesAndReportsAnIdDefinedTwice)
{
    constexpr int kId = 900001;
    {
        const CStringTable table{{kId, "%d left"}};
        EXPECT_EQ(FormatString(kId, 3), "3 left");
        const CStringTable again{{kId, "other"}};
        EXPECT_EQ(GetDuplicateStringIds(), std::vector{kId});
    }
    EXPECT_EQ(LoadString(kId), "");
}

TEST(WeakRef, GoesNullWithItsTargetAndDoesNotFollowACopy)
{
    struct Thing : CWeakTarget {};
    auto thing = std::make_unique<Thing>();
    const WeakRef<Thing> ref = thing.get();
    // The copy must not take over the references to thing, so copyRef outlasts the reset and ref
    // does not.
    Thing copy = *thing;
    const WeakRef<Thing> copyRef = &copy;
    EXPECT_EQ(ref.Get(), thing.get());
    thing.reset();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(copyRef);
}
