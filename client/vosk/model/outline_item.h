#pragma once

#include "client/vosk/model/item.h"

class CAttachment;
class CItemView;
class CMenu;

/// An item that has a row in an outline.
class COutlineItem : public CItem {
public:
    uint32_t GetID() const override { return GetId(); }

    TrackLevel GetTrackLevel() const override { return TrackLevelFromStateBits(m_outlineState); }
    void SetTrackLevel(TrackLevel level);

    /// Takes on the bits that a record sets: the track level among them.
    void AddOutlineStateBits(uint8_t bits) { m_outlineState |= bits; }

    /// Whether this is a private discussion that its author shares with nobody.
    bool HasSingleParticipant() const { return (m_outlineState & kSingleParticipantBit) != 0; }
    void SetSingleParticipant(bool single);

    /// The indentation of the row: 0 at the top of a discussion.
    int GetDepth() const override { return m_depth; }
    void SetDepth(int depth);
    void UpdateDepth() override;
    /// Works out the depth of this item and of all that is loaded below it, as is needed after a move.
    void RecomputeDepths();

    virtual void BuildContextMenu(CMenu& menu, const CItemView& view) const;
    virtual bool AcceptsReplies() const { return false; }
    /// The name of the item where there is room for a few words only.
    virtual std::string GetHeadline() const { return {}; }
    /// The headline as a mark keeps it.
    virtual std::string GetHeadlineText() const { return GetHeadline(); }
    /// The user whose name, clicked in the row, opens that user's information.
    virtual UserRef GetRowUser() const { return GetAuthor(); }
    virtual MarkBrush GetMarkBrush() const;

protected:
    /// The depth that follows from the item's present links.
    virtual int ComputeDepth() const;

private:
    static constexpr uint8_t kSingleParticipantBit = 0x80;

    uint8_t m_outlineState = 0;
    uint8_t m_depth = 0;
};

/// An item whose row has a title, an author and a body that can be wrapped.
class CPostedItem : public COutlineItem {
public:
    ItemFontSet GetFonts() const override { return ItemFontSet::Message; }

    /// True already while the attachments are only known to exist.
    virtual bool HasAttachments() const { return false; }
    /// Null past the last one that has been received.
    virtual CAttachment* GetAttachment(size_t index) const;

    virtual std::string GetTitleText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual bool BoldTitle() const { return true; }
    /// What the row shows between title and body, given the author's name.
    virtual std::string FormatUserPrefix(const std::string& name) const { return name + ": "; }

    /// The colour of the title, where it does not follow the item's new state.
    virtual std::optional<ItemColor> GetTextColorOverride() const { return std::nullopt; }
    /// The colour of the body.
    virtual ItemColor GetTextColor() const { return IsNew() ? ItemColor::New : ItemColor::Text; }
};

/// A text up to its first carriage return, then of 200 characters at most. A text of one line is given whole.
std::string GetFirstLine(std::string_view text);
