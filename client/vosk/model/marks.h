#pragma once

#include "client/vosk/model/outline_item.h"

/// The item that a row of a hit list leads to.
struct ReferredItem {
    ItemId id = 0;
    ItemType type = ItemType::None;
    ItemId attachmentId = 0; ///< For a hit on an attachment; `id` is then that of its message.
};

/// A row that stands for another item: a mark, an FYI or a search result.
class CReference : public CPostedItem {
public:
    /// The first byte of a location text in the Personal section or the root section. They sort those two first.
    static constexpr char kPersonalSectionMarker = 1;
    static constexpr char kRootSectionMarker = 2;

    ItemType GetType() const override { return ItemType::None; }
    bool CanBeChildOf(const CItem& parent) const override { return parent.IsPostBox(); }
    UserRef GetShownAuthor() const override { return nullptr; }
    ItemFontSet GetFonts() const override { return ItemFontSet::Reference; }
    std::string GetTitleText() const override { return m_referenceText; }

    virtual ReferredItem GetReferredItem() const = 0;

    /// The path of the section that holds the item referred to, perhaps behind a marker byte.
    const std::string& GetLocationText() const { return m_locationText; }
    void SetLocationText(std::string text) { m_locationText = std::move(text); }
    /// That path as users see it.
    std::string GetShownLocation() const;

    /// The title of the item referred to.
    const std::string& GetReferenceText() const { return m_referenceText; }
    void SetReferenceText(std::string text) { m_referenceText = std::move(text); }

private:
    std::string m_locationText;
    std::string m_referenceText;
};

enum class MarkFlag : uint8_t {
    HighPriority = 0x02, ///< Goes with `TrackLevel::High`.
    TrackLevelMask = 0x0C,
    ItemDeleted = 0x10,
    DiscussionHasNew = 0x20,
    ContainerHasNew = 0x40,
};
using MarkFlags = Flags<MarkFlag>;

/// A level as it travels in a mark's record and in the request that changes it.
MarkFlags TrackLevelToMarkFlags(TrackLevel level);

/// The kinds of row that the Track window can show.
enum class TrackFilter : uint8_t { High = 1, Normal = 2, Low = 4, Fyis = 8 };
using TrackFilters = Flags<TrackFilter>;

inline constexpr TrackFilters kTrackMarks = {TrackFilter::High, TrackFilter::Normal, TrackFilter::Low};
inline constexpr TrackFilters kTrackEverything = kTrackMarks | TrackFilter::Fyis;

TrackFilters LevelToFilterBit(TrackLevel level);

/// What a row, with the rows under it, offers to the Track window's filter.
struct TrackActivity {
    TrackFilters bits;
    bool isNew = false;
};

/// An entry of the Track list.
class CMarkBase : public CReference {
public:
    ReferredItem GetReferredItem() const override { return {m_referredId, m_referredType}; }
    TrackLevel GetTrackLevel() const override { return TrackLevelFromStateBits(m_markFlags.GetBits()); }

    /// With `newOnly`, sub-entries that are not new do not count.
    virtual TrackActivity GetFilterBits(bool newOnly) const = 0;
    /// This entry, or else one of its sub-entries, if it refers to that item.
    virtual CMarkBase* FindByReferredId(ItemId id) { return id == m_referredId ? this : nullptr; }

    ItemId GetReferredId() const { return m_referredId; }
    void SetReferredId(ItemId id) { m_referredId = id; }
    ItemType GetReferredType() const { return m_referredType; }
    void SetReferredType(ItemType type) { m_referredType = type; }
    /// The section that holds the item referred to.
    ItemId GetContainerId() const { return m_containerId; }
    void SetContainerId(ItemId id) { m_containerId = id; }
    MarkFlags GetMarkFlags() const { return m_markFlags; }
    void SetMarkFlags(MarkFlags flags) { m_markFlags = flags; }

private:
    ItemId m_referredId = 0;
    ItemType m_referredType = ItemType::None;
    ItemId m_containerId = 0;
    MarkFlags m_markFlags;
};

/// A notice that draws users' attention to an item.
class CFyi : public CMarkBase {
public:
    CFyi();
    CFyi(const CItem& about, const RecipientList& recipients);

    ItemType GetType() const override { return ItemType::Fyi; }
    std::string GetTitle() const override { return m_comment; }
    std::string GetBodyText() const override { return m_comment; }
    UserRef GetShownAuthor() const override { return GetAuthor(); }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    MarkBrush GetMarkBrush() const override { return MarkBrush::Fyi; }
    uint16_t GetDeleteTextId() const override;
    TrackActivity GetFilterBits(bool newOnly) const override;

    /// Known only to the sender.
    const std::vector<ItemId>& GetRecipients() const { return m_recipients; }
    const std::string& GetComment() const { return m_comment; }
    void SetComment(std::string comment) { m_comment = std::move(comment); }

    /// The top of the discussion to which the item referred to belongs.
    ItemId GetDiscussionId() const { return m_discussionId; }
    void SetDiscussionId(ItemId id) { m_discussionId = id; }
    const std::string& GetDiscussionTitle() const { return m_discussionTitle; }
    void SetDiscussionTitle(std::string title) { m_discussionTitle = std::move(title); }

private:
    std::vector<ItemId> m_recipients;
    std::string m_comment;
    ItemId m_discussionId = 0;
    std::string m_discussionTitle;
};

/// The user's mark on a discussion or a section. One without a level only holds the FYIs about its discussion.
class CMark : public CMarkBase {
public:
    using SubEntries = std::vector<std::unique_ptr<CFyi>>;

    CMark() = default;
    explicit CMark(const CItem& marked);

    ItemType GetType() const override { return ItemType::Mark; }
    std::string GetTitle() const override;
    std::string GetTitleText() const override;
    std::string GetBodyText() const override;
    std::optional<ItemColor> GetTextColorOverride() const override;
    ItemColor GetTextColor() const override { return GetTextColorOverride().value_or(ItemColor::Black); }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    uint16_t GetDeleteTextId() const override;
    bool CannotDelete() const override { return GetTrackLevel() == TrackLevel::None; }
    TrackActivity GetFilterBits(bool newOnly) const override;
    CMarkBase* FindByReferredId(ItemId id) override;

    bool IsSectionMark() const { return GetReferredType() == ItemType::Section; }
    void SetLevel(TrackLevel level);

    /// It means nothing to the client, which sends it back as it came.
    uint8_t GetServerValue() const { return m_serverValue; }
    void SetServerValue(uint8_t value) { m_serverValue = value; }

    /// Ordered by the item referred to, then by age.
    const SubEntries& GetSubEntries() const { return m_subEntries; }
    void AddSubEntry(std::unique_ptr<CFyi> fyi);
    void DeleteSubEntry(const CMarkBase& entry);
    void TakeSubEntriesOf(CMark& other);

private:
    uint8_t m_serverValue = 0;
    SubEntries m_subEntries;
};

/// The row above the entries of one day, when the Track window groups them by date.
class CTrackMark : public CMark {
public:
    explicit CTrackMark(std::string dateText);

    std::string GetBodyText() const override { return {}; }
};
