/*
 * Keeps the expansion state of one view in three borrowed bits per node and moves it to a map by
 * id while a node is out of the cache. Whole-subtree operations are numbered, and each saved state
 * carries the number current when its node left. When the node returns, comparing the two decides
 * whether its own state or a later operation above it wins.
 */
#include "toolkit/outline/node_tracker.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/outline/node_cache.h"

#include <algorithm>

namespace {

constexpr int kBitCount = 3;
constexpr uint32_t kNoId = 0;

constexpr int kTooManyWindows = 1027;
const CStringTable kStrings{
    {kTooManyWindows, "Vantrell cannot open another window on the specified Vosk.  Close one or more windows and then "
                      "retry your operation."},
};

/// The next loaded node below `top`, parents first.
COutlineNode* NextDescendant(const COutlineNode* node, const COutlineNode& top)
{
    if (node->GetFirstChild().IsLoaded())
        return node->GetFirstChild().GetNode();
    // Climbs until an ancestor has a loaded next sibling. Stopping at `top` keeps the walk from
    // running into the siblings of `top` itself.
    for (; node && node != &top; node = node->GetParent()) {
        if (node->GetNextSibling().IsLoaded())
            return node->GetNextSibling().GetNode();
    }
    return nullptr;
}

} // namespace

CNodeTracker::~CNodeTracker()
{
    Detach();
}

bool CNodeTracker::Attach(CNodeCache& cache)
{
    if (m_cache == &cache)
        return true;
    Detach();

    const int firstBit = cache.AllocFlagBits(this, kBitCount, 0);
    if (firstBit < 0) {
        ShowErrorBoxID(kTooManyWindows);
        return false;
    }
    m_cache = &cache;
    UseBits(firstBit);
    return true;
}

void CNodeTracker::Detach()
{
    Forget();
    if (m_cache)
        m_cache->FreeFlagBits(this, kBitCount, m_firstBit);
    m_cache = nullptr;
    m_sequence = 0;
    UseBits(-1);
}

void CNodeTracker::UseBits(int firstBit)
{
    // A first bit of 3 gives the masks 8, 16 and 32. While detached all three are 0, so SetState
    // has no bits to change.
    m_firstBit = firstBit;
    m_expandedBit = firstBit < 0 ? 0 : 1u << firstBit;
    m_subtreeBit = m_expandedBit << 1;
    m_knownBit = m_expandedBit << 2;
}

void CNodeTracker::Forget()
{
    m_pinned.clear();
    m_subtreeMarks.clear();
    m_savedStates.clear();
}

void CNodeTracker::SetState(COutlineNode& node, State state) const
{
    node.SetFlagBits(m_expandedBit, state.expanded);
    node.SetFlagBits(m_subtreeBit, state.subtree);
    node.SetFlagBits(m_knownBit, state.known);
}

bool CNodeTracker::SetExpanded(COutlineNode& node, bool expanded, bool subtree)
{
    if (!m_cache)
        return false;

    const bool changed = IsExpanded(node) != expanded;
    SetState(node, {.expanded = expanded, .subtree = subtree, .known = true});

    const uint32_t id = node.GetID();
    // The lock in m_pinned keeps such a node from being evicted, as nothing could be saved under
    // its id. The search avoids a second lock on repeated calls.
    if (id == kNoId && std::find(m_pinned.begin(), m_pinned.end(), &node) == m_pinned.end())
        m_pinned.emplace_back(&node);
    if (!subtree)
        return changed;

    if (id != kNoId)
        m_subtreeMarks[id] = ++m_sequence;
    // The call stands left of the || so that the descendants are set even when `changed` is
    // already true.
    return SetDescendants(node, expanded) || changed;
}

bool CNodeTracker::SetDescendants(const COutlineNode& top, bool expanded) const
{
    bool changed = false;
    for (COutlineNode* node = NextDescendant(&top, top); node; node = NextDescendant(node, top)) {
        changed = changed || IsExpanded(*node) != expanded;
        // Clears the subtree and known bits too, so a descendant's earlier own setting no longer
        // counts and is not saved when it leaves.
        SetState(*node, {.expanded = expanded});
    }
    return changed;
}

void CNodeTracker::OnNodeLeave(const COutlineNode& node)
{
    if (node.HasFlagBits(m_knownBit) && node.GetID() != kNoId)
        m_savedStates[node.GetID()] = {{IsExpanded(node), TestBits(node), true}, m_sequence};
}

void CNodeTracker::OnNodeEnter(COutlineNode& node)
{
    VT_ASSERT(node.GetID() != CCacheNode::kNoIdentity && !node.HasFlagBits(m_expandedBit | m_subtreeBit | m_knownBit));

    const COutlineNode* source = node.GetParent();
    if (const auto saved = m_savedStates.extract(node.GetID())) {
        // A state saved at sequence 4 is restored unless an ancestor's mark is 5 or more; then
        // that ancestor decides. Extracting the entry leaves the bits as the one record of the
        // state.
        source = FindNewerSubtreeOperation(node, saved.mapped().sequence);
        if (!source)
            return SetState(node, saved.mapped().state);
    }
    SetState(node, {.expanded = InheritsExpansion(source)});
}

const COutlineNode* CNodeTracker::FindNewerSubtreeOperation(const COutlineNode& node, uint32_t sequence) const
{
    for (const COutlineNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        const auto mark = m_subtreeMarks.find(ancestor->GetID());
        // The mark alone is not enough: an ancestor later set on its own, or by an operation above
        // it, has lost its subtree bit but keeps its mark.
        if (TestBits(*ancestor) && mark != m_subtreeMarks.end() && mark->second > sequence)
            return ancestor;
    }
    return nullptr;
}

bool CNodeTracker::InheritsExpansion(const COutlineNode* ancestor) const
{
    // An ancestor that was opened or closed on its own says nothing about the nodes below it.
    while (ancestor && ancestor->HasFlagBits(m_knownBit) && !TestBits(*ancestor))
        ancestor = ancestor->GetParent();
    return ancestor && IsExpanded(*ancestor);
}
