/*
 * Finds users by id through weak references, while a list of strong ones, most recent first, keeps
 * up to 256 alive. Add and Lookup both move a user to the front of that list.
 */
#include "client/vosk/model/user_cache.h"

#include "client/vosk/model/user.h"

void CUserCache::Add(UserRef user)
{
    Entry& entry = m_entries[user->GetId()];
    if (entry.held)
        m_held.erase(*entry.held);
    entry.user = user;
    entry.held = m_held.insert(m_held.begin(), std::move(user));

    if (m_held.size() > kCapacity)
        ReleaseOldest();
}

UserRef CUserCache::Lookup(ItemId id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return nullptr;

    // Splicing moves the node without invalidating the iterator stored in the entry.
    if (found->second.held)
        m_held.splice(m_held.begin(), m_held, *found->second.held);
    UserRef user = found->second.user.lock();
    if (!user)
        m_entries.erase(found);
    return user;
}

void CUserCache::ReleaseOldest()
{
    const auto oldest = std::prev(m_held.end());
    // The iterator must be cleared before pop_back invalidates it, or a later Add or Lookup would
    // use it.
    for (auto& [id, entry] : m_entries) {
        if (entry.held == oldest)
            entry.held.reset();
    }
    m_held.pop_back();
    std::erase_if(m_entries, [](const auto& pair) { return pair.second.user.expired(); });
}
