/*
 * Ends jobs and waits for them. A job is deleted through its connection, which owns it, and
 * CSyncJob::Wait pumps messages until a shared flag is set, so a job that finishes and deletes
 * itself still counts as done.
 */
#include "common/job.h"

#include "common/connection.h"
#include "net/net_trace.h"
#include "platform/core/clock.h"
#include "platform/window/message_loop.h"

namespace {

constexpr uint8_t kCancelled = 0;

} // namespace

CJob::CJob(CConnection& connection, JobId id, RequestType type) : m_connection(connection), m_id(id), m_type(type) {}

CJob::~CJob()
{
    TraceNet("jobID %d is being destroyed", m_id);
}

void CJob::OnReply(CFlat& /*reply*/) {}

void CJob::OnEnd(CFlat* /*end*/)
{
    Delete();
}

bool CJob::Wait()
{
    return VT_ASSERT(false);
}

void CJob::Relinquish(CCacheNode& /*node*/) {}

void CJob::Cancel()
{
    // Sending can close the connection and delete this job, in which case there is nothing left to
    // end.
    const WeakRef<CJob> self = this;
    if (m_connection.Send(CFlat().WriteCompact(kEndJobMessage).WriteCompact(m_id).WriteU8(kCancelled)) && self)
        OnEnd(nullptr);
}

void CJob::Delete()
{
    // One that is being destroyed has left the connection already.
    if (m_connection.FindJob(m_id) == this)
        m_connection.DeleteJob(m_id);
}

void CJob::Resume()
{
    // Comes first, or DeliverIncoming would still pass over this job's messages.
    m_suspended = false;
    m_connection.DeliverIncoming();
}

bool CSyncJob::Wait()
{
    // Any handler may delete the job, so from here on only these are used.
    const WeakRef<CJob> job = this;
    const JobSlot<bool> done = m_done;
    const std::unique_ptr<CWaitSupervisor> supervisor = GetConnection().BeginWait();
    const int64_t start = GetTickCount();

    // Tested before the job and the connection, so that success counts even when both are already
    // gone.
    while (!*done) {
        if (!job || !job->GetConnection().IsOpen() || (supervisor && supervisor->IsClosing()))
            return false;
        const int64_t limit = GetTimeoutMs();
        if (supervisor ? supervisor->CloseIfNotResponding(start, limit) : GetTickCount() - start > limit)
            return false;
        if (!DispatchOneMessage())
            Yield();
    }
    return true;
}
