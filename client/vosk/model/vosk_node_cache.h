#pragma once

#include "client/vosk/model/item.h"
#include "toolkit/outline/node_cache.h"

#include <unordered_map>
#include <unordered_set>

/// The items of one Vosk, and what has to be known about some of them by id.
class CVoskNodeCache : public CNodeCache {
public:
    CVoskNodeCache();

    /// As the Vosk's operations of the same names.
    CItem* FindItem(ItemId id) const;
    void RegisterItem(CItem& item) { m_registered[item.GetId()] = &item; }
    void RemoveItemId(ItemId id) { m_registered.erase(id); }
    void RememberChangedId(ItemId id) { m_changedIds.insert(id); }

    void OnNodeAdded(COutlineNode& node) override;
    void OnNodeRemoved(COutlineNode& node) override;

private:
    std::unordered_map<ItemId, WeakRef<CItem>> m_registered;
    std::unordered_set<ItemId> m_changedIds;
};
