/*
 * Passes the changes that the server reports for one section to a CSectionUpdate, as long as there
 * is a view to show them. The first byte of a reply chooses between a single event, a list and the
 * end of the subscription.
 */
#include "client/vosk/protocol/dyn_update_job.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/section_update.h"

namespace {

constexpr uint8_t kSingleEvent = 0;
constexpr uint8_t kSubscriptionEnded = 255;

} // namespace

CDynUpdateJob::CDynUpdateJob(CClientConnection& connection, JobId id, CSection& section, CItemView* view)
    : CClientJob(connection, id, RequestType::Subscribe), m_section(&section), m_view(view)
{
}

void CDynUpdateJob::Unsubscribe()
{
    // Cleared before sending, so that OnReply finds no view. Send may end this job, so nothing of
    // it is used afterwards.
    m_view = nullptr;
    CFlat request;
    request.WriteCompact(static_cast<int16_t>(RequestType::Unsubscribe)).WriteCompact(GetId());
    GetConnection().Send(request.WriteU32(AsItem(m_section)->GetId()));
}

void CDynUpdateJob::OnReply(CFlat& reply)
{
    const uint8_t count = reply.ReadU8();
    // 255 ends the subscription and 0 announces one event, which leaves 1 to 254 as list counts.
    if (reply.HasFailed() || count == kSubscriptionEnded)
        return OnSubscriptionEnded();
    if (GetVosk()->IsClosing() || !GetView())
        return;

    // Applying an update can delete this job, so the callback and the check below go through a
    // weak reference.
    const WeakRef<CDynUpdateJob> self = this;
    CSectionUpdate update(*GetVosk(), *m_section.As<CSection>(), [self]() -> CItem* {
        const CItemView* const view = self ? self->GetView() : nullptr;
        return view ? view->GetContextItem() : nullptr;
    });
    if (count == kSingleEvent)
        update.OnEvent(reply);
    else
        update.OnListUpdate(reply, count);

    if (self && reply.HasFailed())
        OnSubscriptionEnded();
}

void CDynUpdateJob::Relinquish(CCacheNode& node)
{
    if (&node == m_section.Get())
        Delete();
}

CSectionWatchJob::CSectionWatchJob(CClientConnection& connection, JobId id, CSection& section)
    : CDynUpdateJob(connection, id, section, nullptr)
{
}

CItemView* CSectionWatchJob::GetView() const
{
    // Looked up at each call, since the tile window and its linked view can change while the watch
    // lasts.
    CVoskTileWindow* const tiles = GetVosk()->GetTileWindow();
    return tiles ? tiles->GetLinkedView() : nullptr;
}
