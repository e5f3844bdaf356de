#pragma once

#include "net/envelope.h"
#include "tests/server/request.h"

#include <set>
#include <vector>

/// The server's side of the conversation with one client, over any kind of session. Owned by that session.
///
/// Handlers only put messages in its outbox. They leave, and a link is closed, when the main loop calls Serve, so no
/// handler sees a peer go away.
class CPeer : public CEnvelopeOwner {
public:
    /// What a client is told of as it happens.
    struct Subscriptions {
        /// The section that each job follows.
        std::map<Job, Id> sections;
        /// Sections that changed while no job followed them.
        std::set<Id> stale;
    };

    /// Makes itself the session's receiver.
    CPeer(CServer& server, CSession& session);
    ~CPeer() override;

    /// Counts from 1 in the order of the calls.
    int GetNumber() const { return m_number; }
    /// kNoId until the login has been accepted, and once the user has been deleted.
    Id GetUserId() const;
    void SetUserId(Id user) { m_user = user; }
    /// Gives the number so far.
    int CountFailedLogin() { return ++m_failedLogins; }
    Subscriptions& GetSubscriptions() { return m_subscriptions; }

    /// `code` is that of the request which made the job.
    void Reply(Code code, Job job, CFlat body);
    void EndJob(Code code, Job job, Status status);
    void Notify(Code code, const CFlat& body);
    /// Whatever it holds, and past every fault.
    void SendRaw(const CFlat& message);

    /// Has the next message that opens with `id` go to the handler, as a part of that request or notification.
    void Expect(Code code, Job id, Request::Handler handler);
    /// The client has ended the job.
    void Forget(Job job);

    /// Lets go of what was withheld or delayed.
    void Release();
    /// Closes the link once what is due has left.
    void Drop() { m_dropping = true; }

    /// Sends what is due. The peer may be gone afterwards.
    void Serve();

    void QueueIncoming(CFlat message) override { m_incoming.push_back(std::move(message)); }
    void DeliverIncoming() override;
    void SetState(HangupReason) override { Drop(); }

private:
    /// Its head and body are put together only as it leaves, since a body may be a whole chunk of a file.
    struct Outgoing {
        Code code;
        Job job;
        CFlat head;
        CFlat body{};
        int64_t dueTick = 0;
        /// A withheld message that leaves as soon as such a request comes.
        std::optional<Code> until{};
    };

    struct Continuation {
        Code code;
        Request::Handler handler;
    };

    void Dispatch(CFlat& message);
    void ReleaseUntil(Code code);
    void Handle(const RequestEntry& entry, Request& request);
    void Reject(const char* reason, const CFlat& message);
    void Post(Code code, Job job, CFlat head, CFlat body);

    CServer& m_server;
    CSession& m_session;
    CEnvelope m_envelope;
    int m_number;
    Id m_user = kNoId;
    int m_failedLogins = 0;
    bool m_dropping = false;
    Subscriptions m_subscriptions;
    std::map<Job, Continuation> m_continuations;
    std::vector<CFlat> m_incoming;
    std::vector<Outgoing> m_outbox;
};
