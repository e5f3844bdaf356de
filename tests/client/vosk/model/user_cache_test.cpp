/*
 * Checks that CUserCache forgets the least recently used of more than 256 users, unless an item
 * still holds them.
 */
#include "client/vosk/model/user_cache.h"

#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"

#include <gtest/gtest.h>

namespace {

void AddUsers(CUserCache& cache, ItemId first, ItemId last)
{
    for (ItemId id = first; id <= last; ++id)
        cache.Add(std::make_shared<CUser>(id));
}

} // namespace

TEST(UserCache, TheLeastRecentlyUsedOfMoreThan256IsForgotten)
{
    CUserCache cache;
    AddUsers(cache, 1001, 1256);
    // The lookup counts as use, so 1002 is the oldest when user 1257 comes as number 257.
    ASSERT_TRUE(cache.Lookup(1001));

    AddUsers(cache, 1257, 1257);
    EXPECT_FALSE(cache.Lookup(1002));
    EXPECT_TRUE(cache.Lookup(1001));
    EXPECT_TRUE(cache.Lookup(1003));
}

TEST(UserCache, AnAuthorIsFoundUntilTheLastItemLetsGo)
{
    CUserCache cache;
    AddUsers(cache, 1001, 1001);
    auto message = std::make_unique<CMessage>();
    message->SetAuthor(cache.Lookup(1001));

    AddUsers(cache, 1002, 1600);
    // Setting the author it already has must not release the last reference on the way.
    message->SetAuthor(message->GetAuthor());
    ASSERT_TRUE(message->GetAuthor());
    EXPECT_EQ(cache.Lookup(1001), message->GetAuthor());

    message.reset();
    EXPECT_FALSE(cache.Lookup(1001));
}
