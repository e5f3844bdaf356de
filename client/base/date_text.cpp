/*
 * Turns times in seconds into text, following the user's date and time settings. The settings and
 * the time zone correction live in one object behind GetSettings, which LoadDateSettings and
 * ApplyTimeZone change and the formatting functions read. A time first passes through ToShownTime,
 * which applies the correction and splits it into local fields; FormatDate and FormatTimeOfDay
 * then build the text from those fields. LoadDateSettings leaves the correction alone, so the two
 * setup calls may come in either order.
 */
#include "client/base/date_text.h"

#include "platform/core/clock.h"
#include "platform/core/string_table.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

constexpr int kTodayText = 5007;
constexpr int kYesterdayText = 5008;

const CStringTable kStrings{
    {kTodayText, "Today "},
    {kYesterdayText, "Yesterday "},
};

constexpr char kIntlSection[] = "Intl";
// Indexed by LocalTime::weekday, so that must count from 0 for Sunday. The blank is part of each
// name because callers append the date directly.
constexpr const char* kWeekdays[] = {"Sun ", "Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat "};
constexpr int kDaysPerWeek = 7;
constexpr int kHoursPerHalfDay = 12;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMinutesPerHour = 60;
// About 388 days after the start of 1970. A clock that reads less makes FormatRelativeTime give an
// error text instead of a day.
constexpr int64_t kEarliestPlausibleTime = 0x02000000;

enum class DateField { Month, Day, Year };

/// One number of the short date, with the literal text before it.
struct DateElement {
    std::string prefix;
    DateField field;
    int digits = 1;
};

// The initial values serve until LoadDateSettings runs: with them 7 March 1999 is shown as 3/7/99.
struct DateSettings {
    std::string morning = "AM";
    std::string afternoon = "PM";
    std::string timeSeparator = ":";
    int hourDigits = 1;
    bool is24Hour = false;
    bool hasFourDigitYear = false;
    std::vector<DateElement> date{{"", DateField::Month}, {"/", DateField::Day}, {"/", DateField::Year}};
    /// The literal text after the last number.
    std::string dateSuffix;
    int64_t displayOffset = 0;
};

DateSettings& GetSettings()
{
    static DateSettings settings;
    return settings;
}

// Splits a picture into numbers, each with the literal text before it. "d.m.yyyy" gives a day with
// no prefix, a month with "." and a year with ".", and sets hasFourDigitYear because the run of y
// is longer than two.
void ParseDatePicture(std::string_view picture, DateSettings& settings)
{
    settings.date.clear();
    settings.hasFourDigitYear = false;
    std::string literal;
    for (size_t start; (start = picture.find_first_of("mMdDyY")) != picture.npos;) {
        literal += picture.substr(0, start);
        picture.remove_prefix(start);

        const char letter = picture.front();
        const bool isMonth = letter == 'm' || letter == 'M';
        // A month may mix m and M in one run. A run that reaches the end of the picture gives
        // npos, which min turns into the remaining length.
        const size_t run = std::min(picture.find_first_not_of(isMonth ? "mM" : picture.substr(0, 1)), picture.size());
        picture.remove_prefix(run);

        const int digits = run > 1 ? 2 : 1;
        if (isMonth) {
            settings.date.push_back({std::exchange(literal, {}), DateField::Month, digits});
        } else if (letter == 'd') {
            settings.date.push_back({std::exchange(literal, {}), DateField::Day, digits});
        } else if (letter == 'y') {
            settings.date.push_back({std::exchange(literal, {}), DateField::Year, digits});
            settings.hasFourDigitYear = run > 2;
        }
    }
    // For "yyyy. m. d." the last "." follows no further number and ends up here.
    settings.dateSuffix = literal + std::string(picture);
}

LocalTime ToShownTime(int64_t time)
{
    return ToLocalTime(time - GetSettings().displayOffset);
}

// Counts calendar days, not spans of 24 hours, so 23:59 and 00:01 the next morning are one day
// apart.
int GetDayNumber(const LocalTime& local)
{
    const std::chrono::sys_days day = std::chrono::year(local.year) / local.month / local.day;
    return static_cast<int>(day.time_since_epoch().count());
}

std::string Pad(int value, int digits)
{
    return Format(digits > 1 ? "%02d" : "%d", value);
}

int GetFieldValue(const LocalTime& local, DateField field)
{
    if (field == DateField::Year)
        return GetSettings().hasFourDigitYear ? local.year : local.year % 100;
    return field == DateField::Day ? local.day : local.month;
}

std::string FormatDate(const LocalTime& local, bool withYear)
{
    std::vector<DateElement> elements = GetSettings().date;
    if (!withYear && elements.size() > 1) {
        // Without its year, "yyyy-mm-dd" becomes "mm-dd": the month's "-" has to go too, or the
        // text would begin with it. The size test above ensures that an element is left to take
        // the front place. A year in the middle stays.
        if (elements.front().field == DateField::Year) {
            elements.erase(elements.begin());
            elements.front().prefix.clear();
        } else if (elements.back().field == DateField::Year) {
            elements.pop_back();
        }
    }

    std::string text;
    for (const DateElement& element : elements)
        text += element.prefix + Pad(GetFieldValue(local, element.field), element.digits);
    return text + GetSettings().dateSuffix;
}

std::string FormatTimeOfDay(const LocalTime& local, bool withSeconds)
{
    const DateSettings& settings = GetSettings();
    // Maps 0 to 12, 12 to 12 and 13 to 1. The morning or afternoon text below goes by the
    // unconverted hour, which still tells midnight from noon.
    const int hour = settings.is24Hour ? local.hour : (local.hour + kHoursPerHalfDay - 1) % kHoursPerHalfDay + 1;
    std::string text = Pad(hour, settings.hourDigits) + settings.timeSeparator + Pad(local.minute, 2);
    if (withSeconds)
        text += settings.timeSeparator + Pad(local.second, 2);
    return text + ' ' + (local.hour < kHoursPerHalfDay ? settings.morning : settings.afternoon);
}

std::string FormatRelativeDay(const LocalTime& then, const LocalTime& now, bool dateAfterWeekday)
{
    const int daysAgo = GetDayNumber(now) - GetDayNumber(then);
    if (daysAgo == 0)
        return LoadString(kTodayText);
    if (daysAgo == 1)
        return LoadString(kYesterdayText);
    // Stops at six days, since seven days ago has the same weekday name as today. A time in the
    // future has a negative count and falls through to the date.
    if (daysAgo > 0 && daysAgo < kDaysPerWeek)
        return kWeekdays[then.weekday] + (dateAfterWeekday ? FormatDate(then, false) + ' ' : "");
    return FormatDate(then, then.year != now.year) + ' ';
}

} // namespace

void LoadDateSettings()
{
    const CProfile profile(kSystemProfile);
    DateSettings& settings = GetSettings();
    settings.hourDigits = profile.GetInt(kIntlSection, "iTLZero", 0) != 0 ? 2 : 1;
    settings.is24Hour = profile.GetInt(kIntlSection, "iTime", 0) != 0;
    settings.timeSeparator = profile.GetString(kIntlSection, "sTime", ":").substr(0, 1);
    settings.morning = profile.GetString(kIntlSection, "s1159", "AM");
    settings.afternoon = profile.GetString(kIntlSection, "s2359", "PM");
    ParseDatePicture(profile.GetString(kIntlSection, "sShortDate", "mm/dd/yy"), settings);
}

std::string FormatDatePart(int64_t time, DatePart part)
{
    switch (part) {
    case DatePart::Date:
    case DatePart::ShortDate:
    case DatePart::DateWithoutYear:
        return FormatDate(ToShownTime(time), part != DatePart::DateWithoutYear);
    case DatePart::Time:
    case DatePart::TimeWithSeconds:
        return FormatTimeOfDay(ToShownTime(time), part == DatePart::TimeWithSeconds);
    case DatePart::None:
        break;
    }
    return {};
}

std::string FormatTimeParts(int64_t time, DatePart first, DatePart second, char separator)
{
    // When first is None the result is empty, even if second is not.
    if (first == DatePart::None || second == DatePart::None)
        return FormatDatePart(time, first);
    return FormatDatePart(time, first) + separator + FormatDatePart(time, second);
}

std::string FormatFullTime(int64_t time)
{
    return kWeekdays[ToShownTime(time).weekday] + FormatTimeParts(time, DatePart::Date, DatePart::TimeWithSeconds, ' ');
}

std::string FormatRelativeTime(int64_t time, Flags<RelativeTimeFlag> flags)
{
    const int64_t now = GetClockTime();
    if (now < kEarliestPlausibleTime)
        return "[Time error]";

    const LocalTime then = ToShownTime(time);
    const std::string day = FormatRelativeDay(then, ToShownTime(now), flags.Has(RelativeTimeFlag::DateAfterWeekday));
    return flags.Has(RelativeTimeFlag::WithTime) ? day + FormatTimeOfDay(then, false) : day;
}

void ApplyTimeZone(int64_t serverTime)
{
    if (!GetEnvironmentVariable("TZ").empty())
        return;

    const int64_t minutes = (GetClockTime() - serverTime) / kSecondsPerMinute;
    // Adds or subtracts half an hour before the division, which cuts toward zero, and so rounds to
    // the nearest hour: 184 minutes become 214 / 60 = 3, and -184 become -3. The few minutes by
    // which two clocks disagree thus drop out. The offset is replaced, not added to, so a repeated
    // call does not accumulate.
    const int64_t hours = (minutes + (minutes > 0 ? 1 : -1) * kMinutesPerHour / 2) / kMinutesPerHour;
    GetSettings().displayOffset = hours * kMinutesPerHour * kSecondsPerMinute;
}
