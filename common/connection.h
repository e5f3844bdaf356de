#pragma once

#include "common/job.h"
#include "net/envelope.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

/// The version of the messages that client and server exchange.
constexpr char kConnectionVersion[] = "5";

/// The type of the message by which either side ends a job.
constexpr int16_t kEndJobMessage = 18;

/// The conversation with one peer over one session. Owns its envelopes and its pending jobs, but not the session.
/// Open from construction until SetState. Whatever sends, ends a job or delivers can close and even delete it.
class CConnection : public CEnvelopeOwner {
public:
    /// The derived class goes on to SetEnvelopes.
    explicit CConnection(CSession& session);
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection() override;

    /// -1, -2 and so on, round again after -32768, skipping ids still pending.
    JobId NewJobId();

    /// Makes `Job(connection, id, args...)` and keeps it until it is deleted. `Connection` is the derived class, for a
    /// job whose constructor takes that.
    template <class Job, class Connection = CConnection, class... Args>
    Job& AddJob(JobId id, Args&&... args)
    {
        return AdoptJob(std::make_unique<Job>(static_cast<Connection&>(*this), id, std::forward<Args>(args)...));
    }

    template <class Job>
    Job& AdoptJob(std::unique_ptr<Job> job)
    {
        Job& adopted = *job;
        RegisterJob(std::move(job));
        return adopted;
    }

    bool HasJob(JobId id) const { return FindJob(id) != nullptr; }
    CJob* FindJob(JobId id) const;
    CJob* FindJobOfType(RequestType type) const;
    bool HasJobOfType(RequestType type) const { return FindJobOfType(type) != nullptr; }

    /// Deletes the job, if it is still pending, without its OnEnd.
    void DeleteJob(JobId id);

    void RelinquishNode(CCacheNode& node);
    void EndAllJobs();

    /// These three hang the session up when they fail.
    bool Queue(const CFlat& message);
    bool Send(const CFlat& message, CRequestBracket* bracket = nullptr);
    bool Flush();

    /// Any state but None closes the connection for good and ends its jobs.
    void SetState(HangupReason state) override;
    HangupReason GetState() const { return m_state; }
    bool IsOpen() const { return m_state == HangupReason::None; }

    /// Null once the connection is closed.
    CSession* GetSession() const { return m_session.Get(); }

    uint32_t GetBytesReceived() const { return m_bytesReceived; }
    uint32_t GetBytesSent() const { return m_bytesSent; }

    void QueueIncoming(CFlat message) final;

    /// Passes the messages to OnMessage, oldest first, but none to a job that is suspended or still handling one.
    void DeliverIncoming() final;

    /// One incoming message, positioned at its first byte. The base only counts it.
    virtual void OnMessage(CFlat& message);

    /// Called by CSyncJob::Wait. Without a supervisor the wait simply fails after the time-out.
    virtual std::unique_ptr<CWaitSupervisor> BeginWait() { return nullptr; }

protected:
    /// Also makes `receiver` the session's receiver.
    void SetEnvelopes(std::unique_ptr<CEnvelope> receiver, std::unique_ptr<CFlatBatch> sendBatch);
    CFlatBatch& GetSendBatch() const { return *m_sendBatch; }

    /// Lets go of the session without closing the connection. Nothing can be sent afterwards.
    void ForgetSession();

    /// Deletes the jobs without their OnEnd. For the destructor of a derived class that the jobs' destructors use.
    void DeleteAllJobs();

    virtual void OnJobCountChanged(int /*change*/) {}

    /// The job whose OnReply gets the notifications of this type, if any does.
    virtual std::optional<JobId> GetNotifiedJob(int16_t /*type*/) const { return std::nullopt; }

private:
    struct Incoming {
        CFlat message;
        std::optional<JobId> job;
    };

    class CHandlerScope;

    template <class Operation>
    bool SendOrHangUp(size_t length, Operation send);
    void RegisterJob(std::unique_ptr<CJob> job);
    std::vector<WeakRef<CJob>> ListJobs() const;
    std::optional<JobId> FindAddressee(const CFlat& message) const;
    std::deque<Incoming>::iterator FindDeliverable();
    void OfferRestToNestedWaits();

    WeakRef<CSession> m_session;
    std::unique_ptr<CEnvelope> m_receiver;
    std::unique_ptr<CFlatBatch> m_sendBatch;
    std::map<JobId, std::unique_ptr<CJob>> m_jobs;
    JobId m_lastJobId = 0;
    std::deque<Incoming> m_incoming;
    std::vector<std::optional<JobId>> m_jobsInHandler;
    bool m_deliveryPosted = false;
    uint32_t m_bytesReceived = 0;
    uint32_t m_bytesSent = 0;
    HangupReason m_state = HangupReason::None;
};
