#pragma once

#include <cstdint>

/// Milliseconds since an arbitrary moment. Never goes back and never wraps.
int64_t GetTickCount();

/// Seconds since 1970.
int64_t GetClockTime();

/// A time as the local calendar shows it.
struct LocalTime {
    int year = 1970;
    int month = 1; ///< 1 to 12
    int day = 1;   ///< 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;         ///< 0 is Sunday; ignored by FromLocalTime.
    int utcOffset = 0;       ///< Seconds east of Greenwich, summer time included; ignored by FromLocalTime.
    bool summerTime = false; ///< Ignored by FromLocalTime.
};

LocalTime ToLocalTime(int64_t time);

/// Fields outside their range carry over into the next larger one.
int64_t FromLocalTime(const LocalTime& local);

/// While one lives, ticks, timers and the time of day stand still unless it moves them.
class CTestClock {
public:
    CTestClock();
    ~CTestClock();
    CTestClock(const CTestClock&) = delete;
    CTestClock& operator=(const CTestClock&) = delete;

    void Advance(int64_t milliseconds);
    void SetTime(int64_t time);

    /// From now on each wait in which nothing arrived moves the clock on by this much, so that a synchronous wait
    /// reaches its time-out.
    void SetIdleStep(int64_t milliseconds);
};

/// Whether a CTestClock lives. A wait for a tick then must not sleep until that tick, as it would in real time.
bool IsTestClockActive();

/// Called by the layer's waits when nothing arrived: applies the test clock's idle step, if there is one.
void NoteIdleWait();
