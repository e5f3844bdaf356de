#pragma once

#include "client/connect/connect_def.h"

#include <vector>

/// The definitions of the profile, whose keys run from ConnectA to the first one that is missing. Owns them.
class CConnectDefList {
public:
    int GetCount() const { return static_cast<int>(m_defs.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    CConnectDef& operator[](int index) const { return *m_defs[static_cast<size_t>(index)]; }

    /// Whether every key up to ConnectZ is needed.
    bool IsFull() const;
    void Add(std::unique_ptr<CConnectDef> def) { m_defs.push_back(std::move(def)); }
    void Replace(int index, std::unique_ptr<CConnectDef> def) { m_defs[static_cast<size_t>(index)] = std::move(def); }
    void Remove(int index);

    /// Gives the values consecutive keys, and removes those of the keys read that are left over.
    bool Save();

private:
    friend CConnectDefList LoadConnectionDefs();

    /// A value that names no transport, which is kept in its place.
    struct SkippedValue {
        int defsBefore;
        std::string value;
    };

    std::vector<std::unique_ptr<CConnectDef>> m_defs;
    std::vector<SkippedValue> m_skipped;
    int m_keysInUse = 0;
};

/// Leaves out what is invalid, and warns of that once in a run.
CConnectDefList LoadConnectionDefs();
