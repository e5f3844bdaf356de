#pragma once

#include "client/vosk/model/item.h"

// The ids that a list in new-only mode left out, and that its holder keeps until a view needs those items.

/// Asks for the id at `index` of the holder's list, or for CItem::kNextBatch, unless a fetch for that holder is under
/// way. True when the list is empty, or the fetch has been waited for and the Vosk is still open.
bool FetchPendingItems(CItem& holder, int index, WaitMode wait, CVosk& vosk);

/// The index of the id in the holder's list, or -1.
int FindPendingId(const CItem& holder, ItemId id);

/// `item` has been fetched from `index` of the container's list: it takes over the ids that come after it.
void SendPendingIdsAfter(CItem& container, CItem& item, int index);

/// The item is about to be unlinked: its ids go to its previous sibling, or else to its parent.
void HandOverPendingIds(CItem& item);
