#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/record_job.h"

/// The string that says only that the information could not be retrieved.
inline constexpr uint16_t kNotRetrievedText = 1071;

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
    /// Every end of the stream comes here, unless the job is simply deleted. Deletes the job.
    virtual void EndStream(bool succeeded);

    CItem* GetPosition() const { return AsItem(m_position); }
    void SetPosition(CItem& item) { m_position = &item; }

    /// Reads the record of a pending id and links it in right behind the position, or in front of a post box's
    /// children. Null when there is no item, or when the job has been ended over it.
    CItem* InsertRecord(RecordFlags flags, CFlat& reply);
    /// Marks the link through which InsertRecord goes as requested, unless it leads to a node.
    void RequestInsertionLink();

private:
    struct OpenLink {
        WeakRef<CItem> item;
        bool isFirstChild;

        NodeLink Get() const;
        void Set(NodeLink link) const;
    };
    struct Arrival;

    void OnPendingIds(RecordFlags flags, CFlat& reply);
    void OnEndOfItems(RecordFlags flags);
    bool ReadArrival(Arrival& arrival);
    void MergeIntoKnown(Arrival& arrival);
    void OnItem(Arrival& arrival);

    // Each gives the item as it now stands, or null when it has ended the job.
    CItem* Link(Arrival& arrival);
    CItem* LinkAsRoot(Arrival& arrival);
    CItem* LinkAfter(CItem& sibling, Arrival& arrival);
    CItem* LinkAfterAncestor(Arrival& arrival);
    CItem* LinkAsFirstChild(Arrival& arrival);

    void TakePersonalSection(Arrival& arrival);
    void SetLinkFromFlags(OpenLink link, bool exists, bool follows);
    void AddPostBox(CItem& section, const Arrival& arrival);
    void RefreshAfterReceive(CItem& item);
    void Finish(CItem* last);
    void SettleOpenLinks(NodeLink value);

    // Both end the job. The first shows the string in a box; the second ends the session with it.
    void FailWithBox(uint16_t messageId);
    void FailAndClose(uint16_t messageId);

    CNodeRef m_position;
    WeakRef<CItem> m_parent;
    std::vector<OpenLink> m_openLinks;
};
