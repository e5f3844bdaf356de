/*
 * Passes each reply's record on if the users it names are known, and otherwise keeps the whole
 * reply, suspends the job and sends the same reply through again once the lookup ends.
 */
#include "client/vosk/protocol/record_job.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/user_lookup.h"

#include <utility>

void CRecordJob::OnReply(CFlat& reply)
{
    const WeakRef<CRecordJob> self = this;
    const size_t start = reply.GetReadBase();
    const auto flags = RecordFlags::FromBits(reply.ReadU16());

    std::optional<ItemId> unknownUser;
    if (!IsPendingIdList(flags) && !IsEndWord(flags))
        unknownUser = FindUnknownUser(reply, flags, GetConnection());
    if (!self)
        return;
    if (reply.HasFailed())
        return OnEnd(nullptr);
    if (!unknownUser)
        return OnRecord(flags, reply);

    // Back to the flags word, which the second pass reads again.
    reply.SeekRead(start);
    m_heldReply = reply;
    Suspend();
    LookUpUser(GetConnection(), *unknownUser, [self] {
        if (self)
            self->OnUserLookedUp();
    });
}

void CRecordJob::OnUserLookedUp()
{
    if (!GetConnection().IsOpen() || GetVosk()->IsClosing())
        return OnEnd(nullptr);

    const WeakRef<CRecordJob> self = this;
    CFlat reply = *std::exchange(m_heldReply, std::nullopt);
    CRecordJob::OnReply(reply);
    // The second pass may have deleted the job, or met another unknown user and held the reply
    // again; the job then stays suspended.
    if (self && !m_heldReply)
        Resume();
}
