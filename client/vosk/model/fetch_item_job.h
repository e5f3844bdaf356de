#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/record_job.h"

/// Brings the full record of one item, which it keeps locked. However it ends without that record, the item is left
/// marked as failed.
class CFetchItemJob : public CRecordJob {
public:
    CFetchItemJob(CClientConnection& connection, JobId id, CItem& item);
    ~CFetchItemJob() override;

    void OnEnd(CFlat* end) override;
    void Relinquish(CCacheNode& node) override;

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override;

private:
    CNodeRef m_item;
};
