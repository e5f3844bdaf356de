#pragma once

#include "toolkit/outline/node_ref.h"

#include <map>
#include <vector>

/// Remembers which nodes one view has expanded: in three bits of each cached node, and by id while a node is evicted.
/// A node that is loaded later follows the last whole-subtree operation above it. Part of its view.
class CNodeTracker {
public:
    CNodeTracker() = default;
    ~CNodeTracker();
    CNodeTracker(const CNodeTracker&) = delete;
    CNodeTracker& operator=(const CNodeTracker&) = delete;

    /// Leaves any other cache. Tells the user and gives false when this one has no bits left to lend.
    bool Attach(CNodeCache& cache);
    /// Drops what is remembered outside the nodes, but stays attached.
    void Forget();

    bool IsExpanded(const COutlineNode& node) const { return node.HasFlagBits(m_expandedBit); }
    /// Whether the node's state was last set together with its subtree.
    bool TestBits(const COutlineNode& node) const { return node.HasFlagBits(m_subtreeBit); }
    /// Gives whether the state of any loaded node changed.
    bool SetExpanded(COutlineNode& node, bool expanded, bool subtree);

    void OnNodeEnter(COutlineNode& node);
    void OnNodeLeave(const COutlineNode& node);

private:
    struct State {
        bool expanded = false;
        bool subtree = false;
        /// Set on this very node, not inherited.
        bool known = false;
    };
    struct SavedState {
        State state;
        uint32_t sequence = 0;
    };

    void Detach();
    void UseBits(int firstBit);
    void SetState(COutlineNode& node, State state) const;
    bool SetDescendants(const COutlineNode& top, bool expanded) const;
    const COutlineNode* FindNewerSubtreeOperation(const COutlineNode& node, uint32_t sequence) const;
    bool InheritsExpansion(const COutlineNode* ancestor) const;

    WeakRef<CNodeCache> m_cache;
    int m_firstBit = -1;
    uint32_t m_expandedBit = 0;
    uint32_t m_subtreeBit = 0;
    uint32_t m_knownBit = 0;
    /// Counts the whole-subtree operations.
    uint32_t m_sequence = 0;
    /// By id: the number of the latest whole-subtree operation on that node.
    std::map<uint32_t, uint32_t> m_subtreeMarks;
    std::map<uint32_t, SavedState> m_savedStates;
    /// Nodes without an id would lose their state with an eviction.
    std::vector<CNodeRef> m_pinned;
};
