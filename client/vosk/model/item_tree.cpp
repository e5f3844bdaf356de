/*
 * Finds an item's place in the tree by climbing parent links until a predicate matches. The public
 * functions differ in the predicate and in where the climb starts: at the item itself, or at its
 * parent so that the item cannot be its own answer.
 */
#include "client/vosk/model/item_tree.h"

#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"

namespace {

template <class Predicate>
CItem* FindUpwards(CItem* item, Predicate matches)
{
    while (item && !matches(*item))
        item = item->GetParentItem();
    return item;
}

} // namespace

CItem* FindCountedAncestor(const CItem& item)
{
    return FindUpwards(item.GetParentItem(), [](const CItem& above) { return above.IsDiscussionTop(); });
}

CItem* FindContainer(const CItem& item)
{
    return FindUpwards(item.GetParentItem(),
                       [](const CItem& above) { return above.IsDiscussionTop() || above.IsPostBox(); });
}

const CItem* FindDiscussionTop(const CItem& item)
{
    return item.IsDiscussionTop() ? &item : FindCountedAncestor(item);
}

CItem* FindDiscussionTop(CItem& item)
{
    return item.IsDiscussionTop() ? &item : FindCountedAncestor(item);
}

CItem* GetTopLevelItem(CItem& item)
{
    // The parent is tested first because the climb can reach an item without one. With no post box
    // above, the result is null.
    return FindUpwards(&item,
                       [](const CItem& below) { return below.GetParent() && below.GetParentItem()->IsPostBox(); });
}

CSection* FindSection(CItem& item)
{
    // The type test is what makes the downcast valid; null passes through it.
    return static_cast<CSection*>(
        FindUpwards(&item, [](const CItem& above) { return above.GetType() == ItemType::Section; }));
}

CSubject* FindSubject(CItem& item)
{
    return static_cast<CSubject*>(
        FindUpwards(&item, [](const CItem& above) { return above.GetType() == ItemType::Subject; }));
}

// Compares addresses, not ids, and an item counts as at or below itself.
bool IsAtOrBelow(const CItem& item, const CItem& top)
{
    const CItem* above = &item;
    while (above && above != &top)
        above = above->GetParentItem();
    return above != nullptr;
}
