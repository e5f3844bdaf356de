#pragma once

#include "common/job_slot.h"
#include "platform/core/weak_ref.h"

class CConnection;
class CFlat;
class CCacheNode;

enum class RequestType : int16_t;

/// Negative for every job that a request started.
using JobId = int16_t;

/// One request in flight, which gets the replies sent under its id. Made by CConnection::AddJob and owned by that
/// connection; across a wait, hold its id or a weak reference.
class CJob : public CWeakTarget {
public:
    CJob(CConnection& connection, JobId id, RequestType type = {});
    CJob(const CJob&) = delete;
    CJob& operator=(const CJob&) = delete;
    virtual ~CJob();

    /// The reply is positioned behind the job id. While this runs, the job's further replies and its end message are
    /// held back; but a handler that waits can still find the job, or the whole connection, gone afterwards.
    virtual void OnReply(CFlat& reply);

    /// `end` is the peer's end message, positioned behind the job id, or null when the job was ended locally.
    /// Deletes the job.
    virtual void OnEnd(CFlat* end);

    /// Whether nobody is waiting for it.
    virtual bool IsBackground() const { return false; }

    /// Only a CSyncJob can be waited for.
    virtual bool Wait();

    /// The node cache is about to drop the node.
    virtual void Relinquish(CCacheNode& node);

    /// Tells the peer to stop and, if that could be sent, ends the job.
    void Cancel();

    /// Has the connection delete the job now. Touch no member afterwards.
    void Delete();

    /// Holds the job's messages back until Resume, which delivers them and so may delete the job and the connection.
    void Suspend() { m_suspended = true; }
    void Resume();
    bool IsSuspended() const { return m_suspended; }

    JobId GetId() const { return m_id; }
    RequestType GetRequestType() const { return m_type; }
    CConnection& GetConnection() const { return m_connection; }

private:
    CConnection& m_connection;
    JobId m_id;
    RequestType m_type;
    bool m_suspended = false;
};

/// A job whose caller waits for it.
class CSyncJob : public CJob {
public:
    using CJob::CJob;

    void SetDone() { *m_done = true; }

    /// Pumps messages until the job is done, even if it then deleted itself. False when it ended without being done,
    /// or the wait was given up. Either way the job and its connection may be gone afterwards.
    bool Wait() override;

private:
    JobSlot<bool> m_done;
};

/// Stands for the Vosk during one CSyncJob::Wait: made as the wait begins and destroyed as it ends, when the
/// connection may be gone already.
class CWaitSupervisor {
public:
    virtual ~CWaitSupervisor() = default;

    /// Whether the Vosk is closing or gone.
    virtual bool IsClosing() const = 0;

    /// The not-responding check. When the wait has run out and is to end, closes the Vosk and returns true.
    virtual bool CloseIfNotResponding(int64_t startTick, int64_t limitMs) = 0;
};
