#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/model/item_tree.h"

#include <optional>

/// What a deletion that the server has not confirmed yet took out of the tree. Owned by the job that waits for the
/// answer: if the server keeps the item, `CVosk::KeepDeletedItem` links it back.
struct DeletedItem {
    /// A section comes back with a post box like the one that it had, as every section has one.
    struct PostBox {
        uint16_t discussionCount = 0;
        bool hasDiscussions = false;
        bool hasSubsections = false;
    };

    ItemId id = kNoItemId;
    /// Null at the root level, and for an item that was in no list.
    WeakRef<CItem> parent;
    bool wasAtRootLevel = false;
    /// The item, out of the tree and the cache, without what was loaded below it. Null for an item that was in no
    /// list.
    std::unique_ptr<CItem> item;
    /// Whether it was known to have no children, which it still has not.
    bool wasChildless = false;
    /// The ids that it held, which its previous sibling or its parent holds meanwhile.
    PendingIds handedIds;
    std::optional<PostBox> postBox;
    CountedItems counted;
};

/// As `CVosk::DeleteItem`, for a user too, but true only once the server has agreed.
bool DeleteItemAndWait(CVosk& vosk, CItem& item);
