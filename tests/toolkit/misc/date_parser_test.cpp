#include "toolkit/misc/date_parser.h"

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/system/profile.h"

#include <gtest/gtest.h>

namespace {

class DateParser : public testing::Test {
protected:
    static constexpr int64_t kFriday15March1996At102030 = 826885230;

    DateParser()
    {
        m_clock.SetTime(kFriday15March1996At102030);
        UseLocale("M/d/yy", "/");
    }

    static void UseLocale(const char* picture, const char* separator)
    {
        CProfile(kSystemProfile).WriteString("intl", "sShortDate", picture);
        CProfile(kSystemProfile).WriteString("intl", "sDate", separator);
    }

    static std::string Outcome(std::string_view text)
    {
        const CDateParser parser(text);
        const LocalTime t = ToLocalTime(parser.GetTime());
        return parser.HasError()
                   ? parser.GetMessage()
                   : Format("%d-%02d-%02d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    }

    CTestClock m_clock;
};

struct Case {
    const char* text;
    const char* outcome;
};

} // namespace

TEST_F(DateParser, WordsCountBackFromNow)
{
    const Case cases[] = {
        {"Today", "1996-03-15 0:00:00"},
        {" yesterday", "1996-03-14 10:20:30"},
        {"last friday", "1996-03-08 10:20:30"},
        {"Monday", "1996-03-11 10:20:30"},
        {"saturday", "1996-03-09 10:20:30"},
        {"3 days ago", "1996-03-12 10:20:30"},
        {"3 weeks", "1996-02-23 10:20:30"},
        {"1 month ago", "1996-02-14 10:20:30"},
        {"1 year ago", "1995-03-16 10:20:30"},
        {"last 3 days", "#1 Could not interpret LAST as a date"},
        {"next friday", "#1 Could not interpret NEXT as a date"},
        {"3 fortnights", "#2 Could not interpret FORTNIGHTS as a date"},
        {"", "#2 Could not interpret   as a date"},
        {"27 years", "27 years is not a valid date"},
        {"99999999999 days", "99999999999 days is not a valid date"},
    };
    for (const auto& [text, outcome] : cases)
        EXPECT_EQ(Outcome(text), outcome) << text;
}

TEST_F(DateParser, NumbersNameADayFrom1970To2037)
{
    const Case cases[] = {
        {"2/29/96", "1996-02-29 0:00:00"},    {" 1//2/95 ", "1995-01-02 0:00:00"},
        {"1/2", "1996-01-02 0:00:00"},        {"12/24", "1995-12-24 0:00:00"},
        {"1/2/80/4", "1996-01-02 0:00:00"},   {"1/2/1995", "1995-01-02 0:00:00"},
        {"2/29/00", "2000-02-29 0:00:00"},    {"12/31/37", "2037-12-31 0:00:00"},
        {"12/31/2037", "2037-12-31 0:00:00"}, {"1/2/105", "2005-01-02 0:00:00"},
        {"1/1/70", "1970-01-01 0:00:00"},     {"1/ 2/95", "Invalid date, unexpected space"},
    };
    for (const auto& [text, outcome] : cases)
        EXPECT_EQ(Outcome(text), outcome) << text;

    for (const std::string text : {"2/29/95", "13/1/95", "4/31/95", "1/", "1/2/38", "12/31/69", "1/2/1969", "1/2/2038",
                                   "1/2/9x", "1/2/x", "6/1/138", "1/2/99999999999"})
        EXPECT_EQ(Outcome(text), text + " is not a valid date");
}

TEST_F(DateParser, TheLocaleGivesOrderAndSeparatorOfEitherEndOfARange)
{
    const struct {
        const char* picture;
        const char* separator;
        const char* text;
        int rangeStart;
    } cases[] = {
        {"M/d/yy", "/", "1/2/95-1/5/95", 7},
        {"dd.MM.yy", ".", "2.1.95", -1},
        {"yyyy-MM-dd", "-", "1995-01-02", -1},
        {"dd-MM-yy", "-", "2-1-95-5-1-95", 7},
    };
    for (const auto& [picture, separator, text, rangeStart] : cases) {
        UseLocale(picture, separator);
        EXPECT_EQ(Outcome(text), "1995-01-02 0:00:00") << text;
        EXPECT_EQ(CDateParser(text).GetRangeStart(), rangeStart) << text;
    }
}

TEST_F(DateParser, TheFirstDateOfARangeEndsAtTheMarkWithOrWithoutBlanks)
{
    const struct {
        const char* text;
        const char* outcome;
        int rangeStart;
    } cases[] = {
        {"monday-friday", "1996-03-11 10:20:30", 7},  {"last friday - today", "1996-03-08 10:20:30", 13},
        {"3 weeks-1/5/96", "1996-02-23 10:20:30", 8}, {"1/2/95 - 1/5/95", "1995-01-02 0:00:00", 8},
        {"1/2 -today", "1996-01-02 0:00:00", 5},      {"1/2/95 x - 1/5/95", "Invalid date, unexpected space", 10},
    };
    for (const auto& [text, outcome, rangeStart] : cases) {
        EXPECT_EQ(Outcome(text), outcome) << text;
        EXPECT_EQ(CDateParser(text).GetRangeStart(), rangeStart) << text;
    }
}

TEST_F(DateParser, AFailureKeepsTheTimeAndTheNextParseClearsIt)
{
    CDateParser parser;
    EXPECT_EQ(parser.GetTime(), kFriday15March1996At102030);
    EXPECT_EQ(parser.FromTime(5).Parse("13/1/95").GetTime(), 5);
    EXPECT_FALSE(parser.Parse("today").HasError());
}
