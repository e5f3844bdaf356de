/*
 * Reads the answers to directory requests into slots that the waiting dialog provides. A group
 * list may take several replies, an id list takes one, and a detail record fills an item shared
 * with the caller. SetDone comes before Delete on success, while a reply that cannot be read ends
 * the job without it.
 */
#include "client/vosk/protocol/directory_jobs.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "client/vosk/protocol/request_type.h"
#include "platform/window/input.h"

CGroupJob::CGroupJob(CClientConnection& connection, JobId id, JobSlot<GroupList> groups)
    : CClientJob(connection, id, RequestType::ListUsers), m_groups(groups)
{
}

void CGroupJob::OnReply(CFlat& reply)
{
    const auto flags = RecordFlags::FromBits(reply.ReadU16());
    // NoMoreSiblings means that the reply carries no group, as when the list is empty; the job is
    // then done.
    const bool hasRecord = !flags.Has(RecordFlag::NoMoreSiblings);
    if (hasRecord)
        ReadGroup(flags, reply);
    if (reply.HasFailed())
        return Delete();
    if (hasRecord && flags.Has(RecordFlag::MoreFollow))
        return;

    SetDone();
    Delete();
}

void CGroupJob::ReadGroup(RecordFlags flags, CFlat& reply)
{
    const auto type = static_cast<ItemType>(reply.ReadU8());
    // A record of another type is skipped without failing the reply, so the groups in later
    // replies are still collected.
    if (type != ItemType::Group) {
        TraceProtocol("Received bad group type=%d\n", type);
        return MessageBeep();
    }

    const auto group = std::make_shared<CGroup>();
    Unflatten(*group, reply, flags, nullptr);
    if (!reply.HasFailed())
        m_groups->push_back(group);
}

CIdListJob::CIdListJob(CClientConnection& connection, JobId id, JobSlot<std::vector<ItemId>> ids)
    : CClientJob(connection, id, RequestType::ListGroupsOfUser), m_ids(ids)
{
}

void CIdListJob::OnReply(CFlat& reply)
{
    std::vector<ItemId> ids;
    if (ReadServerError(reply) == ServerError::None)
        ids = ReadItemIds(reply, reply.ReadU16());

    // The caller's list is replaced only once all ids have been read, so a broken reply leaves it
    // as it was.
    if (!reply.HasFailed()) {
        *m_ids = std::move(ids);
        SetDone();
    }
    Delete();
}

CItemDetailJob::CItemDetailJob(CClientConnection& connection, JobId id, std::shared_ptr<CItem> item,
                               JobSlot<DetailStatus> status)
    : CRecordJob(connection, id, RequestType::FetchItems), m_item(std::move(item)), m_status(status)
{
}

CItemDetailJob::~CItemDetailJob()
{
    // However the job goes, the status does not stay Pending; an answer that was already noted is
    // kept.
    if (*m_status == DetailStatus::Pending)
        *m_status = DetailStatus::Ended;
}

void CItemDetailJob::OnRecord(RecordFlags flags, CFlat& reply)
{
    // With NoMoreSiblings there is no record to read, and the status still becomes Answered.
    if (!flags.Has(RecordFlag::NoMoreSiblings)) {
        // A summary alone would leave the fields of the detail empty, to be stored back as if they were the item's.
        if (!HoldsFromServer(flags.Has(RECORD_DETAIL), "a detail record without its detail") ||
            !ReadRecordInto(*m_item, reply, flags, GetConnection()))
            return OnEnd(nullptr);
        GetVosk()->InvalidateBusyWindows();
    }

    *m_status = DetailStatus::Answered;
    SetDone();
    Delete();
}

void CItemDetailJob::OnEnd(CFlat* end)
{
    // Not marked as complete: its empty fields would pass for the item's, and be stored back.
    m_item->SetFetchFailed();
    DeleteAndReport(ReadEndCode(end));
}
