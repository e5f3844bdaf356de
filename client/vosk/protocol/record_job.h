#pragma once

#include "client/vosk/protocol/client_job.h"
#include "client/vosk/protocol/record_flags.h"
#include "net/flat.h"

/// A job whose replies are a flags word and, unless the word says otherwise, one item record.
///
/// A reply that names an unknown user is put aside, with all that follow it, until that user has been fetched. So
/// reading its record never waits, and a wait that began meanwhile cannot come to lie on top of the stream it needs.
class CRecordJob : public CClientJob {
public:
    using CClientJob::CClientJob;

    /// A reply that is cut short within its flags or its record, or whose record is of no known type, ends the job as
    /// OnEnd(nullptr) does.
    void OnReply(CFlat& reply) override;

protected:
    /// The reply is positioned behind the flags. A record that has its summary part is whole.
    virtual void OnRecord(RecordFlags flags, CFlat& reply) = 0;

private:
    void OnUserLookedUp();

    std::optional<CFlat> m_heldReply;
};
