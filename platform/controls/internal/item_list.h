#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The items of a list box or a combo box.
class CItemList {
public:
    struct Item {
        std::string text;
        uintptr_t data = 0;
    };

    static constexpr int kNone = -1;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool Has(int index) const { return index >= 0 && index < GetCount(); }
    /// An empty item when there is no such one.
    Item Get(int index) const { return Has(index) ? m_items[index] : Item(); }
    void SetData(int index, uintptr_t data);

    /// After the items that sort before it or equal to it.
    int FindSortedPlace(std::string_view text) const;
    /// kNone appends. Returns the index, or kNone when that lies beyond the end.
    int Insert(int index, std::string_view text, uintptr_t data);
    void Remove(int index) { m_items.erase(m_items.begin() + index); }

    int FindPrefix(int after, std::string_view prefix) const;
    int FindExact(int after, std::string_view text) const;

private:
    int Find(int after, std::string_view text, bool (*matches)(std::string_view, std::string_view)) const;

    std::vector<Item> m_items;
};
