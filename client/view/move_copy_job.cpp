/*
 * Asks the server to move an item and changes the local cache to match once the server agrees.
 * RequestMove takes the item out of the views at once and leaves a job with the connection; the
 * reply, or the end of the request, leads to Finish, which applies the move or shows the item
 * again. The job holds references to the item and its new parent, and lets go of either if it
 * leaves the cache while the job waits.
 */
#include "client/view/move_copy_job.h"

#include "client/vosk/model/item_iterators.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int kNotMovedText = 1053;

const CStringTable kStrings{{kNotMovedText, "The server could not move the specified item.  Contact the server "
                                            "administrator for more information."}};

/// What the item adds to the counts of those above it.
int CountItems(const CItem& item)
{
    // Sections do not count towards the totals above them, so moving one changes no counts.
    if (item.GetType() == ItemType::Section)
        return 0;
    // A known reply count is preferred: 5 replies give 6, and a known 0 gives 1. Without one, the
    // descendants are counted one by one.
    if (item.GetReplyCount())
        return 1 + *item.GetReplyCount();
    int count = 1;
    for (CDescendantIterator below(item); below.Next();)
        ++count;
    return count;
}

void ApplyMove(CVosk& vosk, const WeakRef<CItem>& item, const CNodeRef& newParent)
{
    // The old parent and the count are taken first, because both branches below take the item from
    // its old place.
    const CNodeRef oldParent = item->GetParent();
    const int count = CountItems(*item);
    if (BecomesDiscussion(*item, *AsItem(newParent))) {
        // It comes back as another kind of item, with the list that holds it now.
        vosk.NotifyItemChanged(*item, ItemChange::Removing);
        // The views may have released the last hold on the item during the notification.
        if (item)
            vosk.RemoveItem(*item);
    } else {
        vosk.MoveItem(*item, *AsItem(newParent));
        if (newParent && count != 0)
            vosk.AddToChildCounts(*AsItem(newParent), count, false);
    }
    // A message with 3 replies counts as 4, so the old parent loses 4 in both branches; the new
    // parent gains 4 here only if the item was moved as it is.
    if (oldParent && count != 0)
        vosk.AddToChildCounts(*AsItem(oldParent), -count, false);
}

/// The views have let go of the item, which stays where it was after all.
void ShowAgain(CVosk& vosk, CItem& item)
{
    const CNodeRef held = &item;
    if (CItem* const parent = item.GetParentItem(); parent && parent->IsPostBox())
        vosk.NotifyItemChanged(*parent, ItemChange::ChildrenChanged);
    if (held && vosk.GetTileWindow())
        vosk.GetTileWindow()->RefreshSections();
}

} // namespace

bool BecomesDiscussion(const CItem& item, const CItem& newParent)
{
    return item.GetType() == ItemType::Message && newParent.GetType() != ItemType::Message &&
           newParent.GetType() != ItemType::Subject;
}

JobId RequestMove(CVosk& vosk, CItem& item, CItem& newParent, std::string_view title, StatusSlot status)
{
    const CItem* const oldParent = item.GetParentItem();
    // An item without a parent sends 0 as its old place.
    const ItemId oldParentId = oldParent ? oldParent->GetId() : 0;
    VT_ASSERT(item.GetId() != 0 && newParent.GetId() != 0);

    CClientConnection& connection = vosk.GetConnection();
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::MoveCopy, request);
    request.WriteU32(item.GetId()).WriteU32(oldParentId).WriteU32(newParent.GetId()).WriteString(title);
    // The job is registered before the request is sent, so that it is there when the reply comes.
    connection.AddJob<CMoveCopyJob>(id, item, newParent, status);
    vosk.NotifyItemChanged(item, ItemChange::Removing);
    connection.Send(request);
    return id;
}

CMoveCopyJob::CMoveCopyJob(CClientConnection& connection, JobId id, CItem& item, CItem& newParent, StatusSlot status)
    : CClientJob(connection, id, RequestType::MoveCopy), m_item(&item), m_newParent(&newParent), m_status(status)
{
}

// A job deleted with its status still pending reports a failure, so whoever watches the status is
// not left waiting. Finish sets success before it deletes the job, and that result stands.
CMoveCopyJob::~CMoveCopyJob()
{
    if (m_status.IsPending())
        SetStatus(m_status, ServerError::Failed);
}

void CMoveCopyJob::OnReply(CFlat& reply)
{
    const uint8_t result = reply.ReadU8();
    if (result != 0)
        DebugTrace(Format("Result of Move/Copy was: %d\n", result));
    // A result of 0 counts as success only if the reply could also be read without running short.
    Finish(result == 0 && !reply.HasFailed(), true);
}

void CMoveCopyJob::OnEnd(CFlat* end)
{
    // Without an end message the move still counts as failed, but no error box is shown.
    Finish(false, end != nullptr);
}

// A released reference is seen as empty by Finish, which has a branch for a missing new parent and
// does nothing to a missing item.
void CMoveCopyJob::Relinquish(CCacheNode& node)
{
    for (CNodeRef* const held : {&m_item, &m_newParent}) {
        if (held->Get() == &node)
            held->Release();
    }
}

void CMoveCopyJob::Finish(bool isMoved, bool tellUser)
{
    // Everything needed later is copied into locals, because Delete ends this job and no member
    // may be used after it.
    const WeakRef<CVosk> vosk = GetVosk();
    const WeakRef<CItem> item = AsItem(m_item);
    const CNodeRef newParent = m_newParent;
    if (isMoved) {
        SetStatus(m_status, ServerError::None);
        SetDone();
    }
    Delete();
    if (!vosk || vosk->IsClosing())
        return;

    if (item && !isMoved) {
        ShowAgain(*vosk, *item);
    } else if (item && newParent) {
        ApplyMove(*vosk, item, newParent);
    } else if (item) {
        // Its new place has left the cache meanwhile, and will bring it along when it is fetched again.
        vosk->NotifyItemChanged(*item, ItemChange::Removing);
        if (item)
            vosk->RemoveItem(*item);
    }
    if (!isMoved && tellUser)
        ShowErrorBoxID(kNotMovedText);
}
