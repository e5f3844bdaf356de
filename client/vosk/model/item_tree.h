#pragma once

#include "platform/core/weak_ref.h"

#include <vector>

class CItem;
class CSection;
class CSubject;

/// The items whose child counts an edit has changed, from the parent of its item up to the section. If the edit does
/// not go through, these same items are put right: a copy read from the server meanwhile has the server's count.
using CountedItems = std::vector<WeakRef<CItem>>;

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
