#pragma once

#include "toolkit/outline/node_ref.h"

#include <functional>
#include <vector>

class CNodeTracker;
class COutlineModel;

/// Owns the loaded nodes of one tree and evicts the least recently used when their sizes pass a limit. Only unlocked
/// leaves go, so a list shrinks from its end. Owned by the first model that is bound to it.
class CNodeCache : public CWeakTarget {
public:
    /// `noTrim` declares that the limit is never to be reached.
    CNodeCache(int32_t limit, bool noTrim);
    virtual ~CNodeCache();
    CNodeCache(const CNodeCache&) = delete;
    CNodeCache& operator=(const CNodeCache&) = delete;

    /// Takes the root, of which neither the hooks nor the trackers hear.
    COutlineNode* InsertFirst(std::unique_ptr<COutlineNode> node);
    /// Takes a node that is already linked into the tree. May evict others first.
    COutlineNode* Insert(std::unique_ptr<COutlineNode> node);
    /// Asks a node that has grown or shrunk for its size again.
    void Recharge(COutlineNode& node);

    /// Locks the node and makes it the most recently used one.
    void Lock(COutlineNode& node);
    CNodeRef GetRef(COutlineNode* node);
    /// Takes time in proportion to the number of nodes.
    COutlineNode* FindByID(uint32_t id) const;

    /// Deletes a node, after asking the owner to release it if it is locked. To keep the rest of its list, link the
    /// neighbours past it first: whatever can still be reached only through the node goes with it.
    bool Remove(COutlineNode& node);
    /// As Remove, but hands the node over instead of deleting it, or gives null. Insert takes it back, and clears in it
    /// the bits that trackers hold.
    std::unique_ptr<COutlineNode> Take(COutlineNode& node);
    /// Deletes `first`, its later siblings and all their descendants. False when one of them stays locked.
    bool RemoveSubtrees(COutlineNode* first);
    /// Forgets the node's children, or that it has none, so that they are fetched again.
    bool DiscardChildren(COutlineNode& node);
    /// After a DiscardChildren of the node that failed: `retry` is posted, once, when one of the nodes below it that
    /// stayed locked has been let go by every holder, unless the node has gone by then. A node that waits already
    /// keeps its first retry. Nothing waits when nothing below the node is locked.
    void RetryWhenLetGo(COutlineNode& node, std::function<void()> retry);

    /// Lends a run of bits of every node's flag word, cleared, and gives the lowest, or -1. A tracker hears from then
    /// on of the nodes that enter and leave.
    int AllocFlagBits(CNodeTracker* tracker, int count, int firstBit);
    void FreeFlagBits(CNodeTracker* tracker, int count, int firstBit);

    int32_t GetTotalSize() const { return m_totalSize; }

protected:
    /// Neither may insert a node or remove one.
    virtual void OnNodeAdded(COutlineNode&) {}
    virtual void OnNodeRemoved(COutlineNode&) {}

private:
    friend class CCacheNode;
    friend class COutlineModel;

    COutlineNode* Attach(std::unique_ptr<COutlineNode> node);
    void Delete(COutlineNode& node) { Detach(node); }
    std::unique_ptr<COutlineNode> Detach(COutlineNode& node);
    bool EnsureUnlocked(COutlineNode& node);
    bool RemoveFromEnd(COutlineNode& first);

    void ClearFlagBits(uint32_t mask);
    void LinkAsHead(COutlineNode& node);
    void UnlinkFromRing(COutlineNode& node);

    void OnLetGo(COutlineNode& node);

    void Trim();
    void ConsiderForEviction(CCacheNode& node);
    void RemoveCandidate(CCacheNode& node);

    const int32_t m_limit;
    const bool m_noTrim;
    int32_t m_totalSize = 0;
    WeakRef<COutlineModel> m_owner;
    COutlineNode* m_head = nullptr;
    uint64_t m_useCount = 0;
    /// Every node that has been an unlocked leaf since a trim last looked at it. A trim looks at no others, as a long
    /// list whose end is on screen holds the cache above its limit for as long as it is shown.
    std::vector<COutlineNode*> m_candidates;
    uint32_t m_lentBits = 0;
    /// Those of them that trackers hold.
    uint32_t m_trackerBits = 0;
    std::vector<CNodeTracker*> m_trackers;

    /// A list that is to be read again once a hold on one of its nodes has gone.
    struct HeldList {
        WeakRef<COutlineNode> parent;
        std::vector<WeakRef<COutlineNode>> holds;
        std::function<void()> retry;
    };
    std::vector<HeldList> m_heldLists;
};
