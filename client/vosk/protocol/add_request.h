#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/model/item_tree.h"
#include "common/job_slot.h"

inline constexpr uint16_t IDS_ITEM_NOT_ADDED = 1066;

/// A message's record counts them in one byte.
inline constexpr size_t kMaxAttachments = 255;

/// An item to be posted, and where it is to be linked once the server has confirmed it.
struct AddRequest {
    std::unique_ptr<CItem> item;
    ItemId parentId = 0;
    /// The parent, or the sibling that the item is to follow, with that link marked as requested. With a marker the
    /// item is not linked.
    NodeLink position = NODE_UNKNOWN;
    AddOptions options;
    /// The participants of a private discussion; for anything else, who is sent an FYI about it.
    RecipientList recipients;
    AddMode mode = AddMode::Ordinary;
    /// Becomes 0 when the item has been added; for automation, only when its files have been sent as well.
    StatusSlot status;

    /// Whose counts already include the item. They are put right when it is not added after all.
    CountedItems counted;
    /// Messages: the top of the discussion to which the item is added.
    const CItem* replyTo = nullptr;
    /// Messages with a track level among their options: the section in which the server makes the mark.
    ItemId trackSectionId = kNoItemId;
};

/// The id that the server gave the item that was added last, on any connection; 0 when it refused it.
ItemId GetLastAddedItemId();
void ClearLastAddedItemId();
