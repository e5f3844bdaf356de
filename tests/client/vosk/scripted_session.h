#pragma once

#include "client/vosk/protocol/request_type.h"
#include "common/job.h"
#include "net/flat.h"
#include "net/session.h"

#include <functional>
#include <map>

using Messages = std::vector<CFlat>;

/// A network session whose other end is the test.
class CScriptedSession : public CSession {
public:
    /// Gets a request behind its job id, and gives the replies without theirs.
    using Responder = std::function<Messages(CFlat& request)>;

    /// Answers every such request from now on, in a packet that comes with the next pump. Null stops that.
    void OnRequest(RequestType type, Responder responder);
    /// Answers only the next one.
    void AnswerNext(RequestType type, Messages replies);
    /// The same for the next continuation: a message that opens with a job id.
    void AnswerNextContinuation(Messages replies) { AnswerNext(RequestType::None, std::move(replies)); }

    /// Hands over one packet now.
    void Deliver(const Messages& messages);
    /// The same for replies, which are given without their job id.
    void Reply(JobId job, const Messages& replies);
    void EndJob(JobId job, uint8_t code = 0);
    /// Hands over one packet with the next pump.
    void Post(Messages messages);

    /// The messages sent since the last call, in hexadecimal.
    std::vector<std::string> TakeSent();
    /// The same without their job ids: "09 03 00 00 00 80 01".
    std::vector<std::string> TakeRequests();
    /// Every packet so far.
    const Messages& GetPackets() const { return m_packets; }
    /// That of the latest request of that type.
    JobId GetJobOf(RequestType type) const { return m_latestJobs.at(type); }

    void RefuseSends(bool refuse = true) { m_refusesSends = refuse; }
    bool IsHungUp() const { return m_hungUp; }

    /// Sees each message before the client does, and may change it. False withholds it and all that follow.
    std::function<bool(CFlat& message)> tamper;

    int Call() override { return 0; }
    bool Send(const CFlat& packet, CRequestBracket* bracket) override;
    /// A test calls this to lose the link.
    void OnHangup(HangupReason reason) override;
    void Hangup() override { OnHangup(HangupReason::Local); }
    PROTOCOLTYPE GetTransportType() const override;
    bool TakesSingleMessages() const override { return false; }
    void SetOption(uint16_t) override {}

private:
    void Answer(CFlat message);

    std::map<RequestType, Responder> m_responders;
    std::map<RequestType, std::vector<Messages>> m_nextAnswers;
    std::map<RequestType, JobId> m_latestJobs;
    Messages m_packets;
    Messages m_sent;
    bool m_refusesSends = false;
    bool m_hungUp = false;
    bool m_silenced = false;
};
