/*
 * Provides a connection for tests that needs no client around it: a test sets a handler for
 * messages without a job and a supervisor for the next wait.
 */
#pragma once

#include "common/client_envelope.h"
#include "common/connection.h"

#include <functional>

/// Routes replies and end messages to its jobs the way the client does, and everything else to `onOther`.
class CTestConnection : public CConnection {
public:
    explicit CTestConnection(CSession& session) : CConnection(session)
    {
        SetEnvelopes(std::make_unique<CClientEnvelope>(*this, &session),
                     std::make_unique<CClientEnvelope>(*this, &session));
    }

    // The cast holds because the constructor installs no other kind of envelope.
    CClientEnvelope& GetSender() const { return static_cast<CClientEnvelope&>(GetSendBatch()); }

    void OnMessage(CFlat& message) override
    {
        CConnection::OnMessage(message);
        // This is a message type or a job's id. Reading it moves the position on, so handlers read
        // what follows it.
        const int16_t first = message.ReadCompact();
        if (first == kEndJobMessage) {
            // An end for a job that is no longer there is ignored.
            if (CJob* job = FindJob(message.ReadCompact()))
                job->OnEnd(&message);
        } else if (CJob* job = FindJob(GetNotifiedJob(first).value_or(first))) {
            job->OnReply(message);
        } else if (onOther) {
            onOther(message);
        }
    }

    std::optional<JobId> GetNotifiedJob(int16_t type) const override
    {
        return type == kWatchNotification ? std::optional<JobId>(0) : std::nullopt;
    }

    // The wait takes the supervisor over, so a test has to set a new one before each wait that
    // needs one.
    std::unique_ptr<CWaitSupervisor> BeginWait() override { return std::move(supervisor); }

    static constexpr int16_t kWatchNotification = 52;

    std::function<void(CFlat&)> onOther;
    std::unique_ptr<CWaitSupervisor> supervisor;
};
