/*
 * Turns a client's messages into handler calls and keeps the answers in an outbox until Serve
 * sends them. Dispatch gives each queued message to a handler that waits for its leading number,
 * or else to an entry of the request table. Replies, end messages and notifications pass through
 * Post, where the server's faults may delay, withhold, damage or drop them. Dropping only sets a
 * flag; Serve hangs up after sending what is due.
 */
#include "tests/server/peer.h"

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "tests/server/control/control_line.h"
#include "tests/server/server.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kBatchLimit = 8000;
constexpr int64_t kNever = INT64_MAX;

// A negative value counts from the end: with 10 bytes, -3 gives offset 7, while 25 is clamped to
// 10 and -25 to 0. Actions other than Cut and Corrupt leave the bytes as they were.
CFlat Damage(const CFlat& body, const Fault& fault)
{
    std::vector<uint8_t> bytes(body.GetBuffer().begin(), body.GetBuffer().end());
    const int length = static_cast<int>(bytes.size());
    const size_t offset = std::clamp(fault.value < 0 ? length + fault.value : fault.value, 0, length);
    if (fault.action == Fault::Action::Cut) {
        bytes.resize(offset);
    } else if (fault.action == Fault::Action::Corrupt) {
        // Bytes that reach past the end lengthen the body: 4 bytes at offset 8 of 10 make it 12.
        bytes.resize(std::max(bytes.size(), offset + fault.bytes.size()));
        std::ranges::copy(fault.bytes, bytes.data() + offset);
    }
    return CFlat(bytes);
}

} // namespace

// Attach gets the reference before the members declared after m_number, the outbox among them, are
// constructed, so nothing may be posted from there.
CPeer::CPeer(CServer& server, CSession& session)
    : m_server(server), m_session(session), m_envelope(*this, &session, kBatchLimit), m_number(server.Attach(*this))
{
    session.SetReceiver(&m_envelope);
}

CPeer::~CPeer()
{
    m_server.Detach(*this);
}

Id CPeer::GetUserId() const
{
    return m_server.GetStore().FindAccount(m_user) ? m_user : kNoId;
}

void CPeer::Reply(Code code, Job job, CFlat body)
{
    Post(code, job, CFlat().WriteCompact(job), std::move(body));
}

void CPeer::EndJob(Code code, Job job, Status status)
{
    Post(code, job, CFlat().WriteCompact(static_cast<int16_t>(Code::EndJob)).WriteCompact(job),
         CFlat().WriteU8(static_cast<uint8_t>(status)));
}

void CPeer::Notify(Code code, const CFlat& body)
{
    Post(code, kNoJob, CFlat().WriteCompact(static_cast<int16_t>(code)), body);
}

// Skips Post, so m_dropping does not stop it either, and its due tick of 0 lets it overtake
// notifications that are held back.
void CPeer::SendRaw(const CFlat& message)
{
    m_outbox.push_back({Code{CFlat(message).ReadCompact()}, kNoJob, message});
}

void CPeer::Expect(Code code, Job id, Request::Handler handler)
{
    m_continuations[id] = {code, std::move(handler)};
}

void CPeer::Forget(Job job)
{
    m_continuations.erase(job);
    m_subscriptions.sections.erase(job);
    std::erase_if(m_outbox, [job](const Outgoing& outgoing) { return outgoing.job == job; });
}

void CPeer::Release()
{
    for (Outgoing& outgoing : m_outbox)
        outgoing.dueTick = 0;
}

// Post hands `until` on to later messages of the same job, so a held run is freed together and
// keeps its order.
void CPeer::ReleaseUntil(Code code)
{
    for (Outgoing& outgoing : m_outbox) {
        if (outgoing.until == code) {
            outgoing.dueTick = 0;
            outgoing.until.reset();
        }
    }
}

void CPeer::Serve()
{
    // Some transports pump while they send, which can add to the outbox or end the session.
    if (m_outbox.empty()) {
        if (m_dropping)
            m_session.Hangup();
        return;
    }
    const WeakRef<CPeer> self = this;
    const int64_t now = GetTickCount();
    std::vector<Outgoing> due;
    // The outbox is emptied first, so what is not yet due goes back into it and what is added
    // during a send waits for a later call.
    for (Outgoing& outgoing : std::exchange(m_outbox, {}))
        (outgoing.dueTick <= now ? due : m_outbox).push_back(std::move(outgoing));

    for (const Outgoing& outgoing : due) {
        m_server.NoteSent(m_number, m_user, outgoing.code, outgoing.job, outgoing.head, outgoing.body);
        const bool isLast = &outgoing == &due.back();
        const bool sent =
            isLast ? m_envelope.SendNow(outgoing.head, outgoing.body) : m_envelope.Queue(outgoing.head, outgoing.body);
        // This has to come before any use of a member, as the send may have destroyed the peer.
        if (!self)
            return;
        if (!sent)
            Drop();
    }
    if (m_dropping)
        m_session.Hangup();
}

void CPeer::DeliverIncoming()
{
    if (m_incoming.empty())
        return;
    for (CFlat& message : std::exchange(m_incoming, {})) {
        if (!m_dropping)
            Dispatch(message);
    }
}

void CPeer::Dispatch(CFlat& message)
{
    const int16_t lead = message.ReadCompact();
    // Taken out before it runs, so the handler can call Expect again for the same id.
    const auto continuation = m_continuations.extract(lead);
    const RequestEntry* entry = continuation ? nullptr : CRequestTable::Find(Code{lead});
    const Code code = continuation ? continuation.mapped().code : Code{lead};
    const Job job = continuation ? lead : entry && entry->hasJob ? message.ReadCompact() : kNoJob;
    m_server.NoteReceived(m_number, m_user, code, job, message, message.GetReadRemaining());

    // What was under way for a job that has ended is no fault.
    if (!continuation && lead < 0)
        return;
    if (!continuation && !entry)
        return Reject("an unknown request", message);
    if (code != Code::Login && code != Code::EndJob && code != Code::ServerMessage && code != Code::VersionOffer &&
        GetUserId() == kNoId)
        return Reject("a request without a login", message);

    // Done before the handler runs, so what was held for this request stands ahead of its answer
    // in the outbox.
    ReleaseUntil(code);
    Request request{m_server, m_server.GetStore(), *this, code, job, message};
    if (continuation)
        continuation.mapped().handler(request);
    else
        Handle(*entry, request);
    if (request.IsMalformed())
        Reject("a malformed request", message);
}

void CPeer::Handle(const RequestEntry& entry, Request& request)
{
    const std::optional<Fault> refusal = m_server.GetFaults().OnRequest(request.code);
    if (!refusal)
        return entry.handle(request);
    entry.refuse(request, static_cast<Status>(refusal->value), refusal->bytes);
    // The refused body was not parsed, and unread bytes would make the request count as malformed
    // and drop the client.
    request.body.Take(request.body.GetReadRemaining());
}

void CPeer::Reject(const char* reason, const CFlat& message)
{
    m_server.Complain(Format("session %d sent %s: %s", m_number, reason, ToHex(message.GetBuffer())));
    Drop();
}

void CPeer::Post(Code code, Job job, CFlat head, CFlat body)
{
    if (m_dropping)
        return;
    const std::optional<Fault> fault = m_server.GetFaults().OnOutgoing(code);
    if (fault && fault->action == Fault::Action::Drop)
        return Drop();

    // A job's messages keep their order, and so do the notifications.
    int64_t dueTick = 0;
    std::optional<Code> until;
    const auto previous = std::find_if(m_outbox.rbegin(), m_outbox.rend(),
                                       [job](const Outgoing& outgoing) { return outgoing.job == job; });
    if (previous != m_outbox.rend()) {
        dueTick = previous->dueTick;
        until = previous->until;
    }
    // The later tick wins: behind a message due at 5000, a delay of 500 set at 4000 still gives
    // 5000, not 4500.
    if (fault && fault->action == Fault::Action::Delay)
        dueTick = std::max(dueTick, GetTickCount() + fault->value);
    if (fault && fault->action == Fault::Action::Withhold) {
        dueTick = kNever;
        until = fault->until;
    }

    m_outbox.push_back({code, job, std::move(head), fault ? Damage(body, *fault) : std::move(body), dueTick, until});
    if (fault && fault->action == Fault::Action::DropAfter)
        Drop();
}
