/*
 * Holds the marks and FYIs of the user and threads them into the rows of an outline. InsertRecord
 * files each record by id in m_records, which does not own it, and passes ownership to m_marks, to
 * m_duplicateMarks or, for an FYI, to the mark above it. The rows are links between these same
 * objects, hung by Rebuild below the user's own record, m_root, so links must be cleared before an
 * entry is destroyed. Requests are counted in m_pendingCount, and the rows are built when none is
 * left. The most urgent new record sets the level reported to the host.
 */
#include "client/vosk/model/track_list.h"

#include "client/base/date_text.h"
#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/track_list_job.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/window/input.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr uint16_t kNewFyi = 36;
constexpr uint16_t kNewActivity = 140;
constexpr uint16_t kNewActivityInSection = 143;
constexpr uint16_t kUnknownLocation = 1115;

const CStringTable kStrings{
    {kNewFyi, "You have a new FYI from %s"},
    {kNewActivity, "You have new activity about \"%s\""},
    {kNewActivityInSection, "You have new activity in marked section \"%s\""},
    {kUnknownLocation, "<section name could not be retrieved>"},
};

constexpr int32_t kCacheLimit = 0x6400000;
constexpr uint8_t kNoRecordLimit = 0;

// Location comes first, so that marks in one section stand together; type and id only settle ties.
bool CompareTrackMarks(const std::unique_ptr<CMark>& a, const std::unique_ptr<CMark>& b)
{
    return std::forward_as_tuple(a->GetLocationText(), a->GetReferredType(), a->GetReferredId()) <
           std::forward_as_tuple(b->GetLocationText(), b->GetReferredType(), b->GetReferredId());
}

// The cast is unchecked, so the caller must have tested the record's type. Ownership passes to the
// result.
template <class Entry>
std::unique_ptr<Entry> Narrow(std::unique_ptr<CMarkBase> record)
{
    return std::unique_ptr<Entry>(static_cast<Entry*>(record.release()));
}

// A revision is shown under its document. Types not listed here count as part of a subject.
ItemType GetDiscussionType(ItemType referredType)
{
    switch (referredType) {
    case ItemType::Bulletin:
    case ItemType::Folder:
    case ItemType::FileDocument:
        return referredType;
    case ItemType::Revision:
        return ItemType::FileDocument;
    default:
        return ItemType::Subject;
    }
}

/// The grey row above the FYIs about a discussion that the user has not marked.
std::unique_ptr<CMark> MakePlaceholder(const CFyi& fyi)
{
    // No level is set and no entry made in m_records. InsertMark takes a listed mark of level None
    // for one that a real mark may replace.
    auto mark = std::make_unique<CMark>();
    mark->SetReferredId(fyi.GetDiscussionId());
    mark->SetReferredType(GetDiscussionType(fyi.GetReferredType()));
    mark->SetReferenceText(fyi.GetDiscussionTitle());
    mark->SetContainerId(fyi.GetContainerId());
    mark->SetLocationText(fyi.GetLocationText());
    mark->SetLoaded();
    return mark;
}

/// That of the entry alone, without its sub-entries.
TrackActivity GetOwnActivity(const CMarkBase& record)
{
    if (record.GetType() == ItemType::Fyi)
        return record.GetFilterBits(false);
    // A mark that OnItemRead has just cleared still counts as new through its changed state, so it
    // stays visible in new-only mode.
    return {LevelToFilterBit(record.GetTrackLevel()), record.HasNewItems() || record.IsStateChanged()};
}

// Smaller values are more urgent. The cast needs the numbers of TrackLevel and TrackUrgency to
// stay aligned.
TrackUrgency GetUrgency(const CMarkBase& record)
{
    if (record.GetType() == ItemType::Fyi)
        return record.IsNew() ? TrackUrgency::NewFyi : TrackUrgency::Nothing;
    if (!record.HasNewItems() || record.GetTrackLevel() == TrackLevel::None)
        return TrackUrgency::Nothing;
    return static_cast<TrackUrgency>(record.GetTrackLevel());
}

void ClearLinks(CItem& row)
{
    row.SetParent(nullptr);
    row.SetFirstChild(nullptr);
    row.SetPrevSibling(nullptr);
    row.SetNextSibling(nullptr);
}

} // namespace

CTrackList::CTrackList(CVosk& vosk) : CVoskOutline(vosk, kCacheLimit) {}

CTrackList::~CTrackList()
{
    // The user's record outlives the rows.
    SetView(nullptr);
}

// A null node stands for the top of the outline, whose rows hang below m_root.
CNodeRef CTrackList::GetFirstChild(const CNodeRef& node)
{
    const COutlineNode* parent = node ? node.Get() : m_root.get();
    return parent ? parent->GetFirstChild().GetNode() : nullptr;
}

void CTrackList::RequestMarks()
{
    // Meant to run once, while the list is still empty and after the user's own record is known.
    CClientConnection& connection = GetVosk()->GetConnection();
    if (!VT_ASSERT(m_marks.empty() && connection.GetOwnUser()))
        return;
    m_root = connection.GetOwnUser();

    const FetchFlags flags = {FetchFlag::Summary, FetchFlag::NewOnly};
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::GetChildren, request);
    request.WriteU32(m_root->GetId()).WriteU8(kNoRecordLimit).WriteCompact(flags.GetBits());
    SendRequest(request, id, false);
}

void CTrackList::SendRequest(const CFlat& request, JobId id, bool announce)
{
    // OnJobDone takes this off again. The job is registered before the request is sent, so that
    // the answer finds it.
    ++m_pendingCount;
    if (m_view)
        m_view->Repaint();
    CClientConnection& connection = GetVosk()->GetConnection();
    connection.AddJob<CTrackListJob>(id, *this, announce);
    connection.Send(request);
}

void CTrackList::FetchRecords(std::span<const ItemId> ids, bool announce)
{
    CFlat request;
    const JobId id = GetVosk()->GetConnection().StartFetchRequest(request, FetchFlag::Summary, ids);
    SendRequest(request, id, announce);
}

void CTrackList::FetchRecord(ItemId id)
{
    // Without a root the list has not been requested yet, so there is nothing to bring up to date.
    if (!m_root)
        return;
    // The rows stay away until OnJobDone has the list built again with the new record in it.
    ClearRows();
    FetchRecords({&id, 1}, true);
}

void CTrackList::FetchPendingIds()
{
    // Emptied before the request goes out; otherwise FetchOrRebuild would ask for the same ids
    // after every job and never get to building the rows.
    FetchRecords(std::exchange(m_idsToFetch, {}), false);
}

void CTrackList::OnJobDone()
{
    if (VT_ASSERT(m_pendingCount > 0))
        --m_pendingCount;
    if (GetVosk()->IsClosing())
        return;
    FetchOrRebuild();
    RecomputeLowestLevel();
}

// With no ids held back and two requests running, the first to finish leaves the count at 1 and
// nothing happens; the second brings it to 0 and the rows are built.
void CTrackList::FetchOrRebuild()
{
    // The server leaves out the entries without new activity until they are to be shown.
    if (!m_newOnly && !m_idsToFetch.empty())
        FetchPendingIds();
    else if (m_pendingCount == 0)
        Rebuild();
}

void CTrackList::SetView(CTrackView* view)
{
    // The old view is detached first, so ClearRows does not call it. The new one gets no rows
    // here; they come with the next Rebuild.
    m_view = nullptr;
    ClearRows();
    m_view = view;
}

void CTrackList::SetFilter(TrackFilters mask, bool newOnly, TrackGrouping grouping)
{
    ClearRows();
    m_mask = mask;
    m_newOnly = newOnly;
    m_grouping = grouping;
    // While a request is running, OnJobDone does this later with the new settings. Leaving
    // new-only mode may first fetch the ids held back.
    if (m_pendingCount == 0)
        FetchOrRebuild();
}

void CTrackList::OnTagUpdate(ItemId recordId)
{
    const auto found = m_records.find(recordId);
    if (found == m_records.end()) {
        // An id held back for lack of activity has some now, so it is fetched at once and taken
        // off the list, lest it be fetched twice.
        if (std::erase(m_idsToFetch, recordId) != 0)
            FetchRecord(recordId);
        else
            Log("rqTagUpdate unprocessable?");
        return;
    }

    CMarkBase& mark = *found->second;
    // A mark that is already new is left alone, so that further activity does not repeat the
    // notice.
    if (!HoldsFromServer(mark.GetType() == ItemType::Mark, "a tag update for an FYI") || mark.HasNewItems())
        return;
    mark.SetHasNewItems();
    NotifyView(mark, ItemChange::RepaintErased);
    ShowActivityNotice(mark);
    // New activity can only make the level more urgent, so this mark alone is compared, without a
    // pass over all records. The minimum keeps an urgency of Nothing from ever being set here.
    if (const TrackUrgency urgency = GetUrgency(mark); urgency < std::min(m_lowestLevel, TrackUrgency::Nothing))
        SetLowestLevel(urgency);
}

void CTrackList::OnInBoxUpdate(ItemId recordId)
{
    FetchRecord(recordId);
}

void CTrackList::OnItemRead(const CItem& item)
{
    CMark* mark = FindListedMark(item.GetId());
    if (!mark)
        return;
    mark->ClearHasNewItems();
    mark->SetStateChanged();
    NotifyView(*mark, ItemChange::Repaint);
    RecomputeLowestLevel();
}

void CTrackList::AddMark(std::unique_ptr<CMark> mark)
{
    // Has to be asked before the insertion. Where the mark replaces a placeholder, InsertMark has
    // cleared the rows, so they are built again even if the filter hides the new mark.
    const bool wasListed = FindMark(mark->GetReferredId()) != nullptr;
    const CMarkBase* added = InsertRecord(std::move(mark));
    if (wasListed || (added && Passes(added->GetFilterBits(m_newOnly))))
        Rebuild();
    RecomputeLowestLevel();
}

void CTrackList::SetMarkLevel(ItemId itemId, TrackLevel level)
{
    if (CMarkBase* entry = FindMark(itemId))
        UpdateMark(*entry, level);
}

void CTrackList::UpdateMark(CMarkBase& entry, TrackLevel level)
{
    auto* mark = dynamic_cast<CMark*>(&entry);
    if (mark)
        mark->SetLevel(level);

    // An FYI has no level, so any update removes it. A mark set to None goes too, unless FYIs hang
    // below it: then it stays as their placeholder and only its record is forgotten.
    if (!mark || (level == TrackLevel::None && mark->GetSubEntries().empty())) {
        RemoveEntry(entry);
    } else {
        if (level == TrackLevel::None)
            ForgetRecord(entry);
        NotifyView(entry, ItemChange::RepaintErased);
    }
    RecomputeLowestLevel();
}

void CTrackList::RemoveEntry(CMarkBase& entry)
{
    // The view is told while the row is still linked, and both the links and m_records let go of
    // the entry before its owner destroys it. After that `entry` must not be touched.
    NotifyView(entry, ItemChange::Removing);
    UnlinkRow(entry);
    ForgetRecord(entry);

    if (CMark* holder = FindHolder(entry)) {
        holder->DeleteSubEntry(entry);
        // A placeholder whose last FYI has gone has no more purpose. The recursion goes one step,
        // as no mark lies inside another.
        if (holder->GetSubEntries().empty() && holder->GetTrackLevel() == TrackLevel::None)
            RemoveEntry(*holder);
        return;
    }
    const auto isEntry = [address = &entry](const auto& mark) { return mark.get() == address; };
    VT_ASSERT(std::erase_if(m_marks, isEntry) != 0 || std::erase_if(m_duplicateMarks, isEntry) != 0);
}

void CTrackList::ForgetRecord(const CMarkBase& record)
{
    // A placeholder is no record.
    if (const auto found = m_records.find(record.GetId()); found != m_records.end() && found->second == &record)
        m_records.erase(found);
}

// A mark on the item itself comes before an FYI that refers to it. Duplicate marks are not
// searched.
CMarkBase* CTrackList::FindMark(ItemId referredId) const
{
    if (CMark* mark = FindListedMark(referredId))
        return mark;
    for (const auto& mark : m_marks) {
        if (CMarkBase* fyi = mark->FindByReferredId(referredId))
            return fyi;
    }
    return nullptr;
}

CMark* CTrackList::FindListedMark(ItemId referredId) const
{
    const auto found = std::ranges::find(m_marks, referredId, &CMark::GetReferredId);
    return found == m_marks.end() ? nullptr : found->get();
}

// Null for a mark, which is nobody's sub-entry; RemoveEntry tells the two cases apart by this.
CMark* CTrackList::FindHolder(const CMarkBase& fyi) const
{
    const auto isFyi = [&](const auto& entry) { return entry.get() == &fyi; };
    for (const auto& mark : m_marks) {
        if (std::ranges::any_of(mark->GetSubEntries(), isFyi))
            return mark.get();
    }
    return nullptr;
}

/// Null for a record that the list holds already, as happens when a notification crosses the list's own request.
CMarkBase* CTrackList::InsertRecord(std::unique_ptr<CMarkBase> record)
{
    // The pointer stays good after the moves below, since only ownership changes hands.
    CMarkBase* const inserted = record.get();
    if (!m_records.emplace(record->GetId(), inserted).second)
        return nullptr;

    // Must precede the insertion, because the marks are sorted by this text.
    FormatLocationText(*record);
    if (record->GetType() == ItemType::Fyi)
        AttachFyi(Narrow<CFyi>(std::move(record)));
    else
        InsertMark(Narrow<CMark>(std::move(record)));
    return inserted;
}

// To be applied once per record: "A:B" becomes "A : B", and a second pass would widen the gaps
// again. The personal section and the root get their marker and name instead of the server's text.
void CTrackList::FormatLocationText(CMarkBase& record) const
{
    const CSection* personal = GetVosk()->GetConnection().GetPersonalSection();
    const auto* root = dynamic_cast<const CSection*>(GetVosk()->GetRootItem());
    if (personal && record.GetContainerId() == personal->GetId())
        record.SetLocationText(CReference::kPersonalSectionMarker + personal->GetName());
    else if (root && record.GetContainerId() == kRootSectionId)
        record.SetLocationText(CReference::kRootSectionMarker + root->GetName());
    else if (record.GetLocationText().empty())
        record.SetLocationText(LoadString(kUnknownLocation));
    else
        record.SetLocationText(ReplaceAll(record.GetLocationText(), ":", " : "));
}

void CTrackList::InsertMark(std::unique_ptr<CMark> mark)
{
    if (mark->IsSectionMark()) {
        ++m_sectionMarkCount;
        // ShowActivityNotice knows a section mark by this empty text.
        mark->SetReferenceText({});
        AddInOrder(std::move(mark));
        return;
    }

    ++m_itemMarkCount;
    const auto listed = std::ranges::find(m_marks, mark->GetReferredId(), &CMark::GetReferredId);
    if (listed == m_marks.end()) {
        FlagContainerOf(*mark);
        AddInOrder(std::move(mark));
    } else if (HoldsFromServer((*listed)->GetTrackLevel() == TrackLevel::None, "a second mark for a marked item")) {
        // The rows link to the placeholder, which the assignment destroys, so they are cleared
        // first and its FYIs are moved to the new mark.
        ClearRows();
        ForgetRecord(**listed);
        mark->TakeSubEntriesOf(**listed);
        *listed = std::move(mark);
    } else {
        // Kept alive because m_records already points to it. It can appear in the list by date,
        // but not in the one by section.
        m_duplicateMarks.push_back(std::move(mark));
    }
}

void CTrackList::AttachFyi(std::unique_ptr<CFyi> fyi)
{
    FlagContainerOf(*fyi);
    // A bulletin is its own discussion. This has to be set before the holder is looked up by that
    // id.
    if (fyi->GetReferredType() == ItemType::Bulletin)
        fyi->SetDiscussionId(fyi->GetReferredId());

    CMark* holder = FindListedMark(fyi->GetDiscussionId());
    // The placeholder copies the FYI's title and location, so it is made before they are emptied
    // below.
    if (!holder)
        holder = &AddInOrder(MakePlaceholder(*fyi));

    // The mark above it shows these.
    fyi->SetDiscussionTitle({});
    fyi->SetLocationText({});
    if (fyi->GetMarkFlags().Has(MarkFlag::DiscussionHasNew))
        holder->SetHasNewItems();
    holder->AddSubEntry(std::move(fyi));
}

// An item's record can carry the news that its section has new items; the section's mark takes it
// over if it is listed by then.
void CTrackList::FlagContainerOf(const CMarkBase& record)
{
    if (!record.GetMarkFlags().Has(MarkFlag::ContainerHasNew))
        return;
    if (CMark* sectionMark = FindListedMark(record.GetContainerId()))
        sectionMark->SetHasNewItems();
}

// Equal marks go behind those already there. The result refers to the mark and not to its slot, so
// later insertions do not disturb it.
CMark& CTrackList::AddInOrder(std::unique_ptr<CMark> mark)
{
    const auto place = std::ranges::upper_bound(m_marks, mark, CompareTrackMarks);
    return **m_marks.insert(place, std::move(mark));
}

bool CTrackList::Passes(TrackActivity activity) const
{
    return activity.bits.HasAny(m_mask) && (activity.isNew || !m_newOnly);
}

void CTrackList::ClearRows()
{
    if (m_view)
        m_view->ClearOutline();
    if (!m_root)
        return;

    // The walk follows the very links that are to be cleared, so the rows are gathered first. It
    // does not yield the root, whose first child is reset separately.
    CDescendantIterator rows(*m_root);
    std::vector<CItem*> linked;
    while (CItem* row = rows.Next())
        linked.push_back(row);
    for (CItem* row : linked)
        ClearLinks(*row);
    m_root->SetFirstChild(nullptr);
    // The headers are destroyed only now that no row links to them.
    m_dateHeaders.clear();
    m_rowCount = 0;
}

void CTrackList::Rebuild()
{
    if (!m_view || !m_root)
        return;
    ClearRows();
    if (m_grouping == TrackGrouping::DateMarked)
        LinkRowsByDate();
    else
        LinkRowsBySection();
    m_view->ShowRows(*m_root);
    m_view->Repaint();
}

void CTrackList::LinkRowsByDate()
{
    CItem* previousHeader = nullptr;
    CItem* previous = nullptr;
    for (const auto& [id, record] : m_records) {
        if (!Passes(GetOwnActivity(*record)))
            continue;
        // A header is shared only by neighbours in the order of m_records: date texts X, X, Y give
        // two headers, and X, Y, X would give three.
        std::string date = FormatRelativeTime(record->GetPostedTime(), RelativeTimeFlag::DateAfterWeekday);
        if (m_dateHeaders.empty() || m_dateHeaders.back()->GetReferenceText() != date) {
            m_dateHeaders.push_back(std::make_unique<CTrackMark>(std::move(date)));
            LinkRow(*m_dateHeaders.back(), *m_root, previousHeader);
            // The next row is then linked as the first child of the new header.
            previous = nullptr;
        }
        LinkRow(*record, *m_dateHeaders.back(), previous);
    }
}

void CTrackList::LinkRowsBySection()
{
    CItem* previousMark = nullptr;
    for (const auto& mark : m_marks) {
        // A mark that fails the filter hides its FYIs as well, since they have no other parent.
        if (!Passes(mark->GetFilterBits(m_newOnly)))
            continue;
        LinkRow(*mark, *m_root, previousMark);
        CItem* previous = nullptr;
        for (const auto& fyi : mark->GetSubEntries()) {
            if (Passes(fyi->GetFilterBits(m_newOnly)))
                LinkRow(*fyi, *mark, previous);
        }
    }
}

// `previous` is the last sibling linked, null for the first, and moves on to this row. Rows
// directly below a post box start at depth 0, and a row under one of those gets 1.
void CTrackList::LinkRow(COutlineItem& row, CItem& parent, CItem*& previous)
{
    row.SetParent(&parent);
    row.SetPrevSibling(previous);
    row.SetDepth(parent.IsPostBox() ? 0 : parent.GetDepth() + 1);
    if (previous)
        previous->SetNextSibling(&row);
    else
        parent.SetFirstChild(&row);
    previous = &row;
    ++m_rowCount;
}

void CTrackList::UnlinkRow(CItem& row)
{
    COutlineNode* const parent = row.GetParent();
    // A row without a parent is not shown, so it is not in the count either.
    if (!parent)
        return;
    // Of rows A, B and C, taking out B joins A and C; taking out A makes B the first child.
    if (row.GetNextItem())
        row.GetNextItem()->SetPrevSibling(row.GetPrevSibling());
    if (row.GetPrevSibling())
        row.GetPrevSibling()->SetNextSibling(row.GetNextSibling());
    else
        parent->SetFirstChild(row.GetNextSibling());
    ClearLinks(row);
    --m_rowCount;
    DropEmptyDateHeader(*parent);
}

void CTrackList::DropEmptyDateHeader(COutlineNode& parent)
{
    const auto header = std::ranges::find_if(m_dateHeaders, [&](const auto& date) { return date.get() == &parent; });
    // The parent may also be the root or a mark, which are no headers and stay.
    if (header == m_dateHeaders.end() || !parent.GetFirstChild().IsNull())
        return;
    // A date with nothing left under it would stay on its own until the list is next built.
    NotifyView(**header, ItemChange::Removing);
    // This comes back here with the root as parent, finds no header and ends, so `header` is still
    // valid for the erasure.
    UnlinkRow(**header);
    m_dateHeaders.erase(header);
}

void CTrackList::NotifyView(CItem& entry, ItemChanges changes)
{
    if (m_view)
        m_view->OnItemChanged(&entry, changes);
}

void CTrackList::Announce(const CMarkBase& record) const
{
    if (record.GetType() != ItemType::Fyi) {
        ShowActivityNotice(record);
        return;
    }
    const UserRef& sender = record.GetAuthor();
    // An FYI without an author gives an empty name.
    Stat(LoadString(kNewFyi), sender ? sender->GetName().Format(NameStyle::FirstAndLast) : std::string());
    MessageBeep();
}

void CTrackList::ShowActivityNotice(const CMarkBase& mark) const
{
    if (mark.GetReferenceText().empty())
        Stat(LoadString(kNewActivityInSection), mark.GetShownLocation());
    else
        Stat(LoadString(kNewActivity), mark.GetReferenceText());
}

// Takes the smallest urgency over m_records, so duplicates count and placeholders do not; an empty
// list gives Nothing. The host is called only when the result differs.
void CTrackList::RecomputeLowestLevel()
{
    TrackUrgency lowest = TrackUrgency::Nothing;
    for (const auto& [id, record] : m_records)
        lowest = std::min(lowest, GetUrgency(*record));
    if (lowest != m_lowestLevel)
        SetLowestLevel(lowest);
}

void CTrackList::SetLowestLevel(TrackUrgency level)
{
    m_lowestLevel = level;
    // The host learns only whether anything is new, not how urgent it is. Without a host the level
    // is still stored.
    if (CVoskHost* host = GetVoskHost())
        host->ShowTrackActivity(level < TrackUrgency::Nothing);
}
