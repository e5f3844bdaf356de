/*
 * Carries the traffic between the client and one server, and keeps what the login established.
 * Requests leave through Send or Queue, which both end in Transmit; it finds the job that waits
 * for each message and ends the jobs of messages that are lost. Until a Vosk is set, errors are
 * handled here, and afterwards by closing its windows. Since closing or ending a job may destroy
 * the connection, such calls come last or are guarded by a weak reference.
 */
#include "client/vosk/protocol/client_connection.h"

#include "client/base/busy_cursor.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "common/client_envelope.h"
#include "platform/core/string_table.h"

#include <utility>

namespace {

constexpr int kPersonalSectionText = 99;

const CStringTable kStrings{{kPersonalSectionText, "Personal"}};

constexpr uint16_t kPersonalSectionIcon = 54;

/// Makes a job's wait one of the Vosk's own.
class CVoskWaitSupervisor : public CWaitSupervisor {
public:
    explicit CVoskWaitSupervisor(CVosk& vosk) : m_vosk(&vosk), m_wait(vosk) {}

    bool IsClosing() const override { return !m_vosk || m_vosk->IsClosing(); }

    bool CloseIfNotResponding(int64_t startTick, int64_t limitMs) override
    {
        // The reference is tested again below because the Vosk may go while the check runs.
        if (!m_vosk->CheckWaitTimeout(startTick, limitMs))
            return false;
        if (m_vosk)
            m_vosk->CloseAll(0, CloseReason::SessionLost);
        return true;
    }

private:
    WeakRef<CVosk> m_vosk;
    CModalWait m_wait;
};

/// The job that waits for the answer to a message: a request, or a continuation, which opens with the id.
std::optional<JobId> FindJobOfMessage(const CFlat& message)
{
    CFlat reader(message.GetBuffer());
    const int16_t first = reader.ReadCompact();
    // Job ids are negative and request types are not, so the sign alone tells a continuation from
    // a request.
    if (first < 0)
        return first;

    switch (static_cast<RequestType>(first)) {
    // These types are treated as having no job, so what follows the type is not taken for an id.
    case RequestType::ReadMarks:
    case RequestType::ReadState:
    case RequestType::NoNewBelow:
    case RequestType::SendReadList:
        return std::nullopt;
    default:
        const JobId id = reader.ReadCompact();
        return id < 0 ? std::optional(id) : std::nullopt;
    }
}

} // namespace

CClientConnection::CClientConnection(CSession& session) : CConnection(session)
{
    SetEnvelopes(std::make_unique<CClientEnvelope>(*this, &session),
                 std::make_unique<CClientEnvelope>(*this, &session));
}

CClientConnection::~CClientConnection()
{
    // The jobs go first and without a word, since whoever they would report to is deleting this connection.
    m_dead = true;
    // Without a Vosk, OnJobCountChanged and NotifyChanged do nothing while the jobs are deleted.
    m_vosk = nullptr;
    DeleteAllJobs();

    if (CSession* const session = GetSession()) {
        const CBusyCursor busy;
        session->Hangup();
    }
}

void CClientConnection::DetachSession()
{
    ForgetSession();
    if (m_vosk)
        m_vosk->CloseAll(0, CloseReason::SessionLost);
}

void CClientConnection::CloseOnError(uint16_t messageId)
{
    m_dead = true;
    // The Vosk owns the connection by now, so nothing here may touch a member once CloseAll has
    // returned.
    if (m_vosk)
        return m_vosk->CloseAll(messageId, CloseReason::SessionLost);

    if (messageId != 0)
        PostNotice(messageId);
    if (CSession* const session = GetSession())
        session->Hangup();
}

void CClientConnection::SetOwnUser(UserRef user)
{
    user->SetDiscussionCount(m_login.sectionCount);
    // Added before the move below, which leaves the parameter empty.
    m_userCache.Add(user);
    m_ownUser = std::move(user);
}

CPostBox* CClientConnection::GetPersonalPostBox() const
{
    // The cast gives null when the section's first child is missing or is not a post box.
    return m_personalSection ? dynamic_cast<CPostBox*>(m_personalSection->GetFirstChildItem()) : nullptr;
}

CSection& CClientConnection::AdoptPersonalSection(std::unique_ptr<CSection> section)
{
    m_personalSection = std::move(section);
    m_personalSection->SetName(LoadString(kPersonalSectionText));
    m_personalSection->SetIconIndex(kPersonalSectionIcon);
    // The job has a fixed id instead of one from StartRequest, and GetNotifiedJob leads
    // PersonalUpdate messages to it.
    AddJob<CSectionWatchJob>(CSectionWatchJob::kId, *m_personalSection);
    return *m_personalSection;
}

void CClientConnection::AdoptPersonalPostBox(std::unique_ptr<CPostBox> postBox)
{
    // The personal section must have been adopted before, as it is used here unchecked. The tree
    // links are plain pointers; the member keeps the post box alive.
    m_personalPostBox = std::move(postBox);
    m_personalPostBox->SetParent(m_personalSection.get());
    m_personalSection->SetFirstChild(m_personalPostBox.get());
}

JobId CClientConnection::StartRequest(RequestType type, CFlat& request)
{
    const JobId id = NewJobId();
    request.Reset();
    request.WriteCompact(static_cast<int16_t>(type)).WriteCompact(id);
    return id;
}

bool CClientConnection::Send(const CFlat& message)
{
    return Transmit(message, true);
}

bool CClientConnection::Queue(const CFlat& message)
{
    return Transmit(message, false);
}

bool CClientConnection::Transmit(const CFlat& message, bool now)
{
    const std::optional<JobId> job = FindJobOfMessage(message);
    // Such a message is refused by itself, so only its own job fails: what was queued before it stays in the batch,
    // and leaves with the next packet.
    if (message.GetLength() > kMaxMessageLength) {
        TraceProtocol("t-Not sending a message of %zu bytes: more than a message holds\n", message.GetLength());
        if (CJob* const refused = job ? FindJob(*job) : nullptr)
            refused->OnEnd(nullptr);
        return false;
    }

    // The list is taken out before sending, since sending can end jobs or the connection itself.
    // With jobs -5 and -6 queued and -7 sent now, it holds all three: success forgets them,
    // failure ends each one.
    std::vector<JobId> jobs = std::exchange(m_queuedJobs, {});
    if (job)
        jobs.push_back(*job);

    const WeakRef<CClientConnection> self = this;
    if (now ? GetSendBatch().SendNow(message) : GetSendBatch().Queue(message)) {
        // After Queue the messages are still waiting, so their jobs stay on the list; after
        // SendNow they have left and the list stays empty.
        if (self && !now)
            m_queuedJobs = std::move(jobs);
        return true;
    }

    for (const JobId id : jobs) {
        // Ending one job may delete others or the connection, so both are looked up afresh in each
        // round.
        if (CJob* const job = self ? FindJob(id) : nullptr)
            job->OnEnd(nullptr);
    }
    return false;
}

CClientEnvelope& CClientConnection::GetSendEnvelope() const
{
    // The cast holds because the constructor installs envelopes of this type only.
    return static_cast<CClientEnvelope&>(GetSendBatch());
}

void CClientConnection::DropItem(CItem& item)
{
    // The cache marks the link that led to the item.
    m_vosk->GetCache()->Remove(item);
}

void CClientConnection::NotifyChanged(CItem& item)
{
    if (m_vosk)
        m_vosk->NotifyItemChanged(item, ItemChange::Repaint);
}

std::unique_ptr<CWaitSupervisor> CClientConnection::BeginWait()
{
    return m_vosk ? std::make_unique<CVoskWaitSupervisor>(*m_vosk) : nullptr;
}

std::optional<JobId> CClientConnection::GetNotifiedJob(int16_t type) const
{
    if (static_cast<RequestType>(type) == RequestType::PersonalUpdate)
        return CSectionWatchJob::kId;
    return std::nullopt;
}

void CClientConnection::OnJobCountChanged(int change)
{
    // A session that nobody holds any more may be waiting for its postings and transfers to end.
    if (change < 0 && m_vosk)
        m_vosk->OnWorkEnded();
}

void MarkChildrenIncomplete(CItem& container)
{
    // Finds the last loaded child, whose sibling link is the open end of the list; with no child
    // loaded, that is the container's own link.
    CItem* last = container.GetFirstChildItem();
    while (last && last->GetNextItem())
        last = last->GetNextItem();

    const NodeLink end = last ? last->GetNextSibling() : container.GetFirstChild();
    // Another marker, such as that of a request under way, must stay, or the same children could
    // be fetched twice.
    if (!end.IsNull() && end != NODE_UNKNOWN)
        return;
    if (last)
        last->SetNextSiblingState(NODE_DROPPED);
    else
        container.SetFirstChildState(NODE_DROPPED);
}

CItem* FindLoadedItem(const CVosk& vosk, ItemId id)
{
    // The cast relies on nodes that are found by id being items.
    return id == CCacheNode::kNoIdentity ? nullptr : static_cast<CItem*>(vosk.GetCache()->FindByID(id));
}
