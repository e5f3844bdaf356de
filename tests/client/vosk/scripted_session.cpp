/*
 * Plays the server for a client under test. Send() unpacks a packet from the client, records its
 * messages and passes each to Answer(), which picks a prepared reply and leaves it to Post(). With
 * the next pump Deliver() packs the reply and hands it to Receive(). Tests can also call Deliver()
 * and Reply() themselves, and after a hangup or a withheld message nothing more reaches the
 * client.
 */
#include "tests/client/vosk/scripted_session.h"

#include "client/vosk/protocol/client_connection.h"
#include "platform/window/message.h"
#include "tests/support/hex.h"

#include <utility>

namespace {

// For the types listed here ReadAddress() must not read a job id, or it would take the start of
// the body for one.
bool HasJobId(RequestType type)
{
    using enum RequestType;
    return type != ServerMessage && type != ReadMarks && type != ReadState && type != NoNewBelow &&
           type != SendReadList;
}

/// Leaves the message positioned at its body. A continuation has the type None.
std::pair<RequestType, JobId> ReadAddress(CFlat& message)
{
    // A negative number is the job id of a continuation, a positive one a request type: -9 gives
    // None and job -9.
    const int16_t first = message.ReadCompact();
    if (first < 0)
        return {RequestType::None, first};
    const auto type = static_cast<RequestType>(first);
    return {type, HasJobId(type) ? message.ReadCompact() : 0};
}

Messages AddressTo(JobId job, const Messages& replies)
{
    Messages messages;
    for (const CFlat& reply : replies)
        messages.push_back(CFlat().WriteCompact(job).AppendFlat(reply));
    return messages;
}

} // namespace

void CScriptedSession::OnRequest(RequestType type, Responder responder)
{
    m_responders[type] = std::move(responder);
}

void CScriptedSession::AnswerNext(RequestType type, Messages replies)
{
    m_nextAnswers[type].push_back(std::move(replies));
}

void CScriptedSession::Deliver(const Messages& messages)
{
    CFlat body;
    uint16_t count = 0;
    for (CFlat message : messages) {
        // Stays set once `tamper` has returned false. It is not asked again, and later packets are
        // withheld too.
        m_silenced = m_silenced || (tamper && !tamper(message));
        if (!m_silenced) {
            // WriteFlat() keeps the bounds of each message within the packet, as ReadFlat() needs
            // them in Send().
            body.WriteFlat(message);
            ++count;
        }
    }
    // An answer posted before a hangup may come due after it, and is dropped here.
    if (count > 0 && !m_hungUp)
        Receive(CFlat().WriteU8(0x7F).WriteU16(count).AppendFlat(body));
}

void CScriptedSession::Reply(JobId job, const Messages& replies)
{
    Deliver(AddressTo(job, replies));
}

void CScriptedSession::EndJob(JobId job, uint8_t code)
{
    Deliver({CFlat().WriteU8(18).WriteCompact(job).WriteU8(code)});
}

void CScriptedSession::Post(Messages messages)
{
    // The test may replace the session before the pump runs the call, hence the weak reference and
    // the copied messages.
    PostCall(kNoWindow, [self = WeakRef(this), messages] {
        if (self)
            self->Deliver(messages);
    });
}

std::vector<std::string> CScriptedSession::TakeSent()
{
    std::vector<std::string> texts;
    // TakeRequests() empties the same list, so what one of the two has returned is gone for the
    // other.
    for (const CFlat& message : std::exchange(m_sent, {}))
        texts.push_back(Hex(message));
    return texts;
}

std::vector<std::string> CScriptedSession::TakeRequests()
{
    std::vector<std::string> texts;
    for (CFlat& message : std::exchange(m_sent, {})) {
        CFlat bare;
        // A continuation has no type to put back, so its text is the body alone.
        if (const RequestType type = ReadAddress(message).first; type != RequestType::None)
            bare.WriteCompact(static_cast<int16_t>(type));
        texts.push_back(Hex(bare.WriteBytes(message.GetUnread())));
    }
    return texts;
}

bool CScriptedSession::Send(const CFlat& packet, CRequestBracket*)
{
    // A refused packet leaves no trace in GetPackets() or TakeSent() and gets no answer.
    if (m_refusesSends || m_hungUp)
        return false;

    m_packets.push_back(packet);
    // Skips the leading byte of the packet. The count of messages comes next, in the layout that
    // Deliver() writes.
    CFlat batch(packet.GetBuffer().subspan(1));
    for (int count = batch.ReadU16(); count > 0; --count) {
        m_sent.push_back(batch.ReadFlat());
        Answer(m_sent.back());
    }
    return true;
}

void CScriptedSession::Answer(CFlat message)
{
    const auto [type, job] = ReadAddress(message);
    m_latestJobs[type] = job;

    // An answer meant for one request goes before the standing responder, which takes over again
    // when the queue is empty.
    if (std::vector<Messages>& next = m_nextAnswers[type]; !next.empty()) {
        Post(AddressTo(job, next.front()));
        next.erase(next.begin());
    } else if (const Responder responder = m_responders[type]) {
        Post(AddressTo(job, responder(message)));
    }
}

void CScriptedSession::OnHangup(HangupReason reason)
{
    // The flag is set before the client hears of it, so a Hangup() called in response ends here.
    if (std::exchange(m_hungUp, true) || !GetReceiver())
        return;

    // SetState() may destroy the connection, so it is checked again before the session is
    // detached.
    const WeakRef<CClientConnection> connection = static_cast<CClientConnection*>(&GetReceiver()->GetOwner());
    connection->SetState(reason);
    if (connection && reason != HangupReason::Local)
        connection->DetachSession();
}

PROTOCOLTYPE CScriptedSession::GetTransportType() const
{
    return PROTOCOLTYPE::TcpIp;
}
