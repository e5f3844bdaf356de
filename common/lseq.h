#pragma once

#include <cstdint>
#include <vector>

/// An item's sequence value: the day on which it was made, counted from 1 January 1994, above its number in that day.
class LSEQ {
public:
    constexpr LSEQ() = default;
    constexpr LSEQ(uint32_t value) : m_value(value) {}

    constexpr int GetDay() const { return static_cast<int>(m_value >> kSeqBits); }
    constexpr int32_t GetSeq() const { return static_cast<int32_t>(m_value & kSeqMask); }

    /// Takes the local day of `time`, keeps the number, and gives the new value.
    uint32_t SetDay(int64_t time);

    bool operator==(const LSEQ&) const = default;

private:
    static constexpr int kSeqBits = 19;
    static constexpr uint32_t kSeqMask = (1u << kSeqBits) - 1;

    uint32_t m_value = 0;
};

using CLSEQArray = std::vector<LSEQ>;
