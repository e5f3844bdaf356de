#pragma once

#include "client/vosk/model/item.h"

#include <list>
#include <unordered_map>

/// The users that a connection has met, so that an author is asked for only once. It keeps the most recently used
/// ones alive itself, and finds any other for as long as some item names that user.
class CUserCache {
public:
    static constexpr size_t kCapacity = 256;

    /// Takes the place of a user with the same id.
    void Add(UserRef user);
    /// Null for a user who is not known.
    UserRef Lookup(ItemId id);

private:
    /// The users that the cache keeps alive, the most recently used first.
    using HeldUsers = std::list<UserRef>;

    struct Entry {
        std::weak_ptr<CUser> user;
        std::optional<HeldUsers::iterator> held;
    };

    void ReleaseOldest();

    HeldUsers m_held;
    std::unordered_map<ItemId, Entry> m_entries;
};
