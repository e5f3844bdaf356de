#pragma once

#include <cstdint>

/// The sequence numbers that are under way: from the lower edge up to, but without, the upper one. They wrap.
class CSlidingWindow {
public:
    static constexpr uint16_t kSize = 2048;
    static constexpr uint16_t kModulus = 2 * kSize;

    static uint16_t After(uint16_t number, int steps = 1) { return (number + steps) % kModulus; }

    uint16_t GetLower() const { return m_lower; }
    uint16_t GetUpper() const { return m_upper; }
    uint16_t GetNext() const { return m_next; }

    uint16_t GetDistance(uint16_t number) const { return After(number, kModulus - m_lower); }
    /// Whether an answer may carry this number, which the upper edge may too.
    bool Admits(uint16_t number) const { return number < kModulus && GetDistance(number) <= GetDistance(m_upper); }
    /// What is in the window may always be sent again; only a new number needs room.
    bool CanSendNext() const { return GetDistance(m_next) < kSize; }

    void AdvanceNext()
    {
        if (m_next == m_upper)
            m_upper = After(m_upper);
        m_next = After(m_next);
    }

    /// All before `number` has arrived, and the rest is to be sent again.
    void GoBackTo(uint16_t number) { m_lower = m_next = number; }

private:
    uint16_t m_lower = 0;
    uint16_t m_upper = 0;
    uint16_t m_next = 0;
};
