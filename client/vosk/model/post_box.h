#pragma once

#include "client/vosk/model/item.h"

/// Holds the discussions of a section. It is the section's first child, and the subsections are its siblings.
class CPostBox : public CItem {
public:
    ItemType GetType() const override { return ItemType::PostBox; }
    bool CanDiscard() const override { return false; }
    bool IsPostBox() const override { return true; }
    bool CanBeChildOf(const CItem& parent) const override { return parent.GetType() == ItemType::Section; }

    /// Kept by whoever adds a discussion: the walk that adjusts child counts passes a post box by.
    uint16_t GetDiscussionCount() const { return m_discussionCount; }
    void SetDiscussionCount(uint16_t count) { m_discussionCount = count; }

    bool CanHoldPendingIds() const override { return true; }

private:
    uint16_t m_discussionCount = 0;
};
