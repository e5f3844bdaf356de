#pragma once

#include "client/vosk/model/marks.h"
#include "client/vosk/model/vosk_outline.h"
#include "common/job.h"

#include <functional>
#include <map>

class CFlat;
class CTrackView;

enum class TrackGrouping { Section = 0, DateMarked = 1 };

/// The most urgent thing that has new activity; the middle three are the track levels.
enum class TrackUrgency { NewFyi = 0, High = 1, Normal = 2, Low = 3, Nothing = 4, NotComputed = 5 };

/// The user's marks and the FYIs sent to the user, and the rows that the Track window makes of them. Owned by its
/// Vosk; it owns the entries, none of which is in a node cache.
class CTrackList : public CVoskOutline {
public:
    explicit CTrackList(CVosk& vosk);
    ~CTrackList() override;

    /// Called once, when the login is complete.
    void RequestMarks();

    /// Rows exist only while there is a view.
    void SetView(CTrackView* view);
    void SetFilter(TrackFilters mask, bool newOnly, TrackGrouping grouping);

    /// While this is not 0 the window shows that it is waiting.
    int GetPendingCount() const { return m_pendingCount; }
    int GetRowCount() const { return m_rowCount; }
    /// How many marks of each kind the list has ever held.
    int GetItemMarkCount() const { return m_itemMarkCount; }
    int GetSectionMarkCount() const { return m_sectionMarkCount; }
    TrackUrgency GetLowestLevel() const { return m_lowestLevel; }

    /// The server reports activity under the mark with that id.
    void OnTagUpdate(ItemId recordId);
    /// The server reports a new FYI.
    void OnInBoxUpdate(ItemId recordId);
    void OnItemRead(const CItem& item);

    void AddMark(std::unique_ptr<CMark> mark);
    void SetMarkLevel(ItemId itemId, TrackLevel level);
    /// Deletes an FYI, and a mark that is left without a level and without FYIs.
    void UpdateMark(CMarkBase& entry, TrackLevel level);
    /// The mark on that item, or else an FYI about it.
    CMarkBase* FindMark(ItemId referredId) const;
    void RecomputeLowestLevel();

    CNodeRef GetFirstChild(const CNodeRef& node) override;
    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef&) override { return nullptr; }
    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef&) override { return nullptr; }

private:
    friend class CTrackListJob;
    using Marks = std::vector<std::unique_ptr<CMark>>;

    void SendRequest(const CFlat& request, JobId id, bool announce);
    void FetchRecords(std::span<const ItemId> ids, bool announce);
    void FetchRecord(ItemId id);
    void FetchPendingIds();
    void OnJobDone();
    void FetchOrRebuild();
    void Announce(const CMarkBase& record) const;

    CMarkBase* InsertRecord(std::unique_ptr<CMarkBase> record);
    void FormatLocationText(CMarkBase& record) const;
    void InsertMark(std::unique_ptr<CMark> mark);
    void AttachFyi(std::unique_ptr<CFyi> fyi);
    void FlagContainerOf(const CMarkBase& record);
    CMark& AddInOrder(std::unique_ptr<CMark> mark);
    CMark* FindListedMark(ItemId referredId) const;
    CMark* FindHolder(const CMarkBase& fyi) const;
    void ForgetRecord(const CMarkBase& record);
    void RemoveEntry(CMarkBase& entry);

    bool Passes(TrackActivity activity) const;
    void ClearRows();
    void Rebuild();
    void LinkRowsByDate();
    void LinkRowsBySection();
    void LinkRow(COutlineItem& row, CItem& parent, CItem*& previous);
    void UnlinkRow(CItem& row);
    void DropEmptyDateHeader(COutlineNode& parent);

    void NotifyView(CItem& entry, ItemChanges changes);
    void ShowActivityNotice(const CMarkBase& mark) const;
    void SetLowestLevel(TrackUrgency level);

    CTrackView* m_view = nullptr;
    /// The user's own record, under which the rows are linked.
    UserRef m_root;

    /// In the order of the "Section" grouping. Includes those that only hold FYIs.
    Marks m_marks;
    /// Further marks on items that have one already. Only the "Date marked" grouping shows them.
    Marks m_duplicateMarks;
    /// Every entry that the server knows, the youngest first.
    std::map<ItemId, CMarkBase*, std::greater<>> m_records;
    std::vector<ItemId> m_idsToFetch;
    std::vector<std::unique_ptr<CTrackMark>> m_dateHeaders;

    TrackFilters m_mask = kTrackEverything;
    bool m_newOnly = true;
    TrackGrouping m_grouping = TrackGrouping::Section;

    int m_pendingCount = 0;
    int m_rowCount = 0;
    int m_itemMarkCount = 0;
    int m_sectionMarkCount = 0;
    TrackUrgency m_lowestLevel = TrackUrgency::NotComputed;
};
