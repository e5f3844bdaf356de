#include "client/view/message_list.h"
#include "client/vosk/model/item_tree.h"

// The scroll bar counts items, shown or not. A discussion says how many it holds, so none has to be loaded for that.

namespace {

/// Stands for the rows that cannot be counted because they are not here.
constexpr int kMissingRowsGuess = 2;
/// Further than a few pages away, the count from the start is as quick.
constexpr int kMostStepsToNeighbour = 200;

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
    m_lastIndexed = {id, index.value_or(0), AsItem(node)};
    return m_lastIndexed->index;
}

/// Scrolling mostly moves on by a row or a page, which spares it the count from the start of the list.
std::optional<int> CMessageList::GetIndexFromNeighbour(const CNodeRef& node)
{
    if (!m_lastIndexed)
        return std::nullopt;
    const WeakRef<CMessageList> self = this;
    const IndexedItem last = *m_lastIndexed;
    if (AsItem(node)->GetId() == last.id)
        return last.index;

    // Backwards only, as the rows before one that is shown are here, while those after it may have to be asked for.
    const CNodeRef lastNode(last.item.Get());
    if (const std::optional<int> rows = CountRowsBetween(node, lastNode); rows && self)
        return last.index + *rows;
    if (const std::optional<int> rows = self && node ? CountRowsBetween(lastNode, node) : std::nullopt; rows && self)
        return std::max(last.index - *rows, 0);
    return std::nullopt;
}

/// What lies from `earlier` to `later`, when `earlier` is found within a few pages before `later`. Each row counts one,
/// and a row whose replies are hidden counts them too.
std::optional<int> CMessageList::CountRowsBetween(const CNodeRef& later, const CNodeRef& earlier)
{
    const WeakRef<CMessageList> self = this;
    if (!later || !earlier)
        return std::nullopt;
    const ItemId wanted = AsItem(earlier)->GetId();
    int rows = 0;
    CNodeRef current = later;
    for (int steps = 0; steps < kMostStepsToNeighbour; ++steps) {
        bool notReady = false;
        const CNodeRef previous = GetPrevVisibleNodeEx(current, notReady);
        if (!self || !current || !previous || notReady)
            return std::nullopt;
        rows += 1 + (previous == current->GetParent() ? 0 : CountBelow(previous));
        if (AsItem(previous)->GetId() == wanted)
            return rows;
        current = previous;
    }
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
