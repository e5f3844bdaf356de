#pragma once

class CItem;
class CSection;
class CSubject;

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
