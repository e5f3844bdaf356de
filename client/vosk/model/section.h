#pragma once

#include "client/vosk/model/outline_item.h"

#include <array>

/// What a user may do in a section.
enum class SectionRight : uint16_t {
    Read = 0x0002,
    Post = 0x0004,
    Delete = 0x0010, ///< Other users' items too.
    BypassPolicies = 0x0040,
    Manage = 0x0080, ///< Includes unlocking other users' documents.
    See = 0x0100,
};
using SectionRights = Flags<SectionRight>;

enum class SectionPolicy : uint16_t {
    AllowAnonymous = 0x0001,
    AllowBulletins = 0x0002,
    AllowNewSections = 0x0004,
    IndexForSearch = 0x0008,
};
using SectionPolicies = Flags<SectionPolicy>;

inline constexpr SectionPolicies kAllSectionPolicies = {SectionPolicy::AllowAnonymous, SectionPolicy::AllowBulletins,
                                                        SectionPolicy::AllowNewSections, SectionPolicy::IndexForSearch};

/// A section's four limits, in the order of its client record.
struct SectionLimits {
    static constexpr int16_t kNone = -1;

    int16_t bulletinPurgeDays = kNone;
    int16_t inactivePurgeDays = kNone;
    int16_t maxPostingKilobytes = kNone; ///< In units of 1000 bytes. The only one that a summary record carries.
    int16_t reserved = kNone;

    bool operator==(const SectionLimits&) const = default;
};

/// What has passed between client and server about a section's list of discussions.
enum class SectionRequestState : uint8_t {
    NewItemsAnnounced = 0x01, ///< The list changed while nobody watched it.
    Subscribed = 0x02,        ///< The client holds a list, and has asked to hear of changes.
    ItemsReceived = 0x04,     ///< A running job has delivered new items.
};

/// A section of a Vosk. Its first child is its post box; its subsections follow that.
class CSection : public COutlineItem {
public:
    static constexpr size_t kMaxNameLength = 60;
    using ServerValues = std::array<uint32_t, 3>;

    ItemType GetType() const override { return ItemType::Section; }
    bool CanDiscard() const override { return false; }
    bool CanBeChildOf(const CItem& parent) const override { return parent.GetType() == ItemType::Section; }
    std::optional<uint16_t> GetChildCount() const override { return m_childCount; }
    void SetChildCount(uint16_t count) override { m_childCount = count; }

    std::string GetTitle() const override;
    std::string GetFullTitle() const override;
    /// The names from below the root section down to this one, joined by colons.
    std::string GetHeadlineText() const override;
    ItemIcon GetIcon(const CVosk& vosk) const override;
    ItemFontSet GetFonts() const override { return ItemFontSet::Section; }
    UserRef GetShownAuthor() const override { return nullptr; }

    /// Answers without fetching.
    bool HasSubsections() const;

    const std::string& GetName() const { return m_name; }
    /// Cuts the name to `kMaxNameLength`.
    void SetName(std::string_view name) { m_name = name.substr(0, kMaxNameLength); }

    /// The cell of the icon manager that the section's tile shows.
    uint16_t GetIconIndex() const { return m_iconIndex; }
    void SetIconIndex(uint16_t index) { m_iconIndex = index; }

    SectionPolicies GetPolicies() const { return m_policies; }
    void SetPolicies(SectionPolicies policies) { m_policies = policies; }

    const SectionLimits& GetLimits() const { return m_limits; }
    void SetLimits(const SectionLimits& limits) { m_limits = limits; }

    /// Those of the user who is logged in.
    SectionRights GetRights() const { return m_rights; }
    void SetRights(SectionRights rights) { m_rights = rights; }

    /// They mean nothing to the client, which sends them back as they came.
    const ServerValues& GetServerValues() const { return m_serverValues; }
    void SetServerValues(const ServerValues& values) { m_serverValues = values; }

    /// The rows that new items have brought so far, which is the length of the list in new-only mode.
    uint16_t GetNewItemCount() const { return m_newItemCount; }
    void SetNewItemCount(uint16_t count) { m_newItemCount = count; }

    bool HasRequestState(SectionRequestState state) const { return m_requestState.Has(state); }
    void SetRequestState(SectionRequestState state, bool on = true) { m_requestState.Set(state, on); }

protected:
    int ComputeDepth() const override;

private:
    std::string m_name;
    uint16_t m_iconIndex = 0;
    SectionPolicies m_policies;
    SectionLimits m_limits;
    SectionRights m_rights;
    ServerValues m_serverValues = {};
    uint16_t m_childCount = 0;
    uint16_t m_newItemCount = 0;
    Flags<SectionRequestState> m_requestState;
};
