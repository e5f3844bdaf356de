#pragma once

#include "client/vosk/model/item.h"

/// Owns items that are linked into a tree without a Vosk.
class CItemTreeBuilder {
public:
    /// Appends a new item to the parent's children, as a list from the server would.
    template <class Item>
    Item& Add(CItem* parent, ItemId id = 0)
    {
        auto& item = static_cast<Item&>(*m_items.emplace_back(std::make_unique<Item>()));
        item.SetId(id);
        item.SetParent(parent);
        CItem* last = parent ? parent->GetFirstChildItem() : nullptr;
        while (last && last->GetNextItem())
            last = last->GetNextItem();
        item.SetPrevSibling(last);
        if (last)
            last->SetNextSibling(&item);
        else if (parent)
            parent->SetFirstChild(&item);
        item.UpdateDepth();
        return item;
    }

private:
    std::vector<std::unique_ptr<CItem>> m_items;
};
