#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/client_job.h"

class CItemView;
class CSection;

/// A subscription to the changes in one section's discussions. It lasts until the server ends it, or the section leaves
/// the cache.
class CDynUpdateJob : public CClientJob {
public:
    CDynUpdateJob(CClientConnection& connection, JobId id, CSection& section, CItemView* view);

    /// Asks the server to end the subscription. What still arrives is ignored.
    void Unsubscribe();

    void OnReply(CFlat& reply) override;
    void Relinquish(CCacheNode& node) override;
    bool IsBackground() const override { return true; }

protected:
    /// Without a view, changes are ignored.
    virtual CItemView* GetView() const { return m_view; }
    /// The server has ended the subscription, or sent a reply that cannot be read.
    virtual void OnSubscriptionEnded() { Delete(); }

private:
    CNodeRef m_section;
    CItemView* m_view;
};

/// Follows the Personal section, about which the server sends notifications unasked.
class CSectionWatchJob : public CDynUpdateJob {
public:
    static constexpr JobId kId = 0;

    CSectionWatchJob(CClientConnection& connection, JobId id, CSection& section);

protected:
    CItemView* GetView() const override;
    void OnSubscriptionEnded() override {}
};
