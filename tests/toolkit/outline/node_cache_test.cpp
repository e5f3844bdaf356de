/*
 * Checks how the node cache accounts for, evicts and discards nodes, and how references and the
 * outline model behave around it. The digits of an id are its path, so 123 is the third child of
 * 12, and Walk loads what lies on the way there, earlier siblings included. A test node costs 100
 * unless its size is changed. Eviction works from the ends of lists, taking nodes with no loaded
 * child or next sibling, and marks the broken link NODE_DROPPED so that it can be fetched again.
 * Locks held by CNodeRef stop both eviction and discarding.
 */
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"
#include "tests/toolkit/outline/test_tree.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Ids = std::set<uint32_t>;

// Far above what these trees cost, so no trim interferes.
constexpr int32_t kRoomy = 1000000;

/// Eleven nodes: one more than a limit of 1000 holds, and not yet trimmed. The leaves are, oldest first, 113, 123
/// and 131.
void LoadEleven(CTreeTestModel& model)
{
    for (const uint32_t id : {113, 123, 131})
        model.Walk(id);
    ASSERT_EQ(model.GetCache()->GetTotalSize(), 1100);
}

} // namespace

TEST(NodeCache, ATrimTakesTheOldestLeavesUntilItIsBelowFourFifths)
{
    CTreeTestModel model(1000, false);
    LoadEleven(model);
    model.Walk(132);
    // Once 113 is gone, 112 and then 111 end their list and are older than 123, so these four go.
    // Node 11 stays because 12 hangs on it. Twelve nodes less four cost 800.
    EXPECT_EQ(model.Loaded(), (Ids{1, 11, 12, 121, 122, 13, 131, 132}));
    EXPECT_EQ(model.GetCache()->GetTotalSize(), 800);
    EXPECT_EQ(model.Walk(11)->GetFirstChild(), NODE_DROPPED);
    EXPECT_EQ(model.Walk(122)->GetNextSibling(), NODE_DROPPED);
}

TEST(NodeCache, NavigationKeepsANodeYoung)
{
    CTreeTestModel model(1000, false);
    LoadEleven(model);
    // Makes the list under 11 younger than the one under 12. The trim takes 123, 122 and 121
    // first, and 113 is the oldest end left.
    model.Walk(113);
    model.Walk(132);
    EXPECT_EQ(model.Loaded(), (Ids{1, 11, 111, 112, 12, 13, 131, 132}));
}

TEST(NodeCache, ATrimSparesWhatIsLockedAwaitedOrUnwilling)
{
    const std::function<void(CTreeTestNode&, bool)> protections[] = {
        [](CTreeTestNode& node, bool on) { on ? node.Lock() : node.Unlock(); },
        [](CTreeTestNode& node, bool on) { node.SetNextSibling(on ? NODE_REQUESTED : NODE_DROPPED); },
        [](CTreeTestNode& node, bool on) {
            node.discardable = !on;
            // A node that has refused is not asked again at each insertion; using it once makes it
            // a candidate again.
            const CNodeRef use = &node;
        },
    };
    for (const auto& protect : protections) {
        CTreeTestModel model(0, false);
        CTreeTestNode& node = *model.Walk(112).As<CTreeTestNode>();
        // Walk's own lock has gone by now, so the protection must be in place before the next
        // fetch, which trims at a limit of 0.
        protect(node, true);
        model.Walk(123);
        model.Walk(13);
        // Sparing 112 also keeps 111, 11 and 1, through which it is reached.
        EXPECT_EQ(model.Loaded(), (Ids{1, 11, 111, 112, 12, 13}));

        protect(node, false);
        model.Walk(131);
        EXPECT_EQ(model.Loaded(), (Ids{1, 11, 12, 13, 131}));
    }
}

TEST(NodeCache, TheNewestNodeIsNeverEvicted)
{
    CTreeTestModel model(0, false);
    COutlineNode& parent = *model.Walk(11);
    model.Walk(12);
    model.LinkFirstChild(&parent, std::make_unique<CTreeTestNode>(111));
    // Node 12 was the newest until 111 came, and both are still there despite the limit of 0.
    EXPECT_EQ(model.Loaded(), (Ids{1, 11, 12, 111}));
}

TEST(NodeCache, ALongListAboveTheLimitIsNotWalkedAtEveryInsertion)
{
    CTreeTestModel model(1000, false);
    const CNodeRef first = model.Walk(11);
    first.As<CTreeTestNode>()->discardable = false;
    const CNodeRef pinnedLeaf = model.Walk(111);
    CTreeTestNode& unwilling = *model.Walk(1111).As<CTreeTestNode>();
    unwilling.discardable = false;

    CNodeRef last = first;
    // Holding `last` locks the end of the list and the other nodes have a next sibling, so nothing
    // can be evicted however far the total is above the limit.
    for (uint32_t id = 10000; id < 110000; ++id)
        last = model.LinkNextSibling(*last, std::make_unique<CTreeTestNode>(id));

    EXPECT_EQ(model.GetCache()->GetTotalSize(), 100 * 100004);
    // A search at each insertion would have asked this node about 100000 times.
    EXPECT_EQ(unwilling.timesAsked, 1);
}

TEST(NodeCache, ANodeGivesBackWhatItWasCharged)
{
    CTreeTestModel model(kRoomy, false);
    CNodeCache& cache = *model.GetCache();
    model.Walk(11).As<CTreeTestNode>()->size = 70000;
    model.Walk(12).As<CTreeTestNode>()->size = 40000;
    cache.Recharge(*cache.FindByID(12));
    // Node 11 grew without a Recharge and still counts 100, so the total is 100 + 100 + 40000. On
    // leaving it must give back those 100, not its present 70000, or the total would go negative.
    EXPECT_EQ(cache.GetTotalSize(), 40200);
    EXPECT_TRUE(cache.DiscardChildren(*model.GetRoot()));
    EXPECT_EQ(cache.GetTotalSize(), 100);
}

TEST(NodeCache, ACacheThatWasNotMeantToFillSaysSoAndTrims)
{
    CTreeTestModel model(1000, true);
    LoadEleven(model);
    // Set up after LoadEleven, which exceeds the limit by one node without an assertion; the next
    // insertion raises it.
    const CExpectAssertions full;
    model.Walk(132);
    EXPECT_EQ(model.GetCache()->GetTotalSize(), 800);
}

TEST(NodeCache, DiscardingAsksForLockedNodesAndStopsAtOneThatIsKept)
{
    CTreeTestModel model(kRoomy, false);
    CNodeCache& cache = *model.GetCache();
    LoadEleven(model);
    CNodeRef held = model.Walk(122);

    EXPECT_FALSE(cache.DiscardChildren(*model.GetRoot()));
    // The list under 11 was emptied before the held 122 stopped the work, so 13 and 131 were not
    // reached. Node 11 remains as part of the root's list.
    EXPECT_EQ(model.Loaded(), (Ids{1, 11, 12, 121, 122, 123, 13, 131}));

    // The holder retreats to a node that has been looked at already.
    model.onRelease = [&](COutlineNode& node) { held = node.GetPrevSibling(); };
    EXPECT_TRUE(cache.DiscardChildren(*model.GetRoot()));
    EXPECT_EQ(model.GetRoot()->GetFirstChild(), NODE_DROPPED);
    EXPECT_EQ(cache.GetTotalSize(), 100);
}

TEST(NodeCache, AListThatAHoldKeptIsDiscardedOnceFromTheMainLoopWhenTheHoldGoes)
{
    CTreeTestModel model(kRoomy, false);
    CNodeCache& cache = *model.GetCache();
    LoadEleven(model);
    CNodeRef held = model.Walk(122);
    int retries = 0;
    const auto discardOrWait = [&](COutlineNode& node) {
        if (!cache.DiscardChildren(node))
            cache.RetryWhenLetGo(node, [&] { ++retries; });
    };
    discardOrWait(*model.GetRoot());
    // Waiting twice for the same list must still lead to a single retry.
    discardOrWait(*model.GetRoot());

    // Walking the list locks and lets go of others, and a second hold on the same node keeps it.
    model.Walk(131);
    CNodeRef again = held;
    held.Release();
    Settle();
    EXPECT_EQ(retries, 0);

    again.Release();
    // Letting go only schedules the retry; it runs from the main loop, where the code that
    // released the node has finished.
    EXPECT_EQ(retries, 0);
    Settle();
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(cache.DiscardChildren(*model.GetRoot()));
    // The list is loaded and let go once more, but the earlier wait has been used up.
    model.Walk(122).Release();
    Settle();
    EXPECT_EQ(retries, 1);
}

TEST(NodeCache, AHeldListWhoseNodeGoesFirstIsNotRetried)
{
    CTreeTestModel model(kRoomy, false);
    CNodeCache& cache = *model.GetCache();
    LoadEleven(model);
    CNodeRef held = model.Walk(122);
    ASSERT_FALSE(cache.DiscardChildren(*cache.FindByID(12)));
    bool retried = false;
    cache.RetryWhenLetGo(*cache.FindByID(12), [&] { retried = true; });

    // The hold goes as the node's own list is discarded.
    model.onRelease = [&](COutlineNode&) { held.Release(); };
    EXPECT_TRUE(cache.DiscardChildren(*model.GetRoot()));
    Settle();
    EXPECT_FALSE(retried);
}

TEST(NodeCache, DiscardingReopensAnEmptyListAndLeavesARequestAlone)
{
    CTreeTestModel model(kRoomy, false);
    const CNodeRef root = model.Walk(1);
    // A null link means that the list is known to be empty, and discarding turns it into one to be
    // fetched again. A pending request must stay, since its answer is still to come.
    for (const auto& [before, after] : {std::pair{NodeLink(), NODE_DROPPED}, {NODE_REQUESTED, NODE_REQUESTED}}) {
        root->SetFirstChild(before);
        EXPECT_TRUE(model.GetCache()->DiscardChildren(*root));
        EXPECT_EQ(root->GetFirstChild(), after);
    }
}

TEST(NodeCache, RemovalLeavesNoNodeThatCannotBeReached)
{
    CTreeTestModel model(kRoomy, false);
    CNodeCache& cache = *model.GetCache();
    LoadEleven(model);

    // Linking 111 and 113 to each other first keeps 113 reachable, so removing 112 takes just that
    // node.
    cache.FindByID(111)->SetNextSibling(cache.FindByID(113));
    cache.FindByID(113)->SetPrevSibling(cache.FindByID(111));
    EXPECT_TRUE(cache.Remove(*cache.FindByID(112)));
    // No links are mended here, so 13 and 131, reached through 12, go along with its children.
    EXPECT_TRUE(cache.Remove(*cache.FindByID(12)));
    EXPECT_EQ(model.Loaded(), (Ids{1, 11, 111, 113}));
    EXPECT_EQ(cache.GetTotalSize(), 400);

    const CNodeRef held = model.Walk(111);
    const CExpectAssertions stillLocked;
    EXPECT_FALSE(cache.Remove(*held));
}

TEST(NodeCache, RandomUseKeepsTreeAndTotalInStep)
{
    // The fixed seed repeats the same steps in each run.
    std::mt19937 random(1);
    CTreeTestModel model(1500, false);
    CNodeRef held[3];
    // Clears the first two holds but not the third, so discards are sometimes refused.
    model.onRelease = [&](COutlineNode& node) { std::replace(held, held + 2, CNodeRef(&node), CNodeRef()); };

    for (int step = 0; step < 2000; ++step) {
        uint32_t id = 1;
        // Appends up to three digits from 1 to 3: draws of 0 and 2 turn 1 into 11 and then 113.
        for (unsigned depth = random() % 4; depth > 0; --depth)
            id = id * 10 + 1 + random() % 3;
        const CNodeRef node = held[random() % 3] = model.Walk(id);
        ASSERT_EQ(node->GetID(), id);
        if (random() % 8 == 0)
            model.GetCache()->DiscardChildren(*node);
        ASSERT_EQ(model.GetCache()->GetTotalSize(), 100 * std::ssize(model.Loaded()));
    }
}

TEST(NodeRef, CopiesCountAndAReferenceOutlivesItsCache)
{
    auto model = std::make_unique<CTreeTestModel>(kRoomy, false);
    CNodeRef node = model->Walk(11);
    {
        CNodeRef copy = node;
        const CNodeRef moved = std::move(copy);
        copy = moved;
        // Counts node, moved and the reassigned copy; the move itself added no lock.
        EXPECT_EQ(node->GetLockCount(), 3);
    }
    EXPECT_EQ(node->GetLockCount(), 1);
    model.reset();
    // Destroying the cache empties the references to its nodes instead of leaving them dangling.
    EXPECT_TRUE(node.IsNull());
}

TEST(OutlineModel, FetchesEachLinkOnce)
{
    CTreeTestModel model(kRoomy, false);
    for (int round = 0; round < 2; ++round) {
        const CNodeRef last = model.Walk(13);
        EXPECT_TRUE(model.GetNextSibling(last).IsNull());
        EXPECT_EQ(model.GetPrevSibling(last)->GetID(), 12u);
        // Still 5 after the second round, so the answer that 13 has no next sibling is remembered
        // too.
        EXPECT_EQ(model.fetches, 5);
    }
    const CNodeRef node = model.Walk(121);
    EXPECT_EQ(model.GetDepth(node), 2);
    EXPECT_TRUE(model.IsAncestor(node, model.GetRoot()));
    EXPECT_FALSE(model.IsAncestor(node, node) || model.IsAncestor(node, model.Walk(11)));
}

TEST(OutlineModel, HasChildrenFetchesOnlyWhatWasNeverAskedFor)
{
    CTreeTestModel model(kRoomy, false);
    const CNodeRef leaf = model.Walk(1111);
    model.fetches = 0;
    EXPECT_FALSE(model.HasChildren(leaf));
    EXPECT_FALSE(model.HasChildren(leaf));
    // A dropped list did have nodes, so the answer is yes without a fetch, and the count stays at
    // the one made for the first question.
    leaf->SetFirstChildState(NODE_DROPPED);
    EXPECT_TRUE(model.HasChildren(leaf));
    EXPECT_EQ(model.fetches, 1);
}

TEST(OutlineModel, WhatHappensDuringAFetchHolds)
{
    auto model = std::make_unique<CTreeTestModel>(kRoomy, false);
    const CNodeRef node = model->Walk(11);
    // The sibling linked while the fetch runs must win over what the fetch brings.
    model->duringFetch = [&] { model->LinkNextSibling(*node, std::make_unique<CTreeTestNode>(99)); };
    EXPECT_EQ(model->GetNextSibling(node)->GetID(), 99u);

    CTreeTestModel sharing(*model->GetCache());
    sharing.SetRoot(node);
    // Destroys the shared cache in the middle of a fetch; the model must notice that its node has
    // gone and return null.
    sharing.duringFetch = [&] { model.reset(); };
    EXPECT_TRUE(sharing.GetFirstChild(node).IsNull());
    EXPECT_TRUE(sharing.GetFirstChild({}).IsNull());
}
