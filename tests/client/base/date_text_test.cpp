/*
 * Checks how times turn into text under different regional settings, clocks and time zones. The
 * fixture writes the settings to the "Intl" section and reloads them, so each test starts from the
 * same American formats and changes only what it needs. A test clock stands in for the current
 * time, and TZ decides whether a server's time may shift the local one.
 */
#include "client/base/date_text.h"

#include "platform/core/clock.h"
#include "platform/system/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int64_t At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return FromLocalTime({year, month, day, hour, minute, second});
}

class DateText : public testing::Test {
protected:
    DateText()
    {
        Set({{"sShortDate", "M/d/yy"}, {"sTime", ":"}, {"iTime", "0"}, {"iTLZero", "0"}});
        Set({{"s1159", "AM"}, {"s2359", "PM"}});
    }

    // With TZ unset, a server time equal to the clock's gives an offset of zero, which undoes any
    // shift that a test has left. The member clock still exists while this body runs.
    ~DateText() override
    {
        unsetenv("TZ");
        ApplyTimeZone(GetClockTime());
        setenv("TZ", "UTC", true);
    }

    static void Set(std::initializer_list<std::pair<const char*, const char*>> settings)
    {
        for (const auto& [key, value] : settings)
            CProfile(kSystemProfile).WriteString("Intl", key, value);
        LoadDateSettings();
    }

    CTestClock clock;
};

} // namespace

TEST_F(DateText, ShortDateFollowsItsPicture)
{
    // A lower-case m is no month and is copied as it stands. Leaving out the year also takes the
    // separator beside it, but a year in the middle stays.
    const struct {
        const char* picture;
        const char* date;
        const char* withoutYear;
    } cases[] = {
        {"dd.MM.yyyy", "05.03.2005", "05.03"}, {"yy/MM/dd", "05/03/05", "03/05"},
        {"M/d/yy", "3/5/05", "3/5"},           {"d-yyyy-m", "5-2005-3", "5-2005-3"},
        {"d%sM%nyy", "5%s3%n05", "5%s3"},      {"yyyy. MM. dd.", "2005. 03. 05.", "03. 05."},
        {"(d/M/yy)", "(5/3/05)", "(5/3)"},
    };
    for (const auto& [picture, date, withoutYear] : cases) {
        Set({{"sShortDate", picture}});
        EXPECT_EQ(FormatDatePart(At(2005, 3, 5), DatePart::Date), date);
        EXPECT_EQ(FormatDatePart(At(2005, 3, 5), DatePart::DateWithoutYear), withoutYear);
    }
}

TEST_F(DateText, TimeHasItsSuffixOnEitherClock)
{
    const int64_t time = At(1995, 3, 5, 13, 5, 9);
    EXPECT_EQ(FormatDatePart(time, DatePart::TimeWithSeconds), "1:05:09 PM");
    EXPECT_EQ(FormatDatePart(At(1995, 3, 5, 0, 30), DatePart::Time), "12:30 AM");
    EXPECT_EQ(FormatTimeParts(time, DatePart::Date, DatePart::Time, ' '), "3/5/95 1:05 PM");
    // Without a date part the result is empty, even though a time is asked for.
    EXPECT_EQ(FormatTimeParts(time, DatePart::None, DatePart::Time, ' '), "");

    Set({{"iTime", "1"}, {"iTLZero", "1"}, {"sTime", "%"}});
    EXPECT_EQ(FormatDatePart(time, DatePart::Time), "13%05 PM");
    EXPECT_EQ(FormatDatePart(At(1995, 3, 5, 7), DatePart::Time), "07%00 AM");
}

TEST_F(DateText, RecentDaysAreNamed)
{
    using enum RelativeTimeFlag;
    const struct {
        int64_t time;
        Flags<RelativeTimeFlag> flags;
        const char* text;
    } cases[] = {
        {At(1995, 1, 9, 0, 0), {}, "Today "}, {At(1995, 1, 8, 23, 59), WithTime, "Yesterday 11:59 PM"},
        {At(1995, 1, 6), {}, "Fri "},         {At(1995, 1, 3), DateAfterWeekday, "Tue 1/3 "},
        {At(1995, 1, 2), {}, "1/2 "},         {At(1994, 12, 31), {}, "12/31/94 "},
        {At(1995, 1, 10), {}, "1/10 "},
    };
    // One minute past midnight, so 23:59 is two minutes ago and yet yesterday. Weekdays reach back
    // six days, to the 3rd; the 2nd gets its date, and a day of another year its year too.
    clock.SetTime(At(1995, 1, 9, 0, 1));
    for (const auto& [time, flags, text] : cases)
        EXPECT_EQ(FormatRelativeTime(time, flags), text);

    clock.SetTime(0x01FFFFFF);
    EXPECT_EQ(FormatRelativeTime(0, WithTime), "[Time error]");
}

TEST_F(DateText, DaysBeginAtMidnightInSummerToo)
{
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", true);
    // By winter time both moments would fall on the 9th, at 23:30 and 22:30, and the text would
    // say today.
    clock.SetTime(At(1995, 7, 10, 0, 30));
    EXPECT_EQ(FormatRelativeTime(At(1995, 7, 9, 23, 30), {}), "Yesterday ");
}

TEST_F(DateText, ServerClockSetsOneOffsetUnlessTheZoneIsGiven)
{
    clock.SetTime(At(1995, 3, 5));
    const int64_t now = GetClockTime();
    // TZ is still set here, so the server's time changes nothing.
    ApplyTimeZone(now - 3 * 3600);
    EXPECT_EQ(FormatDatePart(now, DatePart::Time), "12:00 PM");

    unsetenv("TZ");
    const int64_t noon = At(1995, 3, 5);
    // The difference is rounded to whole hours: 150 minutes behind becomes three hours, 89 ahead
    // becomes one. The second login shows that offsets replace each other and do not add up.
    for (int login = 0; login < 2; ++login) {
        ApplyTimeZone(now - 150 * 60);
        EXPECT_EQ(FormatDatePart(noon, DatePart::Time), "9:00 AM");
    }
    ApplyTimeZone(now + 89 * 60);
    EXPECT_EQ(FormatDatePart(noon, DatePart::Time), "1:00 PM");
}
