/*
 * Asks the server for one user record and files the answer in the connection's user cache.
 * LookUpUser registers a job and then sends the request; the job ends on the last record, on a
 * failed read, once the user is cached or when its watchdog fires. Ending it notes a user who is
 * still unknown as missing and then runs the callback. FetchUser makes this a blocking call by
 * waiting for a slot that the callback sets.
 */
#include "client/vosk/protocol/user_lookup.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/client_job.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/reply_watchdog.h"
#include "platform/core/diagnostics.h"

namespace {

/// Puts the user records of its replies into the user cache, and drops any other record.
class CUserLookupJob : public CClientJob {
public:
    CUserLookupJob(CClientConnection& connection, JobId id, ItemId userId, std::function<void()> onDone)
        : CClientJob(connection, id, RequestType::FetchItems), m_userId(userId), m_onDone(std::move(onDone)),
          m_watchdog(*GetVosk(), [this] { OnEnd(nullptr); })
    {
    }

    void OnReply(CFlat& reply) override
    {
        const auto flags = RecordFlags::FromBits(reply.ReadU16());
        // Such a list carries no record to unfold, so the job stays and waits for the next reply.
        if (IsPendingIdList(flags))
            return;
        if (IsEndWord(flags) || reply.GetReadRemaining() == 0)
            return OnEnd(nullptr);

        if (static_cast<ItemType>(reply.PeekAt(0)) == ItemType::User) {
            ItemId parentId = 0;
            UnfoldItem(reply, parentId, flags | RecordFlag::CacheUser, GetConnection());
        }
        // The flag of an outside user is also the one that promises further records.
        if (reply.HasFailed() || IsLastRecord(flags) || IsUserKnown())
            OnEnd(nullptr);
    }

    void OnEnd(CFlat*) override
    {
        if (!IsUserKnown())
            GetConnection().NoteUserMissing(m_userId);
        // Delete() destroys this object and m_onDone with it, so the callback moves to the stack
        // first.
        const std::function<void()> onDone = std::move(m_onDone);
        Delete();
        onDone();
    }

private:
    bool IsUserKnown() const { return GetConnection().GetUserCache().Lookup(m_userId) != nullptr; }

    ItemId m_userId;
    std::function<void()> m_onDone;
    CReplyWatchdog m_watchdog;
};

} // namespace

void LookUpUser(CClientConnection& connection, ItemId userId, std::function<void()> onDone)
{
    CFlat request;
    const JobId id = connection.StartFetchRequest(request, FetchFlag::Summary, {&userId, 1});
    connection.AddJob<CUserLookupJob>(id, userId, std::move(onDone));
    connection.Send(request);
}

void FetchUser(CClientConnection& connection, ItemId userId)
{
    const WeakRef<CVosk> vosk = connection.GetVosk();
    // Shared with the callback, which may still set it after WaitUntil has given up and this call
    // has returned.
    const JobSlot<bool> done;
    LookUpUser(connection, userId, [done] { *done = true; });
    if (vosk)
        vosk->WaitUntil([&] { return *done; }, GetTimeoutMs());
}
