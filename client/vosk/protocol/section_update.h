#pragma once

#include "client/vosk/model/item.h"

#include <functional>

class CFileDocument;
class CFlat;
class CPostBox;
class CSection;

/// Applies one message about the changes in a section to the tree, and tells the views. Made on the stack for that
/// message, of which it applies nothing unless it is whole.
class CSectionUpdate {
public:
    /// `getContextItem` gives the item whose children the subscribing view lists, if that view is still there.
    CSectionUpdate(CVosk& vosk, CSection& section, std::function<CItem*()> getContextItem);

    void OnEvent(CFlat& message);
    void OnListUpdate(CFlat& message, int count);

private:
    struct ItemPath {
        ItemId topId;
        ItemId parentId;
        ItemId itemId;
    };
    struct ListEntry;

    bool Begin(const CFlat& message);
    bool BeginEvent(const CFlat& message);
    bool IsLive() const;
    void Notify(CItem& item, ItemChanges changes) const;
    CItem* FindPosting(ItemId id) const;
    CFileDocument* FindDocument(ItemId id) const;

    void OnItemRemoved(const ItemPath& path);
    void OnItemAdded(const ItemPath& path, ItemType type);
    void OnDiscussionAdded(ItemId id, ItemType type);
    CItem* FindDisplacedDiscussion(ItemId id, ItemType type) const;
    void OnDiscussionChanged(ItemId topId);
    void OnDocumentLocked(CFlat& message);
    void OnDocumentChanged(CFlat& message);
    void SetLockOwner(ItemId documentId, UserRef owner);
    void OnContentChanged(ItemId id);

    static std::vector<ListEntry> ReadListEntries(CFlat& message, int count);
    void ApplyListEntry(const ListEntry& entry);
    void OnItemsDeletedBelow(CItem& item, const ListEntry& entry);
    void OnItemsAddedBelow(CItem& item, const ListEntry& entry);

    void MarkDiscussionsIncomplete();
    void RefetchItemInView(CItem& item);
    void RefetchContextChildren();
    void DiscardChildrenAfter(CItem& item, ItemChanges changes);
    void AddNewItemById(ItemId id);
    void InsertNewChildOrRefetch(CItem& holder, int index);

    WeakRef<CVosk> m_vosk;
    WeakRef<CSection> m_section;
    WeakRef<CPostBox> m_postBox;
    std::function<CItem*()> m_getContextItem;
};
