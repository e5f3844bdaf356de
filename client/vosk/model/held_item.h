#pragma once

#include "toolkit/outline/node_ref.h"

class CItem;

/// A window's hold on the item that its work is about: the item that a reply answers, or the folder into which a new
/// subject goes. It keeps the item in the cache as a node reference does, but not against the server. When the server
/// removes the item, or one above it, the hold lets go, so that the item leaves as it would if no window were open,
/// and the window finds the hold empty when it next needs the item. The program's own removals leave it alone, and are
/// refused while it holds, as they are for any node reference.
///
/// Owned by its window, which releases it before the Vosk of its item deletes the cache.
class CHeldItem {
public:
    explicit CHeldItem(CItem* item);
    ~CHeldItem();
    CHeldItem(const CHeldItem&) = delete;
    CHeldItem& operator=(const CHeldItem&) = delete;

    CItem* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    /// Holds the item against the server too, for as long as the caller keeps it.
    CNodeRef GetRef() const { return m_ref; }
    void Release() { m_ref.Release(); }
    /// Whether the hold was let go because the server removed the item.
    bool WasRemovedByServer() const { return m_removedByServer; }

    /// The server no longer has the item: every hold on it, or on an item below it, lets go. Nothing is told and
    /// nothing waits, so the caller may remove the item straight away.
    static void LetGoOfRemoved(const CItem& item);

private:
    CNodeRef m_ref;
    bool m_removedByServer = false;
};
