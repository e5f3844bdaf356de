#pragma once

#include <cstdint>

#include "tests/server/store/store.h"

using ItemList = std::vector<const StoredItem*>;

/// The store as one user sees it: what that user's rights let through, with the user's marks and what is unread. Made
/// for the moment, as it refers to the account.
class CUserView {
public:
    /// The user must have an account.
    CUserView(const CStore& store, Id user) : m_store(store), m_account(*store.FindAccount(user)) {}

    const CStore& GetStore() const { return m_store; }
    const Account& GetAccount() const { return m_account; }
    const StoredItem& GetUser() const { return m_store.Get(m_account.user); }
    bool IsAdministrator() const { return GetUser().As<UserData>().isAdministrator; }

    /// Null when there is no such item, or none that the user may have. Finds the user's marks too.
    const StoredItem* Find(Id id) const;
    /// In the section that is or holds the item.
    Rights GetRights(const StoredItem& item) const;

    /// Null at the root level, and for users and groups.
    const StoredItem* GetParent(const StoredItem& item) const;
    /// The section that is or holds the item.
    const StoredItem* GetSection(const StoredItem& item) const;
    /// The item, or the one above it, that lies in a post box.
    const StoredItem* GetTopLevelItem(const StoredItem& item) const;
    /// The item, or the nearest above it, that is a subject, a folder or a document.
    const StoredItem* GetDiscussion(const StoredItem& item) const;
    /// The names of a section and of those above it, without the root level's, joined by colons.
    std::string GetPath(const StoredItem& section) const;

    /// Of the root level for null. The user's own children are the marks and the FYIs.
    /// At most `most` of them, those after `after` if it is given. A list of many thousands is asked for a few at a
    /// time, and each time all of it would be looked up.
    ItemList GetChildren(const StoredItem* parent, size_t most = SIZE_MAX, const StoredItem* after = nullptr) const;
    ItemList GetLaterSiblings(const StoredItem& item, size_t most = SIZE_MAX) const;

    bool IsUnread(const StoredItem& item) const { return m_account.IsUnread(item.id); }
    /// For a section, among its own postings.
    bool HasUnreadBelow(const StoredItem& item) const;
    bool HasUnreadInSubsections(const StoredItem& section) const;
    /// Whether a list of new items shows it.
    bool HasNews(const StoredItem& item) const;
    /// The level of the user's mark on the item, in its bits.
    uint8_t GetTrackBits(const StoredItem& item) const;

private:
    bool IsVisible(const StoredItem& item) const;
    Rights GetSectionRights(const StoredItem& section) const;

    const CStore& m_store;
    const Account& m_account;
};
