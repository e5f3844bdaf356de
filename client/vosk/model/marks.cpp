/*
 * Implements the entries that refer to other items: marks, the FYIs sorted under them, and date
 * rows. A mark owns its FYIs and merges their activity into its own when a filter asks. Its
 * tracking level is held both as a level and as flag bits, which SetLevel changes together.
 */
#include "client/vosk/model/marks.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

#include <algorithm>

namespace {

constexpr uint16_t kMarkTitlePrefix = 130;
constexpr uint16_t kLocationPrefix = 136;
constexpr uint16_t kFyiTitle = 142;
constexpr uint16_t kDropMarkText = 179;
constexpr uint16_t kDropFyiText = 181;

const CStringTable kStrings{
    {kMarkTitlePrefix, "Mark"}, {kLocationPrefix, " in "}, {kFyiTitle, "FYI"},
    {kDropMarkText, "Drop"},    {kDropFyiText, "Drop"},
};

} // namespace

// A leading section marker takes up one character, which is cut off; other text is returned whole.
std::string CReference::GetShownLocation() const
{
    const bool hasMarker =
        m_locationText.starts_with(kPersonalSectionMarker) || m_locationText.starts_with(kRootSectionMarker);
    return m_locationText.substr(hasMarker ? 1 : 0);
}

MarkFlags TrackLevelToMarkFlags(TrackLevel level)
{
    // The level fills bits 2 and 3: High gives 0x04 plus HighPriority, Low gives 0x0C without it.
    MarkFlags flags = MarkFlags::FromBits(TrackLevelToStateBits(level));
    flags.Set(MarkFlag::HighPriority, level == TrackLevel::High);
    return flags;
}

TrackFilters LevelToFilterBit(TrackLevel level)
{
    switch (level) {
    case TrackLevel::High:
        return TrackFilter::High;
    case TrackLevel::Normal:
        return TrackFilter::Normal;
    case TrackLevel::Low:
        return TrackFilter::Low;
    case TrackLevel::None:
        break;
    }
    return {};
}

CFyi::CFyi()
{
    SetReferenceText(LoadString(kFyiTitle));
}

CFyi::CFyi(const CItem& about, const RecipientList& recipients) : CFyi()
{
    // Keeps ids rather than items, so the recipients need not outlive the call.
    SetReferredId(about.GetId());
    for (const auto& recipient : recipients)
        m_recipients.push_back(recipient->GetId());
}

ItemIcon CFyi::GetIcon(const CVosk&) const
{
    return ItemIcons::kFyi;
}

uint16_t CFyi::GetDeleteTextId() const
{
    return kDropFyiText - 1;
}

// An FYI that was read in this session still counts as new, whichever mode is asked for.
TrackActivity CFyi::GetFilterBits(bool) const
{
    return {TrackFilter::Fyis, IsNew() || IsStateChanged()};
}

CMark::CMark(const CItem& marked)
{
    SetReferredId(marked.GetId());
    SetReferredType(marked.GetType());
    if (marked.HasNewItems())
        SetHasNewItems();
}

std::string CMark::GetTitle() const
{
    return LoadString(kMarkTitlePrefix) + ' ' + GetReferenceText();
}

std::string CMark::GetTitleText() const
{
    // A section mark leads with its location and leaves the reference text to the body; other
    // marks do the reverse.
    return IsSectionMark() ? GetShownLocation() : GetReferenceText();
}

std::string CMark::GetBodyText() const
{
    return IsSectionMark() ? GetReferenceText() : LoadString(kLocationPrefix) + GetShownLocation();
}

std::optional<ItemColor> CMark::GetTextColorOverride() const
{
    if (GetTrackLevel() == TrackLevel::None)
        return ItemColor::Grey;
    return std::nullopt;
}

ItemIcon CMark::GetIcon(const CVosk&) const
{
    switch (GetReferredType()) {
    case ItemType::None:
        return ItemIcons::kDateHeader;
    case ItemType::Section:
        return ItemIcons::kSection;
    case ItemType::Folder:
        return ItemIcons::kFolder;
    case ItemType::FileDocument:
        return ItemIcons::kFile;
    case ItemType::Subject:
        return ItemIcons::kPosting;
    default:
        // Bulletins, and whatever other kind a server names: the type comes with the record.
        return ItemIcons::kBulletin;
    }
}

uint16_t CMark::GetDeleteTextId() const
{
    return kDropMarkText - 1;
}

TrackActivity CMark::GetFilterBits(bool newOnly) const
{
    // The mark's own bit is kept in either mode. A Low mark without news that has one old FYI
    // gives just Low with newOnly, and Low and Fyis without it; neither result is new.
    TrackActivity activity = {LevelToFilterBit(GetTrackLevel()), HasNewItems() || IsStateChanged()};
    for (const auto& fyi : m_subEntries) {
        const TrackActivity below = fyi->GetFilterBits(newOnly);
        if (below.isNew || !newOnly)
            activity = {activity.bits | below.bits, activity.isNew || below.isNew};
    }
    return activity;
}

CMarkBase* CMark::FindByReferredId(ItemId id)
{
    // The mark wins over an FYI about the same item.
    if (GetReferredId() == id)
        return this;
    for (const auto& fyi : m_subEntries) {
        if (fyi->GetReferredId() == id)
            return fyi.get();
    }
    return nullptr;
}

void CMark::SetLevel(TrackLevel level)
{
    // The old level bits must go before the new ones are merged in: Low (0x0C) combined with
    // Normal (0x08) would still read as Low.
    const MarkFlags levelBits = {MarkFlag::TrackLevelMask, MarkFlag::HighPriority};
    SetMarkFlags(GetMarkFlags().Without(levelBits) | TrackLevelToMarkFlags(level));
    SetTrackLevel(level);
}

void CMark::AddSubEntry(std::unique_ptr<CFyi> fyi)
{
    // Sorted by referred id, then own id, with equal keys going after those present. Both ids must
    // be set before the call, as the place is chosen just once.
    const auto key = [](const auto& entry) { return std::pair(entry->GetReferredId(), entry->GetId()); };
    const auto place = std::ranges::upper_bound(m_subEntries, key(fyi), {}, key);
    m_subEntries.insert(place, std::move(fyi));
}

void CMark::DeleteSubEntry(const CMarkBase& entry)
{
    // Matches by address. Erasing destroys the entry, so the caller's reference is dead
    // afterwards.
    const auto found = std::ranges::find(m_subEntries, &entry, [](const auto& fyi) { return fyi.get(); });
    if (VT_ASSERT(found != m_subEntries.end()))
        m_subEntries.erase(found);
}

void CMark::TakeSubEntriesOf(CMark& other)
{
    // Empties the other mark first, then inserts one by one to keep this list sorted.
    for (auto& fyi : std::exchange(other.m_subEntries, {}))
        AddSubEntry(std::move(fyi));
}

CTrackMark::CTrackMark(std::string dateText)
{
    SetReferenceText(std::move(dateText));
    // Counts as loaded at once, as its text comes from the caller.
    SetLoaded();
}
