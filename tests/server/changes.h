#pragma once

#include "tests/server/store/stored_item.h"

class CFlat;
class CPeer;
class CServer;
class CUserView;

/// Changes the store and tells the clients whom that concerns, except the one that asked. It checks no rights.
class CChanges {
public:
    /// `origin` is null for a change that comes from a test.
    CChanges(CServer& server, const CPeer* origin) : m_server(server), m_origin(origin) {}

    /// Adds the item as of now, and as read by `user`, who is its author unless it is posted anonymously.
    StoredItem& Add(Draft draft, Id user, bool anonymous = false);
    void Remove(const StoredItem& item);
    /// kNoId unlocks.
    void SetLockOwner(StoredItem& document, Id user);

    // For a caller that has changed the store itself, or is about to remove from it.
    void AnnounceAdded(const StoredItem& item);
    /// An item that keeps its old id does not belong at the end of its new list, so that is fetched again.
    void AnnounceMovedIn(const StoredItem& item);
    void AnnounceRemoving(const StoredItem& item);
    void AnnounceDocumentChanged(const StoredItem& document);
    void AnnounceContentChanged(const StoredItem& item);

private:
    template <class Tell>
    void ForEachReader(const StoredItem& item, Tell tell);

    CServer& m_server;
    const CPeer* m_origin;
};

/// The list update that has a subscriber fetch the section's discussions again.
CFlat MakeRefetchUpdate(const CUserView& view, const StoredItem& section);
