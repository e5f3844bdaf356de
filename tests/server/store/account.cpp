/*
 * Keeps one user's read state and marks. An id splits into a day and a sequence, which address its
 * bit in the read list; a set bit means unread.
 */
#include "tests/server/store/account.h"

namespace {

int DayOf(Id id)
{
    return static_cast<int>(id >> kSequenceBits);
}

int32_t SequenceOf(Id id)
{
    return static_cast<int32_t>(id & ((1u << kSequenceBits) - 1));
}

} // namespace

bool Account::IsUnread(Id item) const
{
    return readList.GetBit(DayOf(item), SequenceOf(item));
}

void Account::SetRead(Id item, bool read)
{
    readList.SetBit(DayOf(item), SequenceOf(item), !read);
}

const StoredItem* Account::FindMarkOn(Id target) const
{
    for (const auto& [id, mark] : marks) {
        if (mark.As<MarkData>().target == target)
            return &mark;
    }
    return nullptr;
}

const StoredItem& Account::SetMark(Id target, uint8_t flags, Id newId, int64_t time)
{
    const StoredItem* old = FindMarkOn(target);
    // An existing mark keeps its id and time; newId then goes unused.
    StoredItem& mark = marks[old ? old->id : newId];
    if (!old) {
        mark = {.kind = Kind::Mark, .id = newId, .parent = user, .author = user, .posted = time};
        mark.data = MarkData{.target = target};
        // A user's own new mark does not count as unread.
        SetRead(newId);
    }
    mark.As<MarkData>().flags = flags;
    return mark;
}

bool Account::RemoveMarkOn(Id target)
{
    const StoredItem* mark = FindMarkOn(target);
    // Copies the id, since the key would otherwise lie in the entry being erased.
    return mark && marks.erase(Id{mark->id});
}
