/*
 * Turns minutes, clock times and text into slot numbers, and reads or sets the base array's bits
 * there. Both constructors fix the slot length and the days before they attach a buffer, since
 * `CountSlots` works from those. `FromText` hands each item to `SetItem`, which uses the same
 * minute-based setters as callers do; `ToText` walks the slots and writes runs of set ones as
 * ranges.
 */
#include "toolkit/misc/time_slot_map.h"

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerDay = kHoursPerDay * kMinutesPerHour;
constexpr int kMaxTextItems = 12;

/// Hour 24 and minute 60 are allowed, so that a range can name the end of a day or an hour.
std::optional<int> ToMinute(int hour, int minute)
{
    if (hour < 0 || hour > kHoursPerDay || minute < 0 || minute > kMinutesPerHour)
        return std::nullopt;
    return hour * kMinutesPerHour + minute;
}

} // namespace

CTimeSlotMap::CTimeSlotMap(int slotMinutes, int days) : m_slotMinutes(std::max(slotMinutes, 1)), m_days(days)
{
    VT_ASSERT(slotMinutes > 0 && days > 0);
    m_ownedBuffer.resize(WordsFor(CountSlots()));
    Attach(CountSlots(), m_ownedBuffer);
}

CTimeSlotMap::CTimeSlotMap(std::span<uint32_t> buffer, int slotMinutes, int days)
    : m_slotMinutes(std::max(slotMinutes, 1)), m_days(days)
{
    VT_ASSERT(slotMinutes > 0 && days > 0);
    Attach(CountSlots(), buffer);
    SetAll(false);
}

int32_t CTimeSlotMap::CountSlots() const
{
    // Adding half a slot rounds to the nearest count: 7-minute slots give (3 + 1440) / 7 = 206 for
    // a day, not 205.
    return (m_slotMinutes / 2 + std::max(m_days, 0) * kMinutesPerDay) / m_slotMinutes;
}

bool CTimeSlotMap::GetAtMinute(int minute) const
{
    const int slot = minute / m_slotMinutes;
    return slot < GetSize() && GetBit(slot);
}

bool CTimeSlotMap::IsSetAt(int64_t time) const
{
    const LocalTime local = ToLocalTime(time);
    // A one-day map serves every weekday alike. In a longer one, 09:30 on a Wednesday is minute 3
    // * 1440 + 570 = 4890.
    const int day = m_days == 1 ? 0 : local.weekday;
    return GetAtMinute(day * kMinutesPerDay + local.hour * kMinutesPerHour + local.minute);
}

void CTimeSlotMap::SetRange(int startMinute, int endMinute, bool value)
{
    const int first = startMinute / m_slotMinutes;
    // With 15-minute slots, 480 to 720 sets slots 32 to (720 - 15) / 15 = 47. An end beyond the
    // map stops at the last slot.
    const int last = std::min((endMinute - m_slotMinutes) / m_slotMinutes, GetSize() - 1);
    VT_ASSERT(first < GetSize() && last >= first);
    for (int slot = first; slot <= last; ++slot)
        SetBit(slot, value);
}

void CTimeSlotMap::SetEvery(int stepMinutes, int startMinute, int endMinute, bool value)
{
    const int first = startMinute / m_slotMinutes;
    const int last = endMinute == -1 ? GetSize() - 1 : endMinute / m_slotMinutes;
    VT_ASSERT(first <= last && last < GetSize());
    // A step shorter than a slot still moves on by one, or the loop would not end.
    for (int slot = first; slot <= last && slot < GetSize(); slot += std::max(stepMinutes / m_slotMinutes, 1))
        SetBit(slot, value);
}

int CTimeSlotMap::SlotStartTime(int slot) const
{
    VT_ASSERT(slot < GetSize());
    return slot * m_slotMinutes % kMinutesPerDay;
}

int CTimeSlotMap::FromText(std::string_view text)
{
    int number = 0;
    for (const std::string& item : Split(text, ' ')) {
        if (item.empty())
            continue;
        // Items after the twelfth are ignored without an error.
        if (++number > kMaxTextItems)
            break;
        if (!SetItem(item))
            return number;
    }
    return 0;
}

bool CTimeSlotMap::SetItem(const std::string& item)
{
    int startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
    // The count tells a single time (2) from a range (4), so "08:00-12" gives 3 and is refused.
    // Nine digits at most keep each number within an `int`.
    const int count = std::sscanf(item.c_str(), "%9d:%9d-%9d:%9d", &startHour, &startMinute, &endHour, &endMinute);
    const std::optional<int> start = ToMinute(startHour, startMinute);
    const std::optional<int> end = ToMinute(endHour, endMinute);

    if (count == 2 && start)
        SetAtMinute(*start, true);
    else if (count == 4 && start && end && *end >= *start)
        SetRange(*start, *end, true);
    else
        return false;
    return true;
}

std::string CTimeSlotMap::FormatSlot(int slot) const
{
    const int minute = SlotStartTime(slot);
    return Format("%02d:%02d", minute / kMinutesPerHour, minute % kMinutesPerHour);
}

std::string CTimeSlotMap::ToText() const
{
    std::string text;
    int run = 0;
    for (int slot = 0; slot < GetSize(); ++slot) {
        if (GetBit(slot)) {
            // Slots 32 to 47 of 15 minutes give "08:00" at the first, "-" at the second and "12:00
            // " at slot 48, the first clear one.
            if (++run <= 2)
                text += run == 1 ? FormatSlot(slot) : "-";
        } else if (run > 0) {
            text += run > 1 ? FormatSlot(slot) + ' ' : " ";
            run = 0;
        }
    }
    return run > 1 ? text + FormatSlot(GetSize() - 1) : text;
}
