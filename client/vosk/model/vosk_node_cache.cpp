#include "client/vosk/model/vosk_node_cache.h"

#include "platform/core/diagnostics.h"

namespace {

constexpr int32_t kCacheLimit = 256000;

} // namespace

CVoskNodeCache::CVoskNodeCache() : CNodeCache(kCacheLimit, false)
{
    VT_ASSERT(AllocFlagBits(nullptr, CItem::kReservedFlagBits, 0) == 0);
}

CItem* CVoskNodeCache::FindItem(ItemId id) const
{
    const auto found = m_registered.find(id);
    return found == m_registered.end() ? nullptr : found->second.Get();
}

void CVoskNodeCache::OnNodeAdded(COutlineNode& node)
{
    auto& item = static_cast<CItem&>(node);
    if (m_changedIds.contains(item.GetId()))
        item.SetStateChanged();
}

void CVoskNodeCache::OnNodeRemoved(COutlineNode& node)
{
    auto& item = static_cast<CItem&>(node);
    RemoveItemId(item.GetId());
    if (item.IsStateChanged())
        RememberChangedId(item.GetId());

    // A registered item names its post box as parent without being in its list, so it does not go with that box.
    if (!item.IsPostBox())
        return;
    for (const auto& [id, registered] : m_registered) {
        if (registered && registered->GetParent() == &item)
            registered->SetParent(nullptr);
    }
}
