/*
 * Finds the order of the shown rows by asking the model for child, sibling and parent links. The
 * public methods wrap FindNextVisible and FindPrevVisible; the Ex forms also report through
 * `notReady` that a link is still to come, so that a null result need not mean the end. The model
 * calls in these walks can unbind the view, which is why `intact` is asked after them and a broken
 * walk gives null. The index methods at the end give the scroll bar its positions.
 */
#include "platform/core/diagnostics.h"
#include "toolkit/outline/outline_view_guards.h"

// The order in which nodes are shown. A walk with `notReady` stops at a link that it would have to wait for.

namespace {

// Each test overwrites `notReady`, so after a walk the flag tells of the last link that was
// tested.
bool StopsAt(bool ready, bool& notReady)
{
    notReady = !ready;
    return notReady;
}

struct Tally {
    int nodes = 0;
    bool found = false;
};

/// Counts the loaded nodes before `target` in a chain of siblings and below them. A chain with a gap counts nothing.
Tally CountUpTo(const COutlineNode* target, const COutlineNode* first)
{
    Tally tally;
    for (const COutlineNode* node = first; node; node = node->GetNextSibling().GetNode()) {
        if (node == target)
            return {tally.nodes, true};
        if (node->GetFirstChild().IsMarker())
            return {};
        const Tally below = CountUpTo(target, node->GetFirstChild().GetNode());
        // With B and C below A, and D after A, the target C has one node before it in its own
        // chain, so the outer chain gives 0 + 1 + 1 = 2.
        tally.nodes += 1 + below.nodes;
        if (below.found)
            return {tally.nodes, true};
        if (node->GetNextSibling().IsMarker())
            return {};
    }
    return tally;
}

} // namespace

CNodeRef COutlineView::GetNextVisibleNode(const CNodeRef& node, bool descend)
{
    return FindNextVisible(node, descend, nullptr);
}

CNodeRef COutlineView::GetNextVisibleNodeEx(const CNodeRef& node, bool descend, bool& notReady)
{
    VT_ASSERT(!notReady);
    return FindNextVisible(node, descend, &notReady);
}

CNodeRef COutlineView::GetPrevVisibleNode(const CNodeRef& node)
{
    return FindPrevVisible(node, nullptr);
}

CNodeRef COutlineView::GetPrevVisibleNodeEx(const CNodeRef& node, bool& notReady)
{
    return FindPrevVisible(node, &notReady);
}

CNodeRef COutlineView::GetLastVisibleNode()
{
    const CIntact intact(*this);
    const CNodeRef root = GetNextVisibleNode({});
    const CNodeRef last = root ? FindLastSibling(root, nullptr) : CNodeRef();
    return last && intact.IsBound() ? FindLastBelow(last, nullptr) : CNodeRef();
}

CNodeRef COutlineView::FindNextVisible(CNodeRef node, bool descend, bool* notReady)
{
    const CIntact intact(*this);
    if (!intact.IsBound())
        return {};

    // A null node stands before the first one: it goes straight to the child lookup, without a
    // readiness test. With `descend` set, a collapsed node is entered too.
    if (!node || descend || IsExpanded(node)) {
        if (node && notReady && (StopsAt(m_model->IsFirstChildReady(node), *notReady) || !intact.IsBound()))
            return {};
        const CNodeRef child = m_model->GetFirstChild(node);
        if (!intact.IsBound())
            return {};
        if (child)
            return child;
    }
    // With no child to show, the next sibling of the node or of its nearest ancestor that has one
    // comes next.
    for (; node; node = m_model->GetParent(node)) {
        if (notReady && (StopsAt(m_model->IsNextSiblingReady(node), *notReady) || !intact.IsBound()))
            return {};
        const CNodeRef sibling = m_model->GetNextSibling(node);
        if (!intact.IsBound())
            return {};
        if (sibling)
            return sibling;
    }
    return {};
}

CNodeRef COutlineView::FindPrevVisible(CNodeRef node, bool* notReady)
{
    const CIntact intact(*this);
    if (!intact.IsBound())
        return {};
    const CNodeRef sibling = m_model->GetPrevSibling(node);
    if (!intact.IsBound())
        return {};
    return sibling ? FindLastBelow(sibling, notReady) : m_model->GetParent(node);
}

CNodeRef COutlineView::FindLastBelow(CNodeRef node, bool* notReady)
{
    const CIntact intact(*this);
    while (node && IsExpanded(node)) {
        if (notReady && (StopsAt(m_model->IsFirstChildReady(node), *notReady) || !intact.IsBound()))
            return {};
        const CNodeRef child = m_model->GetFirstChild(node);
        if (!intact.IsBound())
            return {};
        if (!child)
            break;
        // A null from FindLastSibling ends the loop and is passed on, so a gap is not mistaken for
        // the last node.
        node = FindLastSibling(child, notReady);
    }
    return node;
}

CNodeRef COutlineView::FindLastSibling(CNodeRef node, bool* notReady)
{
    const CIntact intact(*this);
    for (;;) {
        if (notReady && (StopsAt(m_model->IsNextSiblingReady(node), *notReady) || !intact.IsBound()))
            return {};
        CNodeRef next = m_model->GetNextSibling(node);
        if (!intact.IsBound())
            return {};
        if (!next)
            return node;
        node = std::move(next);
    }
}

int COutlineView::GetNodeCount()
{
    return 0;
}

int COutlineView::GetNodeIndex(const CNodeRef& node)
{
    if (!node || !m_model)
        return 0;
    const Tally tally = CountUpTo(node.Get(), m_model->GetRoot().Get());
    // A miss is folded below zero: 5 nodes counted without a find give -6, and an empty count
    // gives -1, so neither looks like an index.
    return tally.found ? tally.nodes : -1 - tally.nodes;
}

CNodeRef COutlineView::GetNodeAtIndex(int index)
{
    CNodeRef node = GetNextVisibleNode({});
    for (; node && index > 0; --index)
        node = GetNextVisibleNode(node);
    return node;
}
