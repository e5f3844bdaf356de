#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/model/item_tree.h"

/// What a deletion that the server has not confirmed yet took out of the tree. Owned by the job that waits for the
/// answer: if the server keeps the item, `CVosk::KeepDeletedItem` shows what it holds again.
struct DeletedItem {
    ItemId id = kNoItemId;
    /// Null at the root level, and for an item that was in no list.
    WeakRef<CItem> parent;
    bool wasAtRootLevel = false;
    WeakRef<CItem> previous;
    bool wasFirst = false;
    bool wasSection = false;
    /// Only a root-level section is kept, as the first of them cannot be read again on its own.
    std::unique_ptr<CItem> section;
    CountedItems counted;
};

/// As `CVosk::DeleteItem`, for a user too, but true only once the server has agreed.
bool DeleteItemAndWait(CVosk& vosk, CItem& item);
