#include "client/vosk/model/held_item.h"

#include "client/vosk/model/item.h"
#include "client/vosk/model/item_tree.h"

#include <algorithm>

namespace {

/// Every hold of the program, a handful at a time: at most a few for each open window.
std::vector<CHeldItem*>& GetHolds()
{
    static std::vector<CHeldItem*> holds;
    return holds;
}

} // namespace

CHeldItem::CHeldItem(CItem* item) : m_ref(item)
{
    GetHolds().push_back(this);
}

CHeldItem::~CHeldItem()
{
    std::erase(GetHolds(), this);
}

CItem* CHeldItem::Get() const
{
    return AsItem(m_ref);
}

void CHeldItem::LetGoOfRemoved(const CItem& item)
{
    for (CHeldItem* const hold : GetHolds()) {
        if (const CItem* const held = hold->Get(); held && IsAtOrBelow(*held, item)) {
            hold->m_removedByServer = true;
            hold->Release();
        }
    }
}
