#include "tests/server/control/command.h"

#include "tests/server/peer.h"

#include <algorithm>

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

namespace {

/// The words in alphabetical order. What each takes is in the server's README.md.
void OnHelp(Command& command)
{
    std::vector<std::string_view> words;
    for (const CommandEntry& entry : CCommandTable::GetEntries())
        words.push_back(entry.key);
    std::ranges::sort(words);
    for (const std::string_view word : words)
        command.Answer({{"command", std::string(word)}});
}

const CCommandTable kCommands{{"help", OnHelp}};

} // namespace
