#include "client/vosk/protocol/pending_ids.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "client/vosk/protocol/receive_items_job.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

constexpr size_t kBatchSize = 24;
/// The server has to look each item up by itself, so it is given longer than for a list.
constexpr int64_t kTimeoutFactor = 2;

/// Links the records of a holder's pending ids into their place, and passes the ids that remain on to the last of them.
class CNewOnlyJob : public CRcvItemsJob {
public:
    CNewOnlyJob(CClientConnection& connection, JobId id, CItem& holder, int index)
        : CRcvItemsJob(connection, id, &holder, RequestType::FetchItems), m_holder(&holder), m_index(index)
    {
        holder.SetFetchingPendingIds(true);
        RequestInsertionLink();
    }

    ~CNewOnlyJob() override
    {
        if (!m_holder)
            return;
        m_holder->SetFetchingPendingIds(false);
        if (CItem* const last = GetPosition())
            PassIdsOn(*last);
    }

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override
    {
        if (!HoldsFromServer(!IsPendingIdList(flags), "pending ids among pending items"))
            return;
        if (IsEndWord(flags))
            return EndStream(true);

        const WeakRef<CNewOnlyJob> self = this;
        InsertRecord(flags, reply);
        if (self && IsLastRecord(flags))
            EndStream(true);
    }

private:
    void PassIdsOn(CItem& last)
    {
        const bool hasMoved = !(m_holder == &last);
        if (m_index == CItem::kNextBatch) {
            // A reply may stand among the discussions, but holds no pending ids: the holder keeps them.
            if (hasMoved && m_holder->HasPendingIds() &&
                !HoldsFromServer(last.CanHoldPendingIds(), "pending ids passed to an item that holds none"))
                return;
            if (hasMoved && m_holder->HasPendingIds())
                last.SetPendingIds(m_holder->GetPendingIds());
            m_holder->SetPendingIds({});
        } else if (hasMoved) {
            SendPendingIdsAfter(*m_holder, last, m_index);
        }
    }

    WeakRef<CItem> m_holder;
    int m_index;
};

PendingIds TakeBatch(CItem& holder)
{
    const PendingIds& ids = holder.GetPendingIds();
    const auto split = ids.begin() + std::min(ids.size(), kBatchSize);
    PendingIds batch(ids.begin(), split);
    holder.SetPendingIds({split, ids.end()});
    return batch;
}

bool IsIndexIn(const PendingIds& ids, int index)
{
    return index >= 0 && static_cast<size_t>(index) < ids.size();
}

void RequestPendingItems(CItem& holder, int index, CClientConnection& connection)
{
    const bool isBatch = index == CItem::kNextBatch;
    if (!VT_ASSERT(isBatch || IsIndexIn(holder.GetPendingIds(), index)))
        return;

    const PendingIds ids = isBatch ? TakeBatch(holder) : PendingIds{holder.GetPendingIds()[index]};
    CFlat request;
    const JobId id = connection.StartFetchRequest(request, FetchFlag::Summary, ids);
    connection.AddJob<CNewOnlyJob>(id, holder, index);
    connection.Send(request);
}

} // namespace

bool FetchPendingItems(CItem& holder, int index, WaitMode wait, CVosk& vosk)
{
    // The last batch empties the list, but its items are still missing until they have come.
    if (!holder.HasPendingIds() && !holder.IsFetchingPendingIds())
        return true;

    const WeakRef<CItem> alive = &holder;
    if (!holder.IsFetchingPendingIds())
        RequestPendingItems(holder, index, vosk.GetConnection());
    return wait == WaitMode::Wait &&
           vosk.WaitUntil([&] { return !alive || !alive->IsFetchingPendingIds(); }, kTimeoutFactor * GetTimeoutMs());
}

int FindPendingId(const CItem& holder, ItemId id)
{
    const PendingIds& ids = holder.GetPendingIds();
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

void SendPendingIdsAfter(CItem& container, CItem& item, int index)
{
    const PendingIds ids = container.GetPendingIds();
    if (!VT_ASSERT(IsIndexIn(ids, index)))
        return;
    HoldsFromServer(ids[index] == item.GetId(), "another item than the pending one asked for");

    if (!HoldsFromServer(item.CanHoldPendingIds(), "pending ids passed to an item that holds none")) {
        PendingIds kept = ids;
        kept.erase(kept.begin() + index);
        return container.SetPendingIds(std::move(kept));
    }
    if (IsIndexIn(ids, index + 1))
        item.AddPendingIds(std::span(ids).subspan(index + 1));
    container.SetPendingIds({ids.begin(), ids.begin() + index});
}

void HandOverPendingIds(CItem& item)
{
    if (!item.HasPendingIds() || !VT_ASSERT(!item.IsFetchingPendingIds()))
        return;

    const PendingIds ids = item.GetPendingIds();
    item.SetPendingIds({});
    CItem* const receiver = item.GetPrevItem() ? item.GetPrevItem() : item.GetParentItem();
    if (VT_ASSERT(receiver))
        receiver->AddPendingIds(ids);
}
