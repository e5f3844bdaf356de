#pragma once

#include <set>
#include <string>
#include <string_view>

/// Distinct strings in the order of their unsigned bytes, which keeps the words of one first character together.
class CSortedStringList {
public:
    /// False when the string is there already.
    bool Insert(std::string_view text) { return m_strings.emplace(text).second; }
    void RemoveAll() { m_strings.clear(); }

    /// Null when the list is empty.
    const std::string* GetHead() const { return m_strings.empty() ? nullptr : &*m_strings.begin(); }
    auto begin() const { return m_strings.begin(); }
    auto end() const { return m_strings.end(); }

    /// 0 when both hold the same strings.
    int Compare(const CSortedStringList& other) const { return m_strings == other.m_strings ? 0 : 1; }

private:
    std::set<std::string> m_strings;
};
