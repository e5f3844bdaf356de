#include "client/view/hit_resolver.h"

#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/pending_ids.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "client/vosk/protocol/receive_items_job.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

#include <algorithm>
#include <span>

namespace {

constexpr int kItemDeleted = 1049;
constexpr int kNoAuthority = 1052;
constexpr int kNoParticipant = 1113;
constexpr int kNotLocated = 1114;

const CStringTable kStrings{
    {kItemDeleted, "The referenced item has been deleted."},
    {kNoAuthority, "You do not have authority to view the referenced item."},
    {kNoParticipant, "You are no longer a participant in the referenced discussion."},
    {kNotLocated, "The referenced item could not be located."},
};

constexpr uint8_t kLookupOption = 1;
constexpr uint8_t kAccessRefused = 'c';
/// In a path: the post box of the section before it.
constexpr ItemId kPostBoxStep = 0xFFFFFFFF;

/// Shows the Vosk's wait cursor for as long as it lives.
class CWaitCursorHold {
public:
    explicit CWaitCursorHold(CVosk& vosk) : m_vosk(&vosk) { vosk.BeginWaitCursor(); }
    ~CWaitCursorHold()
    {
        if (m_vosk && !m_vosk->IsClosing())
            m_vosk->EndWaitCursor();
    }
    CWaitCursorHold(const CWaitCursorHold&) = delete;
    CWaitCursorHold& operator=(const CWaitCursorHold&) = delete;

private:
    WeakRef<CVosk> m_vosk;
};

/// The cache does not know post boxes by their ids, but each has the one after its section's.
CItem* FindPathItem(const CVosk& vosk, ItemId id)
{
    if (CItem* const item = vosk.FindCachedItem(id))
        return item;
    const CItem* const section = vosk.FindCachedItem(id - 1);
    CItem* const child = section ? section->GetFirstChildItem() : nullptr;
    return child && child->GetType() == ItemType::PostBox && child->GetId() == id ? child : nullptr;
}

/// How many of the ids that lead on from the holder it knows already, in the order of those that a new-only list left
/// out there. The last one that it knows is the one to be fetched, and it goes to its place among them; those before
/// it stay left out.
size_t CountKnownAhead(const CItem& holder, std::span<const ItemId> ahead)
{
    const auto matched = static_cast<size_t>(std::ranges::mismatch(ahead, holder.GetPendingIds()).in1 - ahead.begin());
    return matched > 0 ? matched - 1 : 0;
}

/// A hit list without a window.
class CHitListQuery : public CHitResolver::Client {
public:
    void ShowHitTarget(const HitPlace& place) override { m_result = place.item; }
    void ShowHitFailure(int) override {}

    const CNodeRef& GetResult() const { return m_result; }

private:
    CNodeRef m_result;
};

} // namespace

/// Waits for the ids that lead to the hit, or for the reason why there are none.
class CHitResolver::CLookupJob : public CClientJob {
public:
    CLookupJob(CClientConnection& connection, JobId id, CHitResolver& resolver)
        : CClientJob(connection, id, RequestType::HitList), m_resolver(&resolver), m_cursor(*connection.GetVosk())
    {
    }

    void OnReply(CFlat& reply) override
    {
        const int count = reply.ReadCompact();
        std::vector<ItemId> path = ReadItemIds(reply, std::max(count, 0));
        const bool isRefused = count == 0 && reply.ReadU8() == kAccessRefused;

        CHitResolver* const resolver = End();
        if (!resolver)
            return;
        if (reply.HasFailed())
            resolver->m_client.ShowHitFailure(kNotLocated);
        else if (count != 0)
            resolver->FetchPath(std::move(path));
        else if (isRefused)
            resolver->m_client.ShowHitFailure(resolver->m_hit.isPersonal ? kNoParticipant : kNoAuthority);
        else
            resolver->m_client.ShowHitFailure(kItemDeleted);
    }

    void OnEnd(CFlat*) override
    {
        if (CHitResolver* const resolver = End())
            resolver->m_client.ShowHitFailure(kNotLocated);
    }

private:
    /// Deletes the job, and gives the resolver if that still waits for it.
    CHitResolver* End()
    {
        CHitResolver* const resolver = m_resolver && m_resolver->m_pendingJob == this ? m_resolver.Get() : nullptr;
        Delete();
        return resolver;
    }

    WeakRef<CHitResolver> m_resolver;
    CWaitCursorHold m_cursor;
};

/// Receives the items from the deepest one in the cache down to the hit. An item that a new-only list left out goes to
/// its place among those left out; a discussion that no list has brought yet is placed out of its turn.
class CHitResolver::CPathJob : public CRcvItemsJob {
public:
    CPathJob(CClientConnection& connection, JobId id, CItem& deepest, CHitResolver& resolver)
        : CRcvItemsJob(connection, id, &deepest, RequestType::FetchItems), m_resolver(&resolver),
          m_cursor(*connection.GetVosk())
    {
    }

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override
    {
        // Each item of the path was asked for by its id, so an answer that leaves some out cannot lead to the hit.
        if (!HoldsFromServer(!IsPendingIdList(flags), "pending ids in a path"))
            return EndStream(false);
        if (IsEndWord(flags))
            return EndStream(true);

        const WeakRef<CPathJob> self = this;
        CFlat trial = reply;
        ItemId parentId = 0;
        std::unique_ptr<CItem> item = UnfoldItem(trial, parentId, flags, GetConnection());
        if (!self)
            return;
        if (!item || !GetPosition())
            return EndStream(false);

        // A list that was under way may have brought it since the path was looked at.
        if (CItem* const cached = GetVosk()->FindCachedItem(item->GetId()))
            SetPosition(*cached);
        else if (const int index = FindInsertionIndex(item->GetId()); index >= 0)
            InsertPendingItem(index, flags, reply);
        else if (!GetPosition()->IsPostBox() || item->GetType() == ItemType::Section)
            return CRcvItemsJob::OnRecord(flags, reply);
        else if (!item->CanBeChildOf(*GetPosition()))
            return EndStream(false);
        else
            PlaceOutOfTurn(std::move(item), flags);

        if (self && IsLastRecord(flags))
            EndStream(true);
    }

    void OnItemReceived(CItem& item) override
    {
        CRcvItemsJob::OnItemReceived(item);
        if (CItem* const previous = item.GetPrevItem(); previous && previous->HasPendingIds())
            FetchPendingItems(*previous, CItem::kNextBatch, WaitMode::NoWait, *GetVosk());
    }

    void EndStream(bool succeeded) override
    {
        CHitResolver* const resolver = m_resolver && m_resolver->m_pendingJob == this ? m_resolver.Get() : nullptr;
        const CNodeRef last = GetPosition();
        CRcvItemsJob::EndStream(succeeded);
        if (!resolver)
            return;
        if (succeeded && last && AsItem(last)->GetId() == resolver->m_hit.id)
            resolver->Show(*AsItem(last));
        else
            resolver->m_client.ShowHitFailure(kNotLocated);
    }

private:
    /// Where the id is among those that a new-only list left out at the position: in front of a post box's
    /// discussions, or behind a discussion. -1 when it is not there, or while a fetch of them fills that place.
    int FindInsertionIndex(ItemId id) const
    {
        const CItem& holder = *GetPosition();
        const NodeLink filled = holder.IsPostBox() ? holder.GetFirstChild() : holder.GetNextSibling();
        const bool isBeingFilled = holder.IsFetchingPendingIds() || filled == NODE_REQUESTED;
        return isBeingFilled ? -1 : FindPendingId(holder, id);
    }

    void InsertPendingItem(int index, RecordFlags flags, CFlat& reply)
    {
        CItem& holder = *GetPosition();
        CItem* const item = InsertRecord(flags, reply);
        if (!item)
            return;
        if (item->GetNextSibling() == NODE_REQUESTED)
            item->SetNextSibling({});
        SendPendingIdsAfter(holder, *item, index);
    }

    void PlaceOutOfTurn(std::unique_ptr<CItem> owned, RecordFlags flags)
    {
        CItem& postBox = *GetPosition();
        CItem& item = *owned;
        item.SetParent(&postBox);
        item.SetNextSibling({});
        item.SetFirstChild(flags.Has(RecordFlag::HasChildren) ? NodeLink(NODE_DROPPED) : NodeLink());
        item.UpdateDepth();
        if (auto* const section = dynamic_cast<CSection*>(postBox.GetParentItem()); VT_ASSERT(section))
            section->SetRequestState(SectionRequestState::Subscribed);

        SetPosition(item);
        GetVosk()->RegisterItem(item);
        GetVosk()->GetCache()->Insert(std::move(owned));
    }

    WeakRef<CHitResolver> m_resolver;
    CWaitCursorHold m_cursor;
};

CHitResolver::CHitResolver(CVosk& vosk, Client& client) : m_vosk(&vosk), m_client(client) {}

CHitResolver::~CHitResolver()
{
    Cancel();
}

void CHitResolver::Cancel()
{
    ++m_hitCount;
    const WeakRef<CJob> job = std::exchange(m_pendingJob, nullptr);
    if (job && m_vosk && !m_vosk->IsClosing())
        job->Cancel();
}

void CHitResolver::OpenHit(CReference& entry, WaitMode wait)
{
    Cancel();
    if (!m_vosk || m_vosk->IsClosing())
        return;

    const ReferredItem referred = entry.GetReferredItem();
    if (referred.type == ItemType::None || referred.type == ItemType::User || referred.type == ItemType::Group)
        return m_client.ShowHitTarget({.item = &entry.GetTarget()});

    const auto* const mark = dynamic_cast<const CMarkBase*>(&entry);
    const CSection* const personal = m_vosk->GetConnection().GetPersonalSection();
    m_hit = {referred.id, referred.attachmentId, mark && personal && mark->GetContainerId() == personal->GetId()};
    if (CItem* const target = m_vosk->FindCachedItem(m_hit.id))
        return Show(*target);

    const WeakRef<CHitResolver> self = this;
    RequestPath();
    if (self && m_vosk && wait == WaitMode::Wait)
        m_vosk->WaitUntil([&] { return !self || !m_pendingJob; }, GetTimeoutMs());
}

void CHitResolver::RequestPath()
{
    CClientConnection& connection = m_vosk->GetConnection();
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::HitList, request);
    m_pendingJob = &connection.AddJob<CLookupJob>(id, *this);
    connection.Send(request.WriteU32(m_hit.id).WriteU8(kLookupOption));
}

void CHitResolver::FetchPath(std::vector<ItemId> path)
{
    if (path.empty() || path.front() == kPostBoxStep)
        return m_client.ShowHitFailure(kNotLocated);
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == kPostBoxStep)
            path[i] = path[i - 1] + 1;
    }
    path.push_back(m_hit.id);

    size_t cachedCount = path.size();
    CItem* deepest = nullptr;
    while (cachedCount > 0 && !(deepest = FindPathItem(*m_vosk, path[cachedCount - 1])))
        --cachedCount;
    if (!deepest)
        return m_client.ShowHitFailure(kNotLocated);
    if (cachedCount == path.size())
        return Show(*deepest);

    const size_t firstMissing = cachedCount + CountKnownAhead(*deepest, std::span(path).subspan(cachedCount));
    CClientConnection& connection = m_vosk->GetConnection();
    CFlat request;
    const JobId id = connection.StartFetchRequest(request, FetchFlag::Summary, std::span(path).subspan(firstMissing));
    m_pendingJob = &connection.AddJob<CPathJob>(id, *deepest, *this);
    connection.Send(request);
}

void CHitResolver::Show(CItem& target)
{
    if (target.GetType() == ItemType::Section)
        return ShowSection(target);
    if (CItem* const top = GetTopLevelItem(target))
        m_client.ShowHitTarget({top->GetParent(), top, &target, m_hit.attachmentId});
    else
        m_client.ShowHitFailure(kNotLocated);
}

void CHitResolver::ShowSection(CItem& section)
{
    const WeakRef<CHitResolver> self = this;
    const unsigned hitCount = m_hitCount;
    const CNodeRef postBox = m_vosk->GetPostBox(&section);
    const auto canGoOn = [&] { return self && m_hitCount == hitCount && m_vosk && postBox; };

    if (canGoOn() && m_client.WantsAllDiscussions())
        AsItem(postBox)->FetchPendingChildren(*m_vosk, WaitMode::Wait);
    const CNodeRef first = canGoOn() ? m_vosk->GetFirstChild(postBox) : CNodeRef();
    if (canGoOn())
        m_client.ShowHitTarget({postBox, first});
}

CNodeRef GetFirstHitOfItem(CVosk& vosk, CReference& entry)
{
    CHitListQuery query;
    CHitResolver(vosk, query).OpenHit(entry, WaitMode::Wait);
    return query.GetResult();
}
