/*
 * Runs the conversation over one session: gives out job ids, keeps the pending jobs, sends through
 * the batch and routes what comes in. QueueIncoming tags a message with the job it addresses;
 * DeliverIncoming picks the oldest one whose job is neither suspended nor busy and passes it to
 * OnMessage. SetState closes the connection and ends its jobs. A handler may delete jobs or the
 * connection itself, so ListJobs gives weak references and DeliverIncoming watches one to its own
 * object.
 */
#include "common/connection.h"

#include "platform/core/diagnostics.h"
#include "platform/window/message.h"

#include <algorithm>
#include <limits>

namespace {

constexpr JobId kFirstJobId = -1;
constexpr JobId kLastJobId = std::numeric_limits<JobId>::min();

/// Two compact integers at their longest: a type and a job id.
constexpr size_t kMaxAddressLength = 6;

} // namespace

/// Marks a job as handling a message. The connection may be gone by the end of the scope.
class CConnection::CHandlerScope {
public:
    CHandlerScope(CConnection& connection, std::optional<JobId> job) : m_connection(&connection)
    {
        connection.m_jobsInHandler.push_back(job);
    }

    ~CHandlerScope()
    {
        // Scopes nest on the call stack, so the last entry is the one this scope pushed.
        if (m_connection)
            m_connection->m_jobsInHandler.pop_back();
    }

    CHandlerScope(const CHandlerScope&) = delete;
    CHandlerScope& operator=(const CHandlerScope&) = delete;

private:
    WeakRef<CConnection> m_connection;
};

CConnection::CConnection(CSession& session) : m_session(&session) {}

CConnection::~CConnection()
{
    // A job's destructor may pump.
    RevokeWeakRefs();
    // Set directly, not through SetState, which would call OnEnd on the jobs. A wait that a job's
    // destructor pumps already sees a closed connection.
    m_state = HangupReason::Local;
    m_incoming.clear();
    ForgetSession();
    DeleteAllJobs();
}

void CConnection::SetEnvelopes(std::unique_ptr<CEnvelope> receiver, std::unique_ptr<CFlatBatch> sendBatch)
{
    m_receiver = std::move(receiver);
    m_sendBatch = std::move(sendBatch);
    m_session->SetReceiver(m_receiver.get());
}

JobId CConnection::NewJobId()
{
    // The ids run from -1 down to -32768 and then start again at -1. The bound is 32768, the
    // number of ids, so each is tried at most once.
    for (int tried = 0; tried < -kLastJobId; ++tried) {
        m_lastJobId = m_lastJobId == kLastJobId ? kFirstJobId : static_cast<JobId>(m_lastJobId - 1);
        if (!HasJob(m_lastJobId))
            break;
    }
    return m_lastJobId;
}

void CConnection::RegisterJob(std::unique_ptr<CJob> job)
{
    const JobId id = job->GetId();
    if (!VT_ASSERT(!HasJob(id)))
        DeleteJob(id);
    m_jobs[id] = std::move(job);
    OnJobCountChanged(+1);
}

CJob* CConnection::FindJob(JobId id) const
{
    const auto found = m_jobs.find(id);
    return found == m_jobs.end() ? nullptr : found->second.get();
}

CJob* CConnection::FindJobOfType(RequestType type) const
{
    for (const auto& [id, job] : m_jobs) {
        if (job->GetRequestType() == type)
            return job.get();
    }
    return nullptr;
}

void CConnection::DeleteJob(JobId id)
{
    // The job is destroyed last, as that may run anything.
    if (const auto job = m_jobs.extract(id))
        OnJobCountChanged(-1);
}

void CConnection::DeleteAllJobs()
{
    // Looks at the map afresh each round, since a job's destructor may delete other jobs too.
    while (!m_jobs.empty())
        DeleteJob(m_jobs.rbegin()->first);
}

/// In the order of their requests.
std::vector<WeakRef<CJob>> CConnection::ListJobs() const
{
    // A snapshot of weak references, because the callers run job code that may add or delete jobs
    // while they walk the list.
    std::vector<WeakRef<CJob>> jobs;
    for (auto entry = m_jobs.rbegin(); entry != m_jobs.rend(); ++entry)
        jobs.emplace_back(entry->second.get());
    return jobs;
}

void CConnection::RelinquishNode(CCacheNode& node)
{
    for (const WeakRef<CJob>& job : ListJobs()) {
        if (job)
            job->Relinquish(node);
    }
}

void CConnection::EndAllJobs()
{
    bool anyAwaited = false;
    for (const WeakRef<CJob>& job : ListJobs()) {
        if (!job)
            continue;
        // Has to be asked before OnEnd, which deletes the job.
        anyAwaited = anyAwaited || !job->IsBackground();
        job->OnEnd(nullptr);
    }
    if (anyAwaited)
        Log("Job(s) were pending at connection termination.");
}

template <class Operation>
bool CConnection::SendOrHangUp(size_t length, Operation send)
{
    if (!m_session)
        return false;
    // Counted before the attempt, as this object may be gone after it. Flush passes 0 because its
    // messages were counted when they were queued.
    m_bytesSent += static_cast<uint32_t>(length);
    const WeakRef<CSession> session = m_session;
    if (send())
        return true;
    if (session)
        session->Hangup();
    return false;
}

bool CConnection::Queue(const CFlat& message)
{
    return SendOrHangUp(message.GetLength(), [&] { return m_sendBatch->Queue(message); });
}

bool CConnection::Send(const CFlat& message, CRequestBracket* bracket)
{
    return SendOrHangUp(message.GetLength(), [&] { return m_sendBatch->SendNow(message, bracket); });
}

bool CConnection::Flush()
{
    return SendOrHangUp(0, [&] { return m_sendBatch->Flush(); });
}

void CConnection::SetState(HangupReason state)
{
    // The first reason stays: a second call, even one made by a job that is ending below, does
    // nothing.
    if (!IsOpen() || state == HangupReason::None)
        return;
    // Comes before the jobs end, so that their OnEnd finds the connection closed and QueueIncoming
    // takes nothing more.
    m_state = state;
    ForgetSession();
    if (m_receiver)
        m_receiver->DetachChannel();
    m_incoming.clear();
    EndAllJobs();
}

void CConnection::ForgetSession()
{
    m_session = nullptr;
    if (m_sendBatch)
        m_sendBatch->DetachChannel();
}

void CConnection::QueueIncoming(CFlat message)
{
    if (!IsOpen())
        return;
    const std::optional<JobId> job = FindAddressee(message);
    m_incoming.push_back({std::move(message), job});
}

std::optional<JobId> CConnection::FindAddressee(const CFlat& message) const
{
    // Read through a separate CFlat, so that the message itself stays at its first byte for
    // OnMessage.
    CFlat address(message.GetBuffer().first(std::min(message.GetLength(), kMaxAddressLength)));
    const int16_t first = address.ReadCompact();
    // A negative first number is the job id itself: -5 addresses job -5. An end message has its
    // type, 18, first and the id second. Other types go to the job that GetNotifiedJob names, if
    // any.
    if (first < 0)
        return first;
    if (first == kEndJobMessage)
        return address.ReadCompact();
    return GetNotifiedJob(first);
}

void CConnection::DeliverIncoming()
{
    for (const WeakRef<CConnection> self = this; self;) {
        const auto next = FindDeliverable();
        if (next == m_incoming.end())
            return;
        // Taken out of the queue before it is handled, because a handler may deliver, add or clear
        // messages, which would invalidate the iterator.
        Incoming incoming = std::move(*next);
        m_incoming.erase(next);

        const CHandlerScope scope(*this, incoming.job);
        // The current job counts as busy by now, so this looks only for messages that a nested
        // wait could receive.
        OfferRestToNestedWaits();
        OnMessage(incoming.message);
    }
}

std::deque<CConnection::Incoming>::iterator CConnection::FindDeliverable()
{
    // Order holds within a job, not across jobs. With messages for -3, -4 and -3 queued while -3
    // is in its handler, the one for -4 goes first. A message whose job no longer exists is still
    // passed on.
    return std::find_if(m_incoming.begin(), m_incoming.end(), [this](const Incoming& incoming) {
        if (!incoming.job)
            return true;
        const CJob* job = FindJob(*incoming.job);
        return !(job && job->IsSuspended()) &&
               std::find(m_jobsInHandler.begin(), m_jobsInHandler.end(), incoming.job) == m_jobsInHandler.end();
    });
}

/// A handler may wait for a reply that came in the same packet, and no further packet need arrive to have it delivered.
void CConnection::OfferRestToNestedWaits()
{
    if (m_deliveryPosted || FindDeliverable() == m_incoming.end())
        return;
    m_deliveryPosted = true;
    PostCall(kNoWindow, [self = WeakRef<CConnection>(this)] {
        if (!self)
            return;
        // Cleared before delivering, so that a handler that waits in there can have another call
        // posted.
        self->m_deliveryPosted = false;
        self->DeliverIncoming();
    });
}

void CConnection::OnMessage(CFlat& message)
{
    m_bytesReceived += static_cast<uint32_t>(message.GetLength());
}
