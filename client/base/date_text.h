#pragma once

#include "platform/core/flags.h"

#include <cstdint>
#include <string>

// Dates and times as the user's international settings write them. Times are seconds since 1970.

enum class DatePart {
    None = 0,
    Date = 1,
    ShortDate = 2, ///< The same as Date.
    Time = 3,
    TimeWithSeconds = 4,
    DateWithoutYear = 5,
};

enum class RelativeTimeFlag : uint8_t {
    WithTime = 0x01,
    DateAfterWeekday = 0x02,
};

/// Takes over the `[Intl]` settings. Later changes to them are not followed.
void LoadDateSettings();

std::string FormatDatePart(int64_t time, DatePart part);

/// The first part and, unless it is None, the separator and the second.
std::string FormatTimeParts(int64_t time, DatePart first, DatePart second, char separator);

/// The weekday, the date and the time to the second.
std::string FormatFullTime(int64_t time);

/// "Today ", "Yesterday ", a weekday within the week, or else a date; each ends in a blank.
std::string FormatRelativeTime(int64_t time, Flags<RelativeTimeFlag> flags);

/// Unless the user has set TZ, times are from now on shown less the whole hours by which this machine's clock is
/// ahead of the server's.
void ApplyTimeZone(int64_t serverTime);
