#include "common/lseq.h"

#include "platform/core/clock.h"

#include <chrono>

uint32_t LSEQ::SetDay(int64_t time)
{
    using namespace std::chrono;
    constexpr sys_days kEpoch = January / 1 / 1994;

    // Calendar days, so that summer time cannot shorten the count.
    const LocalTime local = ToLocalTime(time);
    const sys_days date = year(local.year) / local.month / local.day;
    m_value = static_cast<uint32_t>((date - kEpoch).count()) << kSeqBits | (m_value & kSeqMask);
    return m_value;
}
