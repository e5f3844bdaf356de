/*
 * Keeps the loaded nodes of a tree in a ring ordered by last use and evicts the oldest unlocked
 * leaves once their summed sizes pass the limit. Nodes come in through Attach, which charges their
 * size and puts them at the head, and go out through Detach, which leaves a marker in the link
 * that led to them. Removal on request takes descendants first, then siblings from the end, and
 * asks the owner to release locked nodes; as that may destroy nodes, weak references are tested
 * afterwards.
 */
#include "toolkit/outline/node_cache.h"

#include "platform/core/diagnostics.h"
#include "platform/window/message.h"
#include "toolkit/outline/node_tracker.h"
#include "toolkit/outline/outline_model.h"

#include <algorithm>
#include <queue>
#include <utility>

namespace {

constexpr int kFlagBitCount = 32;
/// A trim goes well below the limit, so that the next one is far off.
constexpr int kTrimTargetPercent = 80;

bool IsBitRun(int count, int firstBit)
{
    return firstBit >= 0 && count > 0 && firstBit + count <= kFlagBitCount;
}

// Needs a run that passes IsBitRun. A count of 3 at bit 4 gives (8 - 1) << 4 = 0x70. A count of 32
// would overflow a 32-bit shift, hence the 64 bits.
uint32_t MaskOf(int count, int firstBit)
{
    return static_cast<uint32_t>(((uint64_t{1} << count) - 1) << firstBit);
}

bool IsUnlockedLeaf(const CCacheNode& node)
{
    return !node.IsLocked() && node.IsLoadedLeaf();
}

void MarkLinkDropped(COutlineNode& node)
{
    // The link that leads here is in the previous sibling or, for the first of a list, in the
    // parent. It is overwritten while it still points here, so neighbours already linked past the
    // node keep their links.
    COutlineNode* previous = node.GetPrevSibling();
    COutlineNode* parent = node.GetParent();
    if (previous && previous->GetNextSibling() == &node)
        previous->SetNextSibling(NODE_DROPPED);
    else if (parent && parent->GetFirstChild() == &node)
        parent->SetFirstChild(NODE_DROPPED);
}

} // namespace

CNodeCache::CNodeCache(int32_t limit, bool noTrim) : m_limit(limit), m_noTrim(noTrim) {}

CNodeCache::~CNodeCache()
{
    RevokeWeakRefs();

    // All are detached before the first one goes, as a node may hold a reference to another.
    std::vector<std::unique_ptr<COutlineNode>> nodes;
    for (COutlineNode* node = m_head; node && node->m_cache; node = node->m_older) {
        node->m_cache = nullptr;
        nodes.emplace_back(node);
    }
}

COutlineNode* CNodeCache::InsertFirst(std::unique_ptr<COutlineNode> node)
{
    VT_ASSERT(!m_head);
    return Attach(std::move(node));
}

COutlineNode* CNodeCache::Insert(std::unique_ptr<COutlineNode> newNode)
{
    // Trimming comes before the new node is attached, so its own insertion cannot evict it. The
    // total may therefore stay above the limit until the next Insert.
    if (m_totalSize > m_limit)
        Trim();

    COutlineNode* node = Attach(std::move(newNode));
    OnNodeAdded(*node);
    if (node->GetID() != CCacheNode::kNoIdentity) {
        for (CNodeTracker* tracker : m_trackers)
            tracker->OnNodeEnter(*node);
    }
    return node;
}

COutlineNode* CNodeCache::Attach(std::unique_ptr<COutlineNode> newNode)
{
    COutlineNode* node = newNode.release();
    node->m_cache = this;
    // A node that comes back may carry what a tracker set before it gave its bits back, and another tracker may hold
    // them now. The trackers saved what they keep there as the node left, and hear of it again as it comes in.
    node->m_flagBits &= ~m_trackerBits;
    Recharge(*node);
    LinkAsHead(*node);
    ConsiderForEviction(*node);
    return node;
}

void CNodeCache::Recharge(COutlineNode& node)
{
    if (node.m_cache != this)
        return;
    const int32_t size = node.GetSize();
    m_totalSize += size - node.m_charge;
    node.m_charge = size;
}

std::unique_ptr<COutlineNode> CNodeCache::Detach(COutlineNode& node)
{
    std::unique_ptr<COutlineNode> owned(&node);
    m_totalSize -= std::exchange(node.m_charge, 0);
    // The hook and the trackers run while the node still has its flag bits and its parent; a
    // tracker saves its state from those bits.
    OnNodeRemoved(node);
    if (node.GetID() != CCacheNode::kNoIdentity) {
        for (CNodeTracker* tracker : m_trackers)
            tracker->OnNodeLeave(node);
    }

    UnlinkFromRing(node);
    RemoveCandidate(node);
    node.m_cache = nullptr;
    MarkLinkDropped(node);
    return owned;
}

void CNodeCache::LinkAsHead(COutlineNode& node)
{
    // The ring is closed, so the newer neighbour of the head is the oldest node. With A at the
    // head and B the oldest, a new node gets A as older and B as newer. In an empty ring it is
    // linked to itself.
    node.m_older = m_head ? m_head : &node;
    node.m_newer = m_head ? m_head->m_newer : &node;
    node.m_older->m_newer = &node;
    node.m_newer->m_older = &node;
    node.m_lastUse = ++m_useCount;
    m_head = &node;
}

void CNodeCache::UnlinkFromRing(COutlineNode& node)
{
    if (m_head == &node)
        m_head = node.m_older == &node ? nullptr : node.m_older;
    node.m_older->m_newer = node.m_newer;
    node.m_newer->m_older = node.m_older;
}

void CNodeCache::Lock(COutlineNode& node)
{
    node.Lock();
    if (node.m_cache == this && &node != m_head) {
        UnlinkFromRing(node);
        LinkAsHead(node);
    }
}

CNodeRef CNodeCache::GetRef(COutlineNode* node)
{
    CNodeRef ref(node);
    if (node) {
        // The reference already holds a lock, so this pair leaves the count as it was and never
        // drops the last lock. It is there to move the node to the head, which CNodeRef alone does
        // not do.
        Lock(*node);
        node->Unlock();
    }
    return ref;
}

COutlineNode* CNodeCache::FindByID(uint32_t id) const
{
    if (!m_head)
        return nullptr;
    COutlineNode* node = m_head;
    do {
        if (node->GetID() == id)
            return node;
        node = node->m_newer;
    } while (node != m_head);
    return nullptr;
}

void CNodeCache::ConsiderForEviction(CCacheNode& node)
{
    if (node.m_candidateIndex == CCacheNode::kNoCandidate && IsUnlockedLeaf(node)) {
        node.m_candidateIndex = m_candidates.size();
        m_candidates.push_back(static_cast<COutlineNode*>(&node));
    }
}

void CNodeCache::RemoveCandidate(CCacheNode& node)
{
    if (node.m_candidateIndex == CCacheNode::kNoCandidate)
        return;
    // The last candidate fills the gap: taking B from A, B, C, D gives A, D, C, with D at index 1.
    // If the node is the last one itself, this writes its own index back, so kNoCandidate must be
    // set at the end.
    m_candidates.back()->m_candidateIndex = node.m_candidateIndex;
    m_candidates[node.m_candidateIndex] = m_candidates.back();
    m_candidates.pop_back();
    node.m_candidateIndex = CCacheNode::kNoCandidate;
}

void CNodeCache::Trim()
{
    VT_ASSERT(!m_noTrim);
    // With a limit of 1000 the target is 800, and eviction goes on until the total is 799 or less,
    // the candidates run out or the head is the oldest one left.
    const int64_t target = int64_t{m_limit} * kTrimTargetPercent / 100;

    const auto isNewer = [](const COutlineNode* a, const COutlineNode* b) { return a->m_lastUse > b->m_lastUse; };
    std::priority_queue<COutlineNode*, std::vector<COutlineNode*>, decltype(isNewer)> oldestFirst(isNewer,
                                                                                                  m_candidates);
    while (m_totalSize >= target && !oldestFirst.empty() && oldestFirst.top() != m_head) {
        COutlineNode& node = *oldestFirst.top();
        oldestFirst.pop();
        // A node that is passed over leaves m_candidates as well, and returns when
        // ConsiderForEviction next finds it an unlocked leaf.
        RemoveCandidate(node);
        if (!IsUnlockedLeaf(node) || !node.CanDiscard())
            continue;

        // The node that led to this one may now be a leaf, and takes its turn by its own age.
        const size_t known = m_candidates.size();
        Delete(node);
        for (size_t i = known; i < m_candidates.size(); ++i)
            oldestFirst.push(m_candidates[i]);
    }
}

/// False also when the node did not outlive the request.
bool CNodeCache::EnsureUnlocked(COutlineNode& node)
{
    const WeakRef<COutlineNode> survivor = &node;
    if (node.IsLocked() && m_owner)
        m_owner->ReleaseNode(node);
    return survivor && !node.IsLocked();
}

bool CNodeCache::Remove(COutlineNode& node)
{
    return Take(node) != nullptr;
}

std::unique_ptr<COutlineNode> CNodeCache::Take(COutlineNode& node)
{
    if (!VT_ASSERT(node.m_cache == this && EnsureUnlocked(node)))
        return nullptr;

    // Children and later siblings go along if they still link back to this node. A list that has
    // been given another parent or predecessor stays.
    COutlineNode* child = node.GetFirstChild().GetNode();
    if (child && child->GetParent() == &node && !RemoveSubtrees(child))
        return nullptr;
    COutlineNode* next = node.GetNextSibling().GetNode();
    if (next && next->GetPrevSibling() == &node && !RemoveSubtrees(next))
        return nullptr;
    // Releasing the other nodes may have led a view to lock this one, so it is asked again right
    // before it leaves.
    if (!VT_ASSERT(EnsureUnlocked(node)))
        return nullptr;
    return Detach(node);
}

bool CNodeCache::RemoveSubtrees(COutlineNode* first)
{
    // The first pass empties each node and gets it unlocked, the second deletes. When one stays
    // locked, the list itself is not deleted, but children further down may already be gone.
    bool allUnlocked = true;
    for (COutlineNode* node = first; node; node = node->GetNextSibling().GetNode()) {
        if (!DiscardChildren(*node))
            return false;
        const WeakRef<COutlineNode> survivor = node;
        // EnsureUnlocked stands first so that later nodes are still asked after one has refused.
        // It is false for a destroyed node, which keeps the next test from touching it.
        allUnlocked = EnsureUnlocked(*node) && node->m_cache == this && allUnlocked;
        if (!survivor)
            return false;
    }
    return allUnlocked && (!first || RemoveFromEnd(*first));
}

/// A view that lets go of one node may take hold of another. Going backwards leaves a whole list wherever that stops
/// the removal.
bool CNodeCache::RemoveFromEnd(COutlineNode& first)
{
    std::vector<WeakRef<COutlineNode>> chain;
    for (COutlineNode* node = &first; node; node = node->GetNextSibling().GetNode())
        chain.emplace_back(node);

    // Each removal turns the link of the node before into NODE_DROPPED, so Take finds no later
    // siblings and does not recurse along the list. Nodes that have gone meanwhile are skipped.
    for (; !chain.empty(); chain.pop_back()) {
        COutlineNode* node = chain.back().Get();
        if (node && !Remove(*node))
            return false;
    }
    return true;
}

bool CNodeCache::DiscardChildren(COutlineNode& node)
{
    if (node.GetFirstChild().IsMarker())
        return true;
    const WeakRef<COutlineNode> survivor = &node;
    if (!RemoveSubtrees(node.GetFirstChild().GetNode()) || !survivor)
        return false;
    node.SetFirstChild(NODE_DROPPED);
    return true;
}

void CNodeCache::RetryWhenLetGo(COutlineNode& node, std::function<void()> retry)
{
    if (node.m_cache != this ||
        std::ranges::any_of(m_heldLists, [&](const HeldList& list) { return list.parent == &node; }))
        return;

    HeldList list{&node, {}, std::move(retry)};
    std::vector<COutlineNode*> firsts{node.GetFirstChild().GetNode()};
    while (!firsts.empty()) {
        COutlineNode* below = firsts.back();
        firsts.pop_back();
        for (; below; below = below->GetNextSibling().GetNode()) {
            if (below->IsLocked())
                list.holds.emplace_back(below);
            firsts.push_back(below->GetFirstChild().GetNode());
        }
    }
    if (!list.holds.empty())
        m_heldLists.push_back(std::move(list));
}

/// The retry waits for its turn among the posted messages, as whoever lets go may be in the middle of changing the
/// tree.
void CNodeCache::OnLetGo(COutlineNode& node)
{
    if (m_heldLists.empty())
        return;
    std::erase_if(m_heldLists, [](const HeldList& list) { return !list.parent; });
    const auto isHeldBy = [&](const HeldList& list) {
        return std::ranges::any_of(list.holds, [&](const WeakRef<COutlineNode>& hold) { return hold == &node; });
    };
    // The first hold to go is enough: its list is erased with all other holds, so a retry that
    // fails again has to be registered anew.
    for (auto list = m_heldLists.begin(); list != m_heldLists.end();) {
        if (!isHeldBy(*list)) {
            ++list;
            continue;
        }
        PostCall(kNoWindow, [parent = list->parent, retry = std::move(list->retry)] {
            if (parent)
                retry();
        });
        list = m_heldLists.erase(list);
    }
}

int CNodeCache::AllocFlagBits(CNodeTracker* tracker, int count, int firstBit)
{
    VT_ASSERT(IsBitRun(count, firstBit));
    // Takes the lowest free run from firstBit up. If all borrowers ask for 3 bits from 0, they get
    // 0, 3, 6 and so on up to 27; the eleventh gets -1, as 30 + 3 exceeds 32.
    for (int bit = firstBit; IsBitRun(count, bit); ++bit) {
        if (m_lentBits & MaskOf(count, bit))
            continue;
        m_lentBits |= MaskOf(count, bit);
        // The bits keep what their last borrower set in them, which would show as the state of the new one.
        ClearFlagBits(MaskOf(count, bit));
        // Attach clears the bits of trackers in a node that comes back. Bits lent without a
        // tracker keep their values across Take and Insert.
        if (tracker) {
            m_trackers.push_back(tracker);
            m_trackerBits |= MaskOf(count, bit);
        }
        return bit;
    }
    return -1;
}

void CNodeCache::ClearFlagBits(uint32_t mask)
{
    if (!m_head)
        return;
    COutlineNode* node = m_head;
    do {
        node->m_flagBits &= ~mask;
        node = node->m_older;
    } while (node != m_head);
}

void CNodeCache::FreeFlagBits(CNodeTracker* tracker, int count, int firstBit)
{
    if (VT_ASSERT(IsBitRun(count, firstBit))) {
        m_lentBits &= ~MaskOf(count, firstBit);
        m_trackerBits &= ~MaskOf(count, firstBit);
    }
    if (tracker)
        VT_ASSERT(std::erase(m_trackers, tracker) > 0);
}
