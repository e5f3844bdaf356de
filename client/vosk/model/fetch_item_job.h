#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/record_job.h"

/// "Server could not locate this item."
inline constexpr uint16_t IDS_ITEM_NOT_FOUND = 1102;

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
