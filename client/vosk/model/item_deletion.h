#pragma once

#include "client/vosk/model/item.h"

/// An item that a deletion has taken out of the tree before the server agreed, and the place that it had there. Owned
/// by the job that waits for the answer: if the server keeps the item, `CVosk::RestoreItem` puts it back.
struct DeletedItem {
    std::unique_ptr<CItem> item;
    /// Null at the root level.
    WeakRef<CItem> parent;
    bool wasAtRootLevel = false;
    /// Null when the item was the first of its list.
    WeakRef<CItem> previous;
    bool wasFirst = false;
    bool hadChildren = false;
    /// The ids that the item kept of a new-only list, which its neighbour took over.
    PendingIds pendingIds;
    /// Where the deletion lowered the counts, which is nowhere for a section.
    WeakRef<CItem> countedParent;
    bool wasDiscussionTop = false;
};

/// As `CVosk::DeleteItem`, for a user too, but true only once the server has agreed.
bool DeleteItemAndWait(CVosk& vosk, CItem& item);
