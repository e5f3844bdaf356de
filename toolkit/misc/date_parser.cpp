#include "toolkit/misc/date_parser.h"

#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/system/profile.h"
#include "toolkit/misc/config.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr char kUnknownKeyword[] = "#1 Could not interpret %s as a date";
constexpr char kUnknownUnit[] = "#2 Could not interpret %s as a date";
constexpr char kUnexpectedSpace[] = "Invalid date, unexpected space";
constexpr char kInvalidDate[] = "%s is not a valid date";

constexpr char kRangeMark = '-';
constexpr size_t kDateFields = 3;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int kDaysPerWeek = 7;

/// The years of which a 31-bit time holds every day.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2037;

constexpr struct {
    std::string_view singular;
    std::string_view plural;
    int days;
} kUnits[] = {{"DAY", "DAYS", 1}, {"WEEK", "WEEKS", 7}, {"MONTH", "MONTHS", 30}, {"YEAR", "YEARS", 365}};

constexpr std::string_view kWeekdays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr int kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsDigits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> ToNumber(std::string_view text)
{
    int number = 0;
    if (!IsDigits(text) || std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

bool IsRepresentable(int64_t time)
{
    return time >= 0 && time <= INT32_MAX;
}

int64_t MidnightOf(int year, int month, int day)
{
    return FromLocalTime({.year = year, .month = month, .day = day});
}

/// The year itself, a year of this century, or the years since 1900.
std::optional<int> ToYear(std::string_view text)
{
    const std::optional<int> number = ToNumber(text);
    if (!number || *number > kLastYear)
        return std::nullopt;
    if (*number >= kFirstYear)
        return number;
    return *number + (*number <= kLastYear % 100 ? 2000 : 1900);
}

/// A date without a year is meant to lie in the past.
int LatestYearWith(int month)
{
    const LocalTime now = ToLocalTime(GetClockTime());
    return month > now.month ? now.year - 1 : now.year;
}

std::optional<int64_t> ToTime(std::optional<int> year, int month, int day)
{
    if (!year || month < 1 || month > std::ssize(kMonthLengths))
        return std::nullopt;
    const bool leapDay = month == 2 && *year % 4 == 0;
    if (day < 1 || day > kMonthLengths[month - 1] + leapDay)
        return std::nullopt;
    const int64_t time = MidnightOf(*year, month, day);
    return IsRepresentable(time) ? std::optional(time) : std::nullopt;
}

} // namespace

CDateParser::CDateParser() : m_time(GetClockTime())
{
    const CConfig settings(kSystemProfile);
    if (const std::string separator = settings.GetString("intl", "sDate"); !separator.empty())
        m_separator = separator.front();

    const std::string picture = AnsiUpper(settings.GetString("intl", "sShortDate", "MDY"));
    if (!picture.starts_with('M'))
        m_order = picture.starts_with('D') ? Order::DayMonthYear : Order::YearMonthDay;
}

CDateParser::CDateParser(std::string_view text) : CDateParser()
{
    Parse(text);
}

CDateParser& CDateParser::FromTime(int64_t time)
{
    m_time = time;
    return *this;
}

CDateParser& CDateParser::Parse(std::string_view text)
{
    m_message.clear();
    const size_t mark = m_separator == kRangeMark ? std::string_view::npos : text.find(kRangeMark);
    m_rangeStart = mark == std::string_view::npos ? -1 : static_cast<int>(mark) + 1;

    // Of a range such as "monday-friday" or "3 weeks - today" only the first date is read here.
    const std::string_view first = text.substr(0, mark);
    if (first.find(m_separator) != std::string_view::npos)
        ParseNumeric(text);
    else
        ParseWords(first);
    return *this;
}

void CDateParser::ParseWords(std::string_view text)
{
    std::vector<std::string> words = Split(AnsiUpper(text), ' ');
    std::erase(words, "");
    if (words.empty())
        words.emplace_back();

    if (IsDigits(words[0]))
        ParseCount(text, words[0], words.size() > 1 ? words[1] : " ");
    else
        ParseKeyword(words);
}

void CDateParser::ParseCount(std::string_view text, std::string_view count, std::string_view unit)
{
    const auto found = std::ranges::find_if(kUnits, [&](auto& u) { return unit == u.singular || unit == u.plural; });
    if (found == std::end(kUnits)) {
        m_message = Format(kUnknownUnit, unit);
        return;
    }

    const int64_t time = GetClockTime() - ToNumber(count).value_or(INT32_MAX) * kSecondsPerDay * found->days;
    if (IsRepresentable(time))
        m_time = time;
    else
        m_message = Format(kInvalidDate, text);
}

void CDateParser::ParseKeyword(const std::vector<std::string>& words)
{
    std::string_view keyword = words[0];
    if (words.size() == 2)
        keyword = words[0] == "LAST" ? std::string_view(words[1]) : std::string_view();

    const int64_t now = GetClockTime();
    const LocalTime today = ToLocalTime(now);
    const auto weekday = std::ranges::find(kWeekdays, keyword);
    if (keyword == "TODAY") {
        m_time = MidnightOf(today.year, today.month, today.day);
    } else if (keyword == "YESTERDAY") {
        m_time = now - kSecondsPerDay;
    } else if (weekday != std::end(kWeekdays)) {
        const int64_t daysBack = today.weekday - (weekday - std::begin(kWeekdays));
        m_time = now - (daysBack > 0 ? daysBack : daysBack + kDaysPerWeek) * kSecondsPerDay;
    } else {
        m_message = Format(kUnknownKeyword, words[0]);
    }
}

/// Gives up to three numbers of the first date, and an empty fourth when more follow.
std::vector<std::string_view> CDateParser::SplitNumbers(std::string_view text)
{
    const std::string separator(1, m_separator);
    const std::string terminators = separator + kRangeMark + ' ';

    std::vector<std::string_view> numbers;
    std::string_view rest = TrimLeft(TrimRight(text, " "), " ");
    while (!rest.empty() && !rest.starts_with(kRangeMark)) {
        if (rest.starts_with(' ')) {
            // Blanks may set off the mark of a range, as in "1/2/95 - 1/5/95", but nothing else.
            const std::string_view unblanked = TrimLeft(rest, " ");
            if (unblanked.starts_with(kRangeMark)) {
                m_rangeStart = static_cast<int>(unblanked.data() - text.data()) + 1;
                break;
            }
            m_message = kUnexpectedSpace;
            break;
        }
        if (numbers.size() == kDateFields) {
            numbers.emplace_back();
            break;
        }
        numbers.push_back(rest.substr(0, rest.find_first_of(terminators)));
        rest.remove_prefix(numbers.back().size());
        if (numbers.size() == kDateFields && rest.starts_with(kRangeMark))
            m_rangeStart = static_cast<int>(rest.data() - text.data()) + 1;
        else
            rest = TrimLeft(rest, separator);
    }
    return numbers;
}

void CDateParser::ParseNumeric(std::string_view text)
{
    std::vector<std::string_view> numbers = SplitNumbers(text);
    if (HasError())
        return;

    const bool yearFirst = m_order == Order::YearMonthDay;
    const bool hasYear = numbers.size() == kDateFields;
    numbers.resize(kDateFields);
    const int month = ParseInt(numbers[m_order == Order::MonthDayYear ? 0 : 1]);
    const int day = ParseInt(numbers[yearFirst ? 2 : m_order == Order::DayMonthYear ? 0 : 1]);
    const std::optional<int> year = hasYear ? ToYear(numbers[yearFirst ? 0 : 2]) : LatestYearWith(month);

    if (const std::optional<int64_t> time = ToTime(year, month, day))
        m_time = *time;
    else
        m_message = Format(kInvalidDate, text);
}
