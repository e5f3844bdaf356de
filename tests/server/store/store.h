#pragma once

#include "tests/server/store/account.h"

#include <string_view>

/// One Vosk, in memory: the items of every kind and the users' accounts. It checks no rights and tells no client.
/// A reference to an item stays good until that item is removed.
class CStore {
public:
    /// Holds the anonymous user and the group of everyone. The first section added is the root section.
    CStore();

    StoredItem* Find(Id id);
    const StoredItem* Find(Id id) const;
    /// Null also when it is of another kind.
    StoredItem* Find(Id id, Kind kind);
    /// For an id that is known to be good.
    StoredItem& Get(Id id) { return m_items.at(id); }
    const StoredItem& Get(Id id) const { return m_items.at(id); }

    /// In the order of their ids. Marks are not among them.
    const std::map<Id, StoredItem>& GetItems() const { return m_items; }
    const std::vector<Id>& GetRootSections() const { return m_rootSections; }

    /// Null for the anonymous user, and for what is no user.
    Account* FindAccount(Id user);
    const Account* FindAccount(Id user) const;
    /// The users with that last name and, if one is given, that first name.
    std::vector<Id> FindUsers(std::string_view lastName, std::string_view firstName) const;
    bool IsMember(Id user, Id group) const;
    /// The users whom these users and groups stand for, each once.
    std::vector<Id> ExpandGroups(const std::vector<Id>& ids) const;

    /// Whether an item of that kind may lie under the parent, which is null at the root level.
    static bool CanHold(const StoredItem* parent, Kind kind);

    /// Numbers and links an item whose parent, author and time are set; marks go to Account::SetMark instead. A section
    /// gets its post box, a user an account and a Personal section, a revision its number.
    StoredItem& Add(Draft draft);
    /// False for what is built in, for a part of another item, and for the last root-level section.
    bool CanRemove(const StoredItem& item) const;
    /// With all that lies below it.
    void Remove(Id id);
    void Move(StoredItem& item, Id newParent);
    /// Gives a private discussion or an FYI to one more user.
    void Deliver(StoredItem& item, Id user);
    /// Takes a private discussion or an FYI from one user; it goes with the last.
    void Withdraw(StoredItem& item, Id user);

    Id NewIds(Id count = 1);
    /// Later ids belong to the next day.
    void BeginDay();
    /// Later ids are numbered from that one on, up to the last sequence that a day has. False if it would go back.
    bool NumberFrom(Id next);

    const StoredItem* FindLastRevision(const StoredItem& document) const;
    /// The postings below a section or a discussion. A document and its first revision count as one.
    size_t CountItemsBelow(const StoredItem& item) const;
    size_t CountSections() const;

private:
    StoredItem& Insert(StoredItem item, Id id);
    void AddFile(StoredItem file, StoredItem& owner);
    void AddPostBox(const StoredItem& section);
    void OpenAccount(StoredItem& user);
    /// The lists in which the item appears.
    std::vector<std::vector<Id>*> GetHolders(const StoredItem& item);
    void Link(const StoredItem& item);
    void Unlink(const StoredItem& item);
    static std::vector<Id>& GetAudience(StoredItem& item);

    std::map<Id, StoredItem> m_items;
    std::map<Id, Account> m_accounts;
    std::vector<Id> m_rootSections;
    Id m_nextId;
    /// The sequence number that the day cannot reach.
    Id m_dayEnd;
};
