#include "client/view/message_list.h"
#include "client/vosk/model/item_tree.h"

// The scroll bar counts items, shown or not. A discussion says how many it holds, so none has to be loaded for that.

namespace {

/// Stands for the rows that cannot be counted because they are not here.
constexpr int kMissingRowsGuess = 2;

int CountBelow(const CNodeRef& node)
{
    return AsItem(node)->GetReplyCount().value_or(0);
}

/// All that comes before the item, in its own list and in those above it.
int CountBlocksBefore(const CItem& last, bool newOnly)
{
    int count = 0;
    for (const CItem* item = &last; item && !item->IsPostBox(); item = item->GetParentItem()) {
        const bool isFiltered = newOnly && item->GetDepth() == 0;
        for (const CItem* before = item->GetPrevItem(); before; before = before->GetPrevItem()) {
            if (!isFiltered || before->HasNewState())
                count += 1 + before->GetReplyCount().value_or(0);
        }
        count += item != &last;
    }
    return count;
}

} // namespace

int CMessageList::GetNodeCount()
{
    const CSection* const section = GetContextSection();
    if (!section)
        return 0;
    return IsFilterActive() ? section->GetNewItemCount() : *section->GetChildCount();
}

int CMessageList::GetNodeIndex(const CNodeRef& from)
{
    const WeakRef<CMessageList> self = this;
    const CNodeRef node = from;
    if (!node || !GetModel() || std::exchange(m_isIndexing, true))
        return 0;

    const ItemId id = AsItem(node)->GetId();
    std::optional<int> index = GetIndexFromNeighbour(node);
    if (!index && self && node)
        index = CountItemsBefore(node);
    if (!self)
        return 0;
    m_isIndexing = false;
    m_lastIndexed = {id, index.value_or(0)};
    return m_lastIndexed->index;
}

/// Scrolling mostly moves on by one row, which spares it the count from the start of the list.
std::optional<int> CMessageList::GetIndexFromNeighbour(const CNodeRef& node)
{
    if (!m_lastIndexed)
        return std::nullopt;
    const WeakRef<CMessageList> self = this;
    const IndexedItem last = *m_lastIndexed;
    const auto isLast = [&](const CNodeRef& other) {
        return self && node && other && AsItem(other)->GetId() == last.id;
    };
    if (isLast(node))
        return last.index;

    bool notReady = false;
    if (const CNodeRef previous = GetPrevVisibleNodeEx(node, notReady); isLast(previous))
        return last.index + 1 + (previous == node->GetPrevSibling() ? CountBelow(previous) : 0);
    notReady = false;
    if (self && node && isLast(GetNextVisibleNodeEx(node, false, notReady)))
        return std::max(last.index - 1 - (IsExpanded(node) ? 0 : CountBelow(node)), 0);
    return std::nullopt;
}

int CMessageList::CountItemsBefore(const CNodeRef& node)
{
    const WeakRef<CMessageList> self = this;
    int rows = 0;
    for (CNodeRef current = node;; ++rows) {
        bool notReady = false;
        const CNodeRef previous = GetPrevVisibleNodeEx(current, notReady);
        if (!self || !current)
            return 0;
        if (notReady) {
            const CItem* const top = FindDiscussionTop(*AsItem(current));
            return rows + kMissingRowsGuess + (top ? CountBlocksBefore(*top, IsFilterActive()) : 0);
        }
        if (!previous)
            return rows;
        if (AsItem(previous)->GetReplyCount()) {
            const int hidden = previous == current->GetParent() ? 0 : CountBelow(previous);
            return rows + 1 + hidden + CountBlocksBefore(*AsItem(previous), IsFilterActive());
        }
        current = previous;
    }
}

CNodeRef CMessageList::GetNodeAtIndex(int index)
{
    const WeakRef<CMessageList> self = this;
    if (std::exchange(m_isIndexing, true))
        return {};
    const CNodeRef node = WalkToIndex(index);
    if (self)
        m_isIndexing = false;
    return node;
}

CNodeRef CMessageList::WalkToIndex(int index)
{
    const WeakRef<CMessageList> self = this;
    CNodeRef node = GetNextVisibleNode({});
    for (int position = 0; self && node && position < index;) {
        const int count = CountBelow(node);
        const int end = position + count + 1;
        const bool isBeyond = index > end;
        const bool skipsBlock = isBeyond && AsItem(node)->GetReplyCount();
        const CNodeRef next = skipsBlock ? m_outline->GetNextSibling(node) : GetNextVisibleNode(node);
        if (!next || !node)
            break;
        if (!isBeyond && next->GetParent() != node.Get())
            return end - index <= count / 2 ? next : node;
        position = isBeyond ? end : position + 1;
        node = next;
    }
    return node;
}
