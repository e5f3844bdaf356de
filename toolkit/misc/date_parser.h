#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Reads a date as a user types it: "today", "last friday", "3 weeks ago", or numbers in the locale's order. Of a range
/// such as "1/2/95-1/5/95" it reads the first date and notes where the second begins.
class CDateParser {
public:
    /// Holds the current time.
    CDateParser();
    explicit CDateParser(std::string_view text);

    /// A failure leaves the time as it was.
    CDateParser& Parse(std::string_view text);
    CDateParser& FromTime(int64_t time);

    bool HasError() const { return !m_message.empty(); }
    /// What to tell the user about the failure.
    const std::string& GetMessage() const { return m_message; }
    int64_t GetTime() const { return m_time; }
    /// The index at which the second date begins, or -1.
    int GetRangeStart() const { return m_rangeStart; }

private:
    enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

    void ParseWords(std::string_view text);
    void ParseCount(std::string_view text, std::string_view count, std::string_view unit);
    void ParseKeyword(const std::vector<std::string>& words);
    void ParseNumeric(std::string_view text);
    std::vector<std::string_view> SplitNumbers(std::string_view text);

    int m_rangeStart = -1;
    std::string m_message;
    int64_t m_time;
    Order m_order = Order::MonthDayYear;
    char m_separator = '/';
};
