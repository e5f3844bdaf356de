#pragma once

#include "toolkit/misc/bit_array.h"

#include <string_view>

/// One day from midnight, or several from Sunday midnight, in more than 32 slots of equal length that are set or clear.
/// Minutes count from that midnight.
class CTimeSlotMap : public CBitArrayOnBuffer {
public:
    CTimeSlotMap(int slotMinutes, int days);
    /// Clears the caller's buffer and works in it.
    CTimeSlotMap(std::span<uint32_t> buffer, int slotMinutes, int days);
    CTimeSlotMap(const CTimeSlotMap&) = delete;
    CTimeSlotMap& operator=(const CTimeSlotMap&) = delete;

    bool GetAtMinute(int minute) const;
    /// `time` is in seconds since 1970, and is taken as local time.
    bool IsSetAt(int64_t time) const;
    void SetAtMinute(int minute, bool value) { SetBit(minute / m_slotMinutes, value); }
    /// Up to the slot that begins at `endMinute`, which is left as it is.
    void SetRange(int startMinute, int endMinute, bool value);
    /// Through the slot of `endMinute`; -1 stands for the last slot.
    void SetEvery(int stepMinutes, int startMinute, int endMinute, bool value);

    /// The minute of its day at which the slot begins.
    int SlotStartTime(int slot) const;

    /// Sets the slots of a text such as "08:00-12:00 13:30". Gives 0, or the number from 1 of the first bad item.
    int FromText(std::string_view text);
    std::string ToText() const;

private:
    int32_t CountSlots() const;
    bool SetItem(const std::string& item);
    std::string FormatSlot(int slot) const;

    int m_slotMinutes;
    int m_days;
    std::vector<uint32_t> m_ownedBuffer;
};
