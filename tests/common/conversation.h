/*
 * Lets two processes question each other over a real session and reports each answer, hangup and
 * ended job as a line of text. One call of Ask sets both ends going, because a request makes its
 * receiver ask too.
 */
#pragma once

#include "net/remote_session.h"
#include "platform/core/text.h"
#include "tests/common/test_connection.h"

/// Either end of a conversation between two processes. Each end asks the other to double three numbers in one batch,
/// and keeps its jobs pending afterwards.
class CConversation : public CRemoteSession {
public:
    using Report = std::function<void(const std::string&)>;

    explicit CConversation(Report report) : m_report(std::move(report))
    {
        // The request's type has been read already, so the id and the number come next. The answer
        // starts with the asker's id, which leads it to the right job there.
        m_connection.onOther = [this](CFlat& request) {
            Ask();
            const JobId id = request.ReadCompact();
            m_connection.Send(CFlat().WriteCompact(id).WriteU16(static_cast<uint16_t>(2 * request.ReadU16())));
        };
    }

    void Ask()
    {
        // The jobs stay pending after their answers, so job -1 shows that this end has asked.
        // Without this check each request would provoke new ones endlessly.
        if (m_connection.HasJob(-1))
            return;
        for (const uint16_t number : {1, 20, 300}) {
            const JobId id = m_connection.AddJob<CQuestion>(m_connection.NewJobId(), m_report).GetId();
            m_connection.Queue(CFlat().WriteCompact(kDoubleRequest).WriteCompact(id).WriteU16(number));
        }
        m_connection.Flush();
    }

    void OnHangup(HangupReason reason) override
    {
        // SetState ends the jobs, so reporting first puts the hangup line ahead of theirs.
        m_report(Format("hangup %d", reason));
        m_connection.SetState(reason);
    }

private:
    struct CQuestion : CJob {
        CQuestion(CConnection& connection, JobId id, const Report& report) : CJob(connection, id), report(report) {}

        void OnReply(CFlat& reply) override { report(Format("job %d: %d", GetId(), reply.ReadU16())); }

        void OnEnd(CFlat* end) override
        {
            report(Format("job %d ended", GetId()));
            CJob::OnEnd(end);
        }

        const Report& report;
    };

    static constexpr int16_t kDoubleRequest = 2;

    Report m_report;
    // The jobs hold references to m_report, so the connection is declared after it and destroyed
    // before it.
    CTestConnection m_connection{*this};
};
