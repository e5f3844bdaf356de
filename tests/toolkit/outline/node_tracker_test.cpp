/*
 * Checks that a view's expanded state survives the eviction of nodes and stays apart from that of
 * other views. A CNodeTracker attaches to a cache, which lends it flag bits in the loaded nodes;
 * state of evicted nodes is saved by id and applied when they return. Set changes one node or a
 * whole subtree and reports whether anything changed. ExpandedAfterEviction forces nodes out and
 * back in, so it sees the saved state rather than leftover flags.
 */
#include "toolkit/outline/node_tracker.h"

#include "tests/support/ui_driver.h"
#include "tests/toolkit/outline/test_tree.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::set<uint32_t>;

/// With a limit of 0, each fetch evicts all that it can.
class NodeTracker : public testing::Test {
protected:
    NodeTracker() { EXPECT_TRUE(m_tracker.Attach(*m_model.GetCache())); }

    bool Set(uint32_t id, bool expanded, bool subtree)
    {
        return m_tracker.SetExpanded(*m_model.Walk(id), expanded, subtree);
    }

    /// Which of these nodes are expanded once they have been evicted and fetched again.
    Ids ExpandedAfterEviction(const Ids& ids)
    {
        // Loads a path through 13, which pushes out unlocked nodes below 11 and 12.
        m_model.Walk(1333);
        Ids expanded;
        // Ids come in ascending order, so walking to 113 does not load 112 before its own check.
        for (const uint32_t id : ids) {
            EXPECT_EQ(m_model.GetCache()->FindByID(id), nullptr) << id;
            if (m_tracker.IsExpanded(*m_model.Walk(id)))
                expanded.insert(id);
        }
        return expanded;
    }

    // Declared before the tracker, so the cache exists first and is destroyed last.
    CTreeTestModel m_model{0, false};
    CNodeTracker m_tracker;
};

} // namespace

TEST_F(NodeTracker, AnExpandedNodeComesBackExpandedUntilItIsForgotten)
{
    EXPECT_TRUE(Set(112, true, false));
    EXPECT_FALSE(Set(112, true, false));
    EXPECT_EQ(ExpandedAfterEviction({111, 112, 113, 1121}), Ids{112});

    // Evicts 112 first, so that Forget has to drop a saved state and not just flags in a loaded
    // node.
    m_model.Walk(1333);
    m_tracker.Forget();
    EXPECT_EQ(ExpandedAfterEviction({112}), Ids{});
}

TEST_F(NodeTracker, AfterExpandingAllOnlyTheChildThatWasCollapsedComesBackCollapsed)
{
    Set(11, true, true);
    Set(112, false, false);
    // Collapsing 112 alone leaves 1121 expanded below it, while 121 lies outside the subtree of
    // 11.
    EXPECT_EQ(ExpandedAfterEviction({111, 112, 113, 121, 1121}), (Ids{111, 113, 1121}));
}

TEST_F(NodeTracker, ALaterSubtreeOperationOverridesWhatWasSaved)
{
    Set(111, true, false);
    Set(121, false, false);
    // Both states are saved by now, so the subtree operations meet them as records and not as
    // nodes.
    m_model.Walk(1333);
    Set(11, false, true);
    Set(12, true, true);
    EXPECT_EQ(ExpandedAfterEviction({111, 121}), Ids{121});
}

TEST_F(NodeTracker, ASubtreeOperationReachesLoadedDescendantsAndNoSibling)
{
    const CNodeRef below = m_model.Walk(1112);
    const CNodeRef beside = m_model.Walk(12);
    Set(11, true, false);
    // True although 11 was expanded already, because the operation now covers the subtree; a
    // repeat changes nothing.
    EXPECT_TRUE(Set(11, true, true));
    EXPECT_FALSE(Set(11, true, true));
    // TestBits holds for 11, where the operation was applied, and not for 1112, which it merely
    // reached.
    EXPECT_TRUE(m_tracker.IsExpanded(*below) && m_tracker.TestBits(*m_model.Walk(11)));
    EXPECT_FALSE(m_tracker.IsExpanded(*beside) || m_tracker.TestBits(*below));
}

TEST_F(NodeTracker, ANodeWithoutAnIdIsHeldInsteadOfSaved)
{
    // An id of 0 cannot be used to find saved state again, so the tracker locks the node in memory
    // until Forget.
    COutlineNode& node = *m_model.LinkFirstChild(m_model.Walk(11).Get(), std::make_unique<CTreeTestNode>(0));
    m_tracker.SetExpanded(node, true, false);
    m_tracker.SetExpanded(node, false, false);
    EXPECT_TRUE(node.IsLocked());
    m_tracker.Forget();
    EXPECT_FALSE(node.IsLocked());
}

TEST_F(NodeTracker, TheEleventhViewIsRefusedUntilAnotherLeaves)
{
    CTreeTestModel other(1000, false);
    CNodeCache& cache = *other.GetCache();
    // Takes the two lowest bits, leaving room for ten trackers.
    EXPECT_EQ(cache.AllocFlagBits(nullptr, 2, 0), 0);
    CNodeTracker trackers[10];
    for (CNodeTracker& tracker : trackers)
        EXPECT_TRUE(tracker.Attach(cache));

    CMessageBoxes boxes;
    EXPECT_FALSE(m_tracker.Attach(cache));
    EXPECT_EQ(boxes.Take(), Texts{"Vantrell cannot open another window on the specified Vosk.  Close one or more "
                                  "windows and then retry your operation."});
    const CNodeRef root = other.Walk(1);
    // The refused tracker belongs to no cache now, so it cannot record anything.
    EXPECT_FALSE(m_tracker.SetExpanded(*root, true, false));

    // Attaching to another cache gives back the bits held here, which m_tracker then gets.
    EXPECT_TRUE(trackers[4].Attach(*m_model.GetCache()));
    EXPECT_TRUE(m_tracker.Attach(cache));
    EXPECT_TRUE(m_tracker.SetExpanded(*root, true, false));
    // The neighbours of the reused bits must not see the change.
    EXPECT_FALSE(trackers[3].IsExpanded(*root) || trackers[5].IsExpanded(*root));
}

TEST_F(NodeTracker, AViewThatTakesFreedBitsStartsWithNothingExpanded)
{
    // Both nodes are locked and stay loaded, so flags left by the first view would still be in
    // them when the next one gets its bits.
    const CNodeRef parent = m_model.Walk(11);
    const CNodeRef child = m_model.Walk(111);
    auto first = std::make_unique<CNodeTracker>();
    ASSERT_TRUE(first->Attach(*m_model.GetCache()));
    first->SetExpanded(*parent, true, true);
    first.reset();

    CNodeTracker next;
    ASSERT_TRUE(next.Attach(*m_model.GetCache()));
    EXPECT_FALSE(next.IsExpanded(*parent) || next.TestBits(*parent) || next.IsExpanded(*child));
    EXPECT_TRUE(next.SetExpanded(*parent, true, false));
}

TEST_F(NodeTracker, ANodeThatComesBackCarriesNothingOfAViewThatHasClosed)
{
    CNodeCache& cache = *m_model.GetCache();
    // Held because 12 ends its list once 13 is taken out, and a limit of 0 could then evict it.
    const CNodeRef before = m_model.Walk(12);
    COutlineNode* const node = m_model.Walk(13).Get();
    auto closed = std::make_unique<CNodeTracker>();
    ASSERT_TRUE(closed->Attach(cache));
    closed->SetExpanded(*node, true, true);
    closed.reset();

    // Out of the cache, as an item is while the server decides on its deletion.
    std::unique_ptr<COutlineNode> taken = cache.Take(*node);
    ASSERT_TRUE(taken);
    CNodeTracker next;
    // The node is outside the cache at this moment, so clearing the flags of cached nodes cannot
    // reach it; stale ones have to go when it is inserted.
    ASSERT_TRUE(next.Attach(cache));
    // Must precede the move below, which leaves `taken` empty.
    before->SetNextSibling(taken.get());
    cache.Insert(std::move(taken));
    EXPECT_FALSE(next.IsExpanded(*node) || next.TestBits(*node));
    EXPECT_TRUE(next.SetExpanded(*node, true, false));
}
