#pragma once

#include "platform/core/weak_ref.h"

#include <cstdint>
#include <vector>

class CItem;
class CSection;
class CSubject;

/// An item whose child count an edit has changed, and how many counts the server had given it by then.
struct CountedItem {
    WeakRef<CItem> item;
    uint32_t serverCounts = 0;
};

/// The items whose child counts an edit has changed, from the parent of its item up to the section. If the edit does
/// not go through, these same items are put right, but none that the server has given a count meanwhile: a copy read
/// again, or the item itself told by an update.
using CountedItems = std::vector<CountedItem>;

// Walks up the parent links. None of them fetches, and each gives null when it finds nothing.

/// The nearest discussion top above the item.
CItem* FindCountedAncestor(const CItem& item);

/// The nearest discussion top or post box above the item.
CItem* FindContainer(const CItem& item);

/// The item itself if it is a discussion top, or else the nearest one above it.
const CItem* FindDiscussionTop(const CItem& item);
CItem* FindDiscussionTop(CItem& item);

/// The item, or the ancestor of it, that lies directly in a post box.
CItem* GetTopLevelItem(CItem& item);

/// The item itself if it is a section, or else the nearest one above it.
CSection* FindSection(CItem& item);

/// Likewise for a subject.
CSubject* FindSubject(CItem& item);

bool IsAtOrBelow(const CItem& item, const CItem& top);
