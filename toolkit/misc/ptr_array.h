#pragma once

#include "platform/core/diagnostics.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

enum class SearchResult {
    Equal,          ///< The index of the equal element, or -1.
    InsertionPoint, ///< Of the first element that is not before the key.
    Floor,          ///< Of the last element that is not after the key, or -1.
};

/// An array of pointers or ids that a comparison can keep sorted and free of duplicates. `Stored` is what holds one.
template <class Element, class Stored = Element>
class CFarPtrArray {
public:
    /// Negative when the element sorts before the key, 0 when they are equal.
    using Compare = std::function<int(Element element, Element key)>;

    explicit CFarPtrArray(Compare compare = nullptr) : m_compare(std::move(compare)) {}

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    Element GetAt(int index) const { return ElementOf(m_elements.at(index)); }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }
    void SetCapacity(int count) { m_elements.reserve(count); }

    Element Add(Stored value)
    {
        VT_ASSERT(!m_compare);
        return ElementOf(m_elements.emplace_back(std::move(value)));
    }

    void InsertAt(int index, Stored value)
    {
        if (VT_ASSERT(index >= 0 && index <= GetSize()))
            m_elements.insert(begin() + index, std::move(value));
    }

    /// Refuses a value that equals an element.
    bool InsertSorted(Stored value)
    {
        if (!VT_ASSERT(Search(ElementOf(value)) < 0))
            return false;
        const int index = Search(ElementOf(value), SearchResult::InsertionPoint);
        InsertAt(index, std::move(value));
        return true;
    }

    void SetAt(int index, Stored value) { m_elements.at(index) = std::move(value); }

    /// Hands the element over.
    Stored RemoveAt(int index)
    {
        Stored removed = std::move(m_elements.at(index));
        m_elements.erase(begin() + index);
        return removed;
    }

    void RemoveAll() { m_elements.clear(); }

    /// By the comparison.
    int Search(Element key, SearchResult wanted = SearchResult::Equal) const
    {
        const auto isBefore = [&](const Stored& stored) { return m_compare(ElementOf(stored), key) < 0; };
        const int index = static_cast<int>(std::partition_point(begin(), end(), isBefore) - begin());
        if (wanted == SearchResult::InsertionPoint || (index < GetSize() && m_compare(GetAt(index), key) == 0))
            return index;
        return wanted == SearchResult::Floor ? index - 1 : -1;
    }

    /// By identity; -1 when absent.
    int Find(Element value) const
    {
        const auto found =
            std::find_if(begin(), end(), [&](const Stored& stored) { return ElementOf(stored) == value; });
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    /// Stepping off one end leads to the other.
    int WrapIndex(int index, int offset) const
    {
        VT_ASSERT(!m_elements.empty());
        const int target = index + offset;
        return target < 0 ? GetSize() - 1 : target >= GetSize() ? 0 : target;
    }

private:
    static Element ElementOf(const Stored& stored)
    {
        if constexpr (std::is_same_v<Stored, Element>)
            return stored;
        else
            return stored.get();
    }

    Compare m_compare;
    std::vector<Stored> m_elements;
};

/// Deletes an element when it is replaced or the array is emptied.
template <class T>
class COwningPtrArray : public CFarPtrArray<T*, std::unique_ptr<T>> {
public:
    using CFarPtrArray<T*, std::unique_ptr<T>>::CFarPtrArray;

    void DeleteAt(int index) { this->RemoveAt(index); }
};
