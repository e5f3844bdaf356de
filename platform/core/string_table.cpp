/*
 * Keeps a registry of texts by id, which CStringTable objects fill when constructed and clear of
 * their own entries when destroyed. It holds the pointers and not copies, so the texts must
 * outlive their table.
 */
#include "platform/core/string_table.h"

#include <algorithm>
#include <map>

namespace {

std::multimap<int, const char*>& Strings()
{
    // Created on first use, so tables may be constructed in any order, and complete before the
    // first of them is, so it is destroyed after them.
    static std::multimap<int, const char*> strings;
    return strings;
}

} // namespace

CStringTable::CStringTable(std::initializer_list<StringEntry> entries) : m_entries(entries)
{
    auto& strings = Strings();
    for (const auto& [id, text] : m_entries)
        strings.emplace(id, text);
}

CStringTable::~CStringTable()
{
    for (const StringEntry& entry : m_entries) {
        const auto [first, last] = Strings().equal_range(entry.id);
        // Matches by pointer and removes one entry for each one added, so another table's text
        // under the same id stays.
        Strings().erase(std::find_if(first, last, [&](const auto& string) { return string.second == entry.text; }));
    }
}

std::string LoadString(int id)
{
    const auto found = Strings().find(id);
    return found == Strings().end() ? "" : found->second;
}

std::vector<int> GetDuplicateStringIds()
{
    std::vector<int> ids;
    for (const auto& [id, text] : Strings()) {
        // Equal ids are neighbours in the map, so comparing with the last one added is enough.
        if (Strings().count(id) > 1 && (ids.empty() || ids.back() != id))
            ids.push_back(id);
    }
    return ids;
}
