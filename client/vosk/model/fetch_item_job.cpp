/*
 * Receives the answer to a request for one item and reads the record into that item. Success, a
 * missing item, an end from the server and the loss of the node all finish by deleting the job,
 * and the destructor then settles the item's state.
 */
#include "client/vosk/model/fetch_item_job.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

namespace {

const CStringTable kStrings{{IDS_ITEM_NOT_FOUND, "Server could not locate this item."}};

} // namespace

CFetchItemJob::CFetchItemJob(CClientConnection& connection, JobId id, CItem& item)
    : CRecordJob(connection, id, RequestType::FetchItems), m_item(&item)
{
}

CFetchItemJob::~CFetchItemJob()
{
    // An item that the record has completed is left alone.
    if (m_item && !AsItem(m_item)->IsComplete())
        AsItem(m_item)->SetFetchFailed();
    if (CVosk* vosk = GetVosk())
        vosk->InvalidateBusyWindows();
}

void CFetchItemJob::OnRecord(RecordFlags flags, CFlat& reply)
{
    if (IsPendingIdList(flags) || IsEndWord(flags)) {
        // The job goes before the error box is shown, and no member is used after this.
        Delete();
        ShowErrorBoxID(IDS_ITEM_NOT_FOUND);
        return;
    }
    if (m_item && HoldsFromServer(flags.Has(RECORD_DETAIL), "a fetched record without its detail"))
        ReadRecordInto(*AsItem(m_item), reply, flags, GetConnection());
    Delete();
}

void CFetchItemJob::OnEnd(CFlat* end)
{
    DeleteAndReport(ReadEndCode(end));
}

void CFetchItemJob::Relinquish(CCacheNode& node)
{
    // Ends the job only for its own item, as other nodes may be given up too.
    if (m_item.Get() == &node)
        OnEnd(nullptr);
}
