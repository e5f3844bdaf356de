/*
 * Keeps the items in one vector and finds them without regard to case. Insert does not check the
 * order, so a sorted list stays sorted only if insertions use the index from FindSortedPlace.
 */
#include "platform/controls/internal/item_list.h"

#include "platform/core/text.h"

#include <algorithm>

void CItemList::SetData(int index, uintptr_t data)
{
    if (Has(index))
        m_items[index].data = data;
}

int CItemList::FindSortedPlace(std::string_view text) const
{
    // A binary search, so the items must already be in this order. "BEE" among "Ant", "bee", "cat"
    // gives 2.
    const auto place = std::partition_point(m_items.begin(), m_items.end(),
                                            [text](const Item& item) { return CompareNoCase(item.text, text) <= 0; });
    return static_cast<int>(place - m_items.begin());
}

int CItemList::Insert(int index, std::string_view text, uintptr_t data)
{
    if (index == kNone)
        index = GetCount();
    if (index < 0 || index > GetCount())
        return kNone;
    m_items.insert(m_items.begin() + index, {std::string(text), data});
    return index;
}

int CItemList::FindPrefix(int after, std::string_view prefix) const
{
    return prefix.empty() ? kNone : Find(after, prefix, StartsWithNoCase);
}

int CItemList::FindExact(int after, std::string_view text) const
{
    return Find(after, text, EqualsNoCase);
}

int CItemList::Find(int after, std::string_view text, bool (*matches)(std::string_view, std::string_view)) const
{
    // With 4 items and `after` 2 the order is 3, 0, 1, 2, so `after` itself comes last. An empty
    // list never reaches the division.
    const int first = Has(after) ? after + 1 : 0;
    for (int step = 0; step < GetCount(); ++step) {
        const int index = (first + step) % GetCount();
        if (matches(m_items[index].text, text))
            return index;
    }
    return kNone;
}
