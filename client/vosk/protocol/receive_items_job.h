#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/record_job.h"

/// Receives a stream of records, depth first, and links them into the Vosk's tree. Its position starts at the item that
/// the request was made for and moves to each record that it links.
///
/// However the job ends, no link that it marked as requested stays so.
class CRcvItemsJob : public CRecordJob {
public:
    /// `parent` is null for the login, whose first record becomes the root.
    CRcvItemsJob(CClientConnection& connection, JobId id, CItem* parent, RequestType type);
    ~CRcvItemsJob() override;

    void OnEnd(CFlat* end) override;
    void Relinquish(CCacheNode& node) override;

    bool IsRecursive() const;

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override;

    /// After each record that was linked. Must not delete the job.
    virtual void OnItemReceived(CItem& item);
    /// The stream has come to its proper end. Deletes the job.
    virtual void OnStreamComplete();

    CItem* GetPosition() const { return AsItem(m_position); }
    CNodeRef& GetPositionRef() { return m_position; }

    /// Takes note of those links of the item that are marked as requested, so that the job's end can settle them.
    void WatchRequestedLinks(CItem& item);

    /// Both delete the job. The first shows the string in a box; the second also ends the session.
    void FailWithBox(uint16_t messageId);
    void FailAndClose(uint16_t messageId);

private:
    struct OpenLink {
        WeakRef<CItem> item;
        bool isFirstChild;

        bool IsRequested() const;
        void Set(NodeLink link) const;
    };
    struct Arrival;

    void OnPendingIds(RecordFlags flags, CFlat& reply);
    void OnEndOfItems(RecordFlags flags);
    void OnItem(Arrival& arrival, uint16_t postBoxCount);

    // Each gives the item as it now stands, or null when it has ended the job.
    CItem* TakePersonalSection(Arrival& arrival);
    CItem* Link(Arrival& arrival);
    CItem* LinkAsRoot(Arrival& arrival);
    CItem* LinkAfter(CItem& sibling, Arrival& arrival);
    CItem* LinkAfterAncestor(Arrival& arrival);
    CItem* LinkAsFirstChild(Arrival& arrival);

    void AddPostBox(CItem& section, RecordFlags flags, uint16_t count);
    void RefreshAfterReceive(CItem& item);
    void Finish(CItem* last);
    void SettleOpenLinks(NodeLink value);

    CNodeRef m_position;
    WeakRef<CItem> m_parent;
    std::vector<OpenLink> m_openLinks;
};
