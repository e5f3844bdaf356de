#pragma once

#include "client/vosk/protocol/record_job.h"

class CTrackList;

/// Brings marks and FYIs to the Track list, and tells it when there are no more, however that comes about.
class CTrackListJob : public CRecordJob {
public:
    /// With `announce` the user is told of each record.
    CTrackListJob(CClientConnection& connection, JobId id, CTrackList& list, bool announce);

    void OnEnd(CFlat* end) override;

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override;

private:
    bool TakeIds(size_t count, CFlat& reply);
    bool TakeRecord(RecordFlags flags, CFlat& reply);
    void End();

    WeakRef<CTrackList> m_list;
    bool m_announce;
};
