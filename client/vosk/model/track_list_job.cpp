/*
 * Reads replies about marks and FYIs and hands their contents to the track list. OnRecord treats
 * each reply as an id list or a record, and both it and OnEnd finish through End. The list is held
 * weakly, so a job whose list has gone ends at its next reply.
 */
#include "client/vosk/model/track_list_job.h"

#include "client/vosk/model/track_list.h"
#include "client/vosk/protocol/item_records.h"
#include "platform/core/diagnostics.h"

CTrackListJob::CTrackListJob(CClientConnection& connection, JobId id, CTrackList& list, bool announce)
    : CRecordJob(connection, id), m_list(&list), m_announce(announce)
{
}

void CTrackListJob::OnRecord(RecordFlags flags, CFlat& reply)
{
    bool goesOn = false;
    if (m_list && IsPendingIdList(flags))
        goesOn = TakeIds(GetPendingIdCount(flags), reply);
    else if (m_list && !IsEndWord(flags))
        goesOn = TakeRecord(flags, reply) && !IsLastRecord(flags);
    if (!goesOn)
        End();
}

bool CTrackListJob::TakeIds(size_t count, CFlat& reply)
{
    const std::vector<ItemId> ids = ReadItemIds(reply, count);
    // A list that fails to read is dropped whole, so no partial run of ids is queued.
    if (reply.HasFailed())
        return false;
    m_list->m_idsToFetch.insert(m_list->m_idsToFetch.end(), ids.begin(), ids.end());
    return true;
}

bool CTrackListJob::TakeRecord(RecordFlags flags, CFlat& reply)
{
    ItemId parentId = 0;
    std::unique_ptr<CItem> item = UnfoldItem(reply, parentId, flags, GetConnection());
    // Only a damaged reply holds anything else.
    if (!dynamic_cast<CMarkBase*>(item.get()))
        return false;

    const CMarkBase* record = m_list->InsertRecord(std::unique_ptr<CMarkBase>(static_cast<CMarkBase*>(item.release())));
    if (record && m_announce)
        m_list->Announce(*record);
    return true;
}

void CTrackListJob::OnEnd(CFlat*)
{
    End();
}

void CTrackListJob::End()
{
    // A local copy, because the job's own members must not be touched after Delete().
    const WeakRef<CTrackList> list = m_list;
    Delete();
    if (list)
        list->OnJobDone();
}
