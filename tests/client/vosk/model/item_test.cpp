/*
 * Checks the item model without any window or server: which kinds may lie under which, how items
 * are named, how fetched text and pending ids are merged, and how trees are measured and walked.
 * Most tests build a small tree by hand with CItemTreeBuilder and then ask its items or the free
 * functions about it. Links can also hold markers for neighbours that are not there, and depth and
 * iteration have to take these into account.
 */
#include "client/vosk/model/folder.h"
#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "tests/client/vosk/model/item_tree_builder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Ids = std::vector<ItemId>;

// Runs the iterator to its end, after which it is used up. Items that are missing leave no entry
// in the result.
Ids Walk(CItemIterator& items)
{
    Ids ids;
    while (const CItem* item = items.Next())
        ids.push_back(item->GetId());
    return ids;
}

} // namespace

TEST(Item, EachKindLiesOnlyUnderItsOwnKindsOfParent)
{
    CItemTreeBuilder tree;
    // None of the items has a parent, as CanBeChildOf() is asked about every pair, including each
    // kind with itself.
    const std::map<char, const CItem*> kinds = {
        {'a', &tree.Add<CAttachment>(nullptr)},   {'b', &tree.Add<CBulletin>(nullptr)},
        {'d', &tree.Add<CFileDocument>(nullptr)}, {'f', &tree.Add<CFolder>(nullptr)},
        {'k', &tree.Add<CMark>(nullptr)},         {'m', &tree.Add<CMessage>(nullptr)},
        {'p', &tree.Add<CPostBox>(nullptr)},      {'r', &tree.Add<CRevision>(nullptr)},
        {'s', &tree.Add<CSection>(nullptr)},      {'t', &tree.Add<CSubject>(nullptr)},
    };
    // Maps a child's letter to those of its permitted parents. The letters must be in alphabetical
    // order, since the loop below collects them in the order of the map. An attachment fits under
    // none of these kinds.
    const std::map<char, std::string> allowed = {
        {'a', ""},      {'b', "p"}, {'d', "f"}, {'f', "fp"}, {'k', "p"},
        {'m', "bdfmt"}, {'p', "s"}, {'r', "d"}, {'s', "s"},  {'t', "dfp"},
    };
    for (const auto& [childKind, child] : kinds) {
        std::string parents;
        for (const auto& [parentKind, parent] : kinds) {
            if (child->CanBeChildOf(*parent))
                parents += parentKind;
        }
        EXPECT_EQ(parents, allowed.at(childKind)) << childKind;
    }
}

TEST(Item, ASectionIsNamedByItsCountAndByItsPathBelowTheRoot)
{
    CItemTreeBuilder tree;
    auto& root = tree.Add<CSection>(nullptr);
    auto& sales = tree.Add<CSection>(&root);
    auto& north = tree.Add<CSection>(&sales);
    root.SetName("Root");
    sales.SetName("Sales");
    north.SetName("North");

    // The root's name is left out of the path, but a root itself is still called by its own name.
    EXPECT_EQ(north.GetHeadlineText(), "Sales:North");
    EXPECT_EQ(root.GetHeadlineText(), "Root");
    EXPECT_EQ(north.GetFullTitle(), "Section North");
    EXPECT_EQ(north.GetDepth(), 2);
    // Covers the three forms: no suffix for none, the singular for one and the plural beyond.
    for (const auto& [count, title] : {std::pair(0, "North"), {1, "North (1 reply)"}, {12, "North (12 replies)"}}) {
        north.SetChildCount(static_cast<uint16_t>(count));
        EXPECT_EQ(north.GetTitle(), title);
    }
}

TEST(Item, ATitleIsTheFirstLineAndIsCutOnlyWhenMoreFollow)
{
    const std::string longLine(250, 'x');
    EXPECT_EQ(GetFirstLine("One\r\nTwo"), "One");
    // The first line of 250 characters is cut to 200 because another follows. Alone, the same line
    // is kept whole.
    EXPECT_EQ(GetFirstLine(longLine + "\r\nTwo"), std::string(200, 'x'));
    EXPECT_EQ(GetFirstLine(longLine), longLine);
}

TEST(Item, ARevisionIsNamedAfterItsDocument)
{
    CItemTreeBuilder tree;
    auto& document = tree.Add<CFileDocument>(nullptr);
    auto& first = tree.Add<CRevision>(&document, 11);
    auto& second = tree.Add<CRevision>(&document, 12);
    document.SetName("plan.doc");
    // A revision is current when its id matches this one, not because its number is the highest.
    document.SetCurrentRevisionId(12);
    first.SetNumber(1);
    second.SetNumber(2);

    EXPECT_EQ(first.GetHeadline(), "plan.doc v1");
    EXPECT_EQ(first.GetTitle(), "Created.");
    EXPECT_EQ(second.GetHeadline(), "plan.doc v2 (Current)");
    EXPECT_EQ(second.GetTitle(), "");
    EXPECT_EQ(document.GetContentId(), 12u);
    // Without a document there is nothing to compare the id with, and the answer must be no.
    EXPECT_FALSE(tree.Add<CRevision>(nullptr).IsCurrentRevision());
}

TEST(Item, TheRestOfATextIsNotDoubledWhenItIsFetchedAgain)
{
    CMessage inParts;
    inParts.SetTextStart("ha");
    // The rest equals the start on purpose. It must still be appended, so comparing the two texts
    // is not enough to detect a repeated fetch.
    inParts.SetTextRest("ha");
    EXPECT_EQ(inParts.GetText(), "haha");
    // A second rest replaces the first: "ha" stays and "ppy" takes the place of the other "ha".
    inParts.SetTextRest("ppy");
    EXPECT_EQ(inParts.GetText(), "happy");

    CMessage whole;
    whole.SetText("Hello, world");
    // A text that was set whole already contains its rest, so nothing may be added.
    whole.SetTextRest(", world");
    EXPECT_EQ(whole.GetText(), "Hello, world");
}

TEST(Item, PendingIdsAreComparedOnlyWithThoseKnownBefore)
{
    CPostBox box;
    box.AddPendingIds(Ids{1, 5});
    box.AddPendingIds(Ids{5, 7});
    box.AddPendingIds(Ids{3, 1});
    // The second call adds only 7, as 5 is known, and the third only 3, as 1 is known. New ids go
    // to the end without sorting.
    EXPECT_EQ(box.GetPendingIds(), (Ids{1, 5, 7, 3}));
    // An empty list clears what was pending instead of adding nothing.
    box.AddPendingIds({});
    EXPECT_FALSE(box.HasPendingIds());
}

TEST(Item, SingleRepliesStayInOneColumnUntilASecondArrives)
{
    CItemTreeBuilder tree;
    auto& subject = tree.Add<CSubject>(&tree.Add<CPostBox>(nullptr));
    auto& reply = tree.Add<CMessage>(&subject);
    auto& only = tree.Add<CMessage>(&reply);
    auto& below = tree.Add<CMessage>(&only);
    const auto depths = [&] {
        return std::vector{subject.GetDepth(), reply.GetDepth(), only.GetDepth(), below.GetDepth()};
    };
    // A chain of only replies stays at depth 1 however long it gets.
    EXPECT_EQ(depths(), (std::vector{0, 1, 1, 1}));

    // The second child of the reply moves both children to depth 2, and the message below the
    // older one has to follow.
    EXPECT_EQ(tree.Add<CMessage>(&reply).GetDepth(), 2);
    EXPECT_EQ(depths(), (std::vector{0, 1, 2, 2}));

    // A dropped neighbour still counts as a sibling, so the message is no longer an only reply and
    // goes one deeper than its parent, from 2 to 3.
    below.SetNextSibling(NODE_DROPPED);
    below.UpdateDepth();
    EXPECT_EQ(below.GetDepth(), 3);
}

TEST(ItemTree, WalksUpwardsStopAtTheRightLevel)
{
    CItemTreeBuilder tree;
    auto& section = tree.Add<CSection>(nullptr);
    auto& box = tree.Add<CPostBox>(&section);
    auto& folder = tree.Add<CFolder>(&box);
    auto& subject = tree.Add<CSubject>(&folder);
    auto& reply = tree.Add<CMessage>(&tree.Add<CMessage>(&subject));

    // Skips the message in between and goes up to the subject. A folder has no such ancestor and
    // gives null.
    EXPECT_EQ(FindCountedAncestor(reply), &subject);
    EXPECT_EQ(FindCountedAncestor(folder), nullptr);
    EXPECT_EQ(FindContainer(folder), &box);
    EXPECT_EQ(FindDiscussionTop(subject), &subject);
    // The top-level item is the one directly inside the post box, here the folder. The box itself
    // lies above that level.
    EXPECT_EQ(GetTopLevelItem(reply), &folder);
    EXPECT_EQ(GetTopLevelItem(box), nullptr);
    EXPECT_EQ(FindSection(reply), &section);
}

TEST(ItemIterators, AWalkGoesOnPastMissingItemsAndRemembersThem)
{
    CItemTreeBuilder tree;
    auto& top = tree.Add<CSubject>(nullptr);
    auto& a = tree.Add<CMessage>(&top, 1);
    auto& a1 = tree.Add<CMessage>(&a, 11);
    auto& a2 = tree.Add<CMessage>(&a, 12);
    auto& b = tree.Add<CMessage>(&top, 2);
    // A gap beside the top lies outside both walks, so it must not make either count as
    // incomplete.
    top.SetNextSibling(NODE_DROPPED);

    // The first three members are links placed at the edges of the tree, where an empty link means
    // that nothing follows. A gap below the first level spoils only the walk over all descendants,
    // while one after the last child spoils both.
    const struct {
        NodeLink belowA1, afterA2, afterB;
        bool descendantsComplete, childrenComplete;
    } cases[] = {
        {{}, {}, {}, true, true},
        {NODE_UNKNOWN, {}, {}, false, true},
        {{}, NODE_DROPPED, {}, false, true},
        {{}, {}, NODE_REQUESTED, false, false},
    };
    for (const auto& test : cases) {
        // All three links are set in every round, so no marker is left over from the case before.
        a1.SetFirstChild(test.belowA1);
        a2.SetNextSibling(test.afterA2);
        b.SetNextSibling(test.afterB);

        CDescendantIterator descendants(top);
        // Asked before the walk, and the walk must still deliver all items afterwards.
        EXPECT_EQ(descendants.IsComplete(), test.descendantsComplete);
        EXPECT_EQ(Walk(descendants), (Ids{1, 11, 12, 2}));
        CChildIterator children(top);
        EXPECT_EQ(Walk(children), (Ids{1, 2}));
        // Asked after the walk, because gaps are noted only as the iterator comes upon them.
        EXPECT_EQ(children.MetMissingItems(), !test.childrenComplete);
    }
}
