#pragma once

#include <initializer_list>
#include <vector>

/// A constant at file scope that adds its entries to the one table of their type, so that a new family of requests,
/// commands or transports is one new file.
template <class Entry>
class CRegistry {
public:
    CRegistry(std::initializer_list<Entry> entries) { GetTable().insert(GetTable().end(), entries); }

    /// Null when no entry has that key.
    template <class Key>
    static const Entry* Find(const Key& key)
    {
        for (const Entry& entry : GetTable()) {
            if (entry.key == key)
                return &entry;
        }
        return nullptr;
    }

    static const std::vector<Entry>& GetEntries() { return GetTable(); }

private:
    static std::vector<Entry>& GetTable()
    {
        static std::vector<Entry> table;
        return table;
    }
};
