/*
 * Supplies ticks and the time of day, from the system clocks or, while a CTestClock lives, from
 * one frozen state. That state is global, so the lives of two test clocks must not overlap.
 */
#include "platform/core/clock.h"

#include <ctime>

namespace {

constexpr int kFirstYear = 1900;

struct FrozenClock {
    bool active = false;
    int64_t ticks = 0;
    // The time of day is this plus the ticks, so advancing the ticks moves both.
    int64_t timeAtTickZero = 0; // in milliseconds
    int64_t idleStep = 0;
};

constinit FrozenClock g_frozen;

// What test clocks have skipped, so that ticks do not go back when one ends.
constinit int64_t g_skippedTicks = 0;

int64_t ReadMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

int64_t GetTickCount()
{
    return g_frozen.active ? g_frozen.ticks : ReadMilliseconds(CLOCK_MONOTONIC) + g_skippedTicks;
}

int64_t GetClockTime()
{
    return (g_frozen.active ? g_frozen.timeAtTickZero + g_frozen.ticks : ReadMilliseconds(CLOCK_REALTIME)) / 1000;
}

LocalTime ToLocalTime(int64_t time)
{
    const time_t seconds = time;
    tm f{};
    // POSIX does not require localtime_r to read the time zone setting itself.
    tzset();
    localtime_r(&seconds, &f);
    return {f.tm_year + kFirstYear,        f.tm_mon + 1,  f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec, f.tm_wday,
            static_cast<int>(f.tm_gmtoff), f.tm_isdst > 0};
}

int64_t FromLocalTime(const LocalTime& local)
{
    tm fields{};
    fields.tm_year = local.year - kFirstYear;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // Lets mktime find out whether summer time applies. It also carries fields over, month 13
    // becoming January of the next year, and returns -1 on failure.
    fields.tm_isdst = -1;
    return mktime(&fields);
}

CTestClock::CTestClock()
{
    const int64_t ticks = GetTickCount();
    g_frozen = {true, ticks, ReadMilliseconds(CLOCK_REALTIME) - ticks, 0};
}

CTestClock::~CTestClock()
{
    // Must come first, so that GetTickCount below reads the real clock. If the frozen ticks stand
    // at 10000 and the real ones at 4000, 6000 is added and ticks go on from 10000; the amount is
    // negative if real time got further.
    g_frozen.active = false;
    g_skippedTicks += g_frozen.ticks - GetTickCount();
}

void CTestClock::Advance(int64_t milliseconds)
{
    g_frozen.ticks += milliseconds;
}

void CTestClock::SetTime(int64_t time)
{
    // Ticks stay as they are: at tick 5000, time 100 gives 95000.
    g_frozen.timeAtTickZero = time * 1000 - g_frozen.ticks;
}

void CTestClock::SetIdleStep(int64_t milliseconds)
{
    g_frozen.idleStep = milliseconds;
}

bool IsTestClockActive()
{
    return g_frozen.active;
}

void NoteIdleWait()
{
    // With a step of 100, a time-out of 1000 is reached after ten empty waits.
    if (g_frozen.active)
        g_frozen.ticks += g_frozen.idleStep;
}
