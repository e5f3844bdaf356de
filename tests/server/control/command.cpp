#include "tests/server/control/command.h"

#include "tests/server/peer.h"

StoredItem& Command::GetItem(const std::string& key) const
{
    if (StoredItem* item = store.Find(static_cast<Id>(Number(key))))
        return *item;
    const std::string title = Text(key);
    for (const auto& [id, item] : store.GetItems()) {
        if (!title.empty() && item.title == title)
            return store.Get(id);
    }
    throw CommandError{"no such " + key + ": " + title};
}

Account& Command::GetAccount(const std::string& key) const
{
    if (Account* account = store.FindAccount(GetItem(key).id))
        return *account;
    throw CommandError{"not a user: " + Text(key)};
}

std::vector<CPeer*> Command::GetPeers() const
{
    std::vector<CPeer*> peers = server.GetPeers();
    if (Has("user"))
        std::erase_if(peers, [user = GetAccount().user](const CPeer* peer) { return peer->GetUserId() != user; });
    return peers;
}
