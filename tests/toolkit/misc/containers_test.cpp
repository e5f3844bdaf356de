#include "toolkit/misc/ptr_array.h"
#include "toolkit/misc/sorted_string_list.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

TEST(PtrArray, ASortedArrayRefusesDuplicatesAndFindsNeighbours)
{
    CFarPtrArray<int> array([](int element, int key) { return element - key; });
    for (const int value : {5, 1, 3})
        EXPECT_TRUE(array.InsertSorted(value));
    {
        const CExpectAssertions duplicate;
        EXPECT_FALSE(array.InsertSorted(3));
    }
    EXPECT_EQ(std::vector(array.begin(), array.end()), (std::vector{1, 3, 5}));

    const struct {
        int key, equal, insertionPoint, floor;
    } cases[] = {{0, -1, 0, -1}, {1, 0, 0, 0}, {4, -1, 2, 1}, {5, 2, 2, 2}, {6, -1, 3, 2}};
    for (const auto& [key, equal, insertionPoint, floor] : cases) {
        EXPECT_EQ(array.Search(key), equal) << key;
        EXPECT_EQ(array.Search(key, SearchResult::InsertionPoint), insertionPoint) << key;
        EXPECT_EQ(array.Search(key, SearchResult::Floor), floor) << key;
    }
    EXPECT_EQ(array.WrapIndex(0, -1), 2);
    EXPECT_EQ(array.WrapIndex(2, 1), 0);
}

TEST(PtrArray, AnOwningArrayDeletesAllButWhatItHandsOver)
{
    using Token = std::shared_ptr<int>;
    const Token token = std::make_shared<int>();
    const auto countLive = [&] { return token.use_count() - 1; };

    COwningPtrArray<Token> array;
    for (int i = 0; i < 3; ++i)
        array.Add(std::make_unique<Token>(token));
    Token* last = array.Add(std::make_unique<Token>(token));

    array.DeleteAt(0);
    array.SetAt(0, nullptr);
    EXPECT_EQ(countLive(), 2);
    const std::unique_ptr<Token> taken = array.RemoveAt(array.Find(last));
    array.RemoveAll();
    EXPECT_EQ(taken.get(), last);
    EXPECT_EQ(countLive(), 1);
}

TEST(SortedStringList, KeepsTheWordsOfOneFirstCharacterTogether)
{
    const std::vector<std::string> sorted{"Zoo", "ea", "ez", "\xE9z"};
    CSortedStringList list;
    CSortedStringList other;
    for (const int index : {3, 1, 0, 2})
        EXPECT_TRUE(list.Insert(sorted[index]));
    EXPECT_FALSE(list.Insert("ea"));
    EXPECT_EQ(std::vector(list.begin(), list.end()), sorted);

    for (const std::string& word : sorted) {
        EXPECT_NE(list.Compare(other), 0);
        other.Insert(word);
    }
    EXPECT_EQ(list.Compare(other), 0);
}
