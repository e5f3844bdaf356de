#include "client/vosk/protocol/add_item_job.h"

#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/protocol_services.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/string_table.h"

namespace {

const CStringTable kStrings{
    {IDS_ITEM_NOT_ADDED,
     "The server could not add the new item.  Contact the server administrator for more information."},
};

constexpr size_t kMaxFyiCommentLength = 80;

ItemId g_lastAddedItemId = 0;

std::vector<const CFileData*> ListFiles(const CItem& item)
{
    std::vector<const CFileData*> files;
    if (const auto* message = dynamic_cast<const CMessage*>(&item)) {
        for (const auto& attachment : message->GetAttachments())
            files.push_back(attachment.get());
    } else if (const auto* file = dynamic_cast<const CFileData*>(&item)) {
        files.push_back(file);
    }
    return files;
}

/// Completes an item that has just been linked, and tells the views.
void Introduce(CVosk& vosk, CItem& item)
{
    // The server gives a new document its first revision at once, which the document's list must then fetch.
    if (item.GetType() == ItemType::FileDocument)
        item.SetFirstChildState(NODE_UNKNOWN);
    else
        item.SetFirstChild({});
    item.UpdateDepth();
    if (item.GetType() == ItemType::Section) {
        auto postBox = std::make_unique<CPostBox>();
        postBox->SetId(item.GetId() + 1);
        COutlineNode* const linked = vosk.LinkFirstChild(&item, std::move(postBox));
        linked->SetFirstChild({});
        linked->SetNextSibling({});
    }
    item.RememberFileLocation(vosk);
    if (CItem* const discussion = GetTopLevelItem(item))
        vosk.NotifyItemChanged(*discussion, ItemChange::Added);
}

} // namespace

ItemId GetLastAddedItemId()
{
    return g_lastAddedItemId;
}

void ClearLastAddedItemId()
{
    g_lastAddedItemId = 0;
}

/// What the server has assigned.
struct CAddItemJob::Confirmation {
    struct Stamp {
        ItemId id;
        int64_t time;
    };

    Stamp item{};
    std::vector<Stamp> attachments;
    ItemId revisionId = 0;
};

CAddItemJob::CAddItemJob(CClientConnection& connection, JobId id, AddRequest request,
                         std::unique_ptr<CPasswordContinuation> continuation)
    : CClientJob(connection, id, RequestType::AddItem), m_request(std::move(request)),
      m_continuation(std::move(continuation)), m_position(m_request.position.GetNode()),
      m_hasReservedLink(m_request.item->GetType() != ItemType::Folder),
      m_discussionId(m_request.replyTo ? m_request.replyTo->GetId() : 0)
{
}

CAddItemJob::~CAddItemJob()
{
    // Once the server has the item, a list that does not show it has to be fetched again.
    GiveUpPosition(m_confirmed ? NodeLink(NODE_DROPPED) : NodeLink());
    if (m_confirmed)
        return;

    SetStatus(m_request.status, ServerError::Failed);
    if (GetVosk())
        GetVosk()->TakeBackAddedItem(m_request.counted);
}

void CAddItemJob::OnReply(CFlat& reply)
{
    if (const auto continuation = std::exchange(m_continuation, nullptr))
        return continuation->Answer(reply, *this);

    TraceProtocol("Client processing added flat of type %d", m_request.item->GetType());
    GetVosk()->InvalidateBusyWindows();

    const Confirmation confirmation = ReadConfirmation(reply);
    g_lastAddedItemId = reply.HasFailed() ? 0 : confirmation.item.id;
    if (g_lastAddedItemId == 0) {
        PostNotice(IDS_ITEM_NOT_ADDED);
        return Delete();
    }
    Apply(confirmation);

    // Any of these steps may show a box or lose the link.
    const WeakRef<CAddItemJob> self = this;
    for (const auto step : {&CAddItemJob::TrackDiscussion, &CAddItemJob::StartUploads, &CAddItemJob::HandItemOver}) {
        if (self)
            (this->*step)();
    }
    if (self)
        Delete();
}

void CAddItemJob::OnEnd(CFlat* end)
{
    const ServerError code = ReadEndCode(end);
    if (end && code == ServerError::None)
        PostNotice(IDS_ITEM_NOT_ADDED);
    DeleteAndReport(code);
}

void CAddItemJob::Relinquish(CCacheNode&)
{
    GiveUpPosition(NODE_DROPPED);
}

CAddItemJob::Confirmation CAddItemJob::ReadConfirmation(CFlat& reply) const
{
    Confirmation confirmation;
    confirmation.item = {reply.ReadU32(), reply.ReadTime()};
    if (const auto* message = dynamic_cast<const CMessage*>(m_request.item.get())) {
        for (size_t i = 0; i < message->GetAttachments().size(); ++i)
            confirmation.attachments.push_back({reply.ReadU32(), reply.ReadTime()});
    } else if (m_request.item->GetType() == ItemType::FileDocument) {
        confirmation.revisionId = reply.ReadU32();
    }
    return confirmation;
}

void CAddItemJob::Apply(const Confirmation& confirmation)
{
    m_confirmed = true;
    SetDone();

    CItem& item = *m_request.item;
    item.SetId(confirmation.item.id);
    item.SetPostedTime(confirmation.item.time);
    item.SetStateChanged();
    GetConnection().GetReadList().MarkRead(item.GetId());
    GetConnection().NoteItemId(item.GetId());

    for (size_t i = 0; i < confirmation.attachments.size(); ++i) {
        CAttachment& attachment = *static_cast<CMessage&>(item).GetAttachment(i);
        attachment.SetId(confirmation.attachments[i].id);
        attachment.SetPostedTime(confirmation.attachments[i].time);
    }
    if (auto* document = dynamic_cast<CFileDocument*>(&item)) {
        document->SetCurrentRevisionId(confirmation.revisionId);
        GetConnection().GetReadList().MarkRead(confirmation.revisionId);
        GetVosk()->RememberChangedId(confirmation.revisionId);
    }
}

void CAddItemJob::TrackDiscussion()
{
    if (m_request.trackSectionId == kNoItemId)
        return;

    CItem* top = m_request.item.get();
    if (!top->IsDiscussionTop()) {
        CItem* const target = GetVosk()->FindCachedItem(m_discussionId);
        top = target ? FindDiscussionTop(*target) : nullptr;
    }
    if (VT_ASSERT(top)) {
        GetVosk()->TrackItem(static_cast<COutlineItem&>(*top), TrackLevelFromStateBits(m_request.options.GetBits()),
                             m_request.trackSectionId);
    }
}

void CAddItemJob::StartUploads()
{
    const std::vector<const CFileData*> files = ListFiles(*m_request.item);
    CUploadService* const uploads = files.empty() ? nullptr : GetProtocolServices().uploads;
    const bool waitsForFiles = uploads && GetConnection().IsAutomation();
    if (!waitsForFiles)
        SetStatus(m_request.status, ServerError::None);
    if (uploads) {
        const AddMode mode = m_request.item->IsMessage() ? AddMode::Ordinary : m_request.mode;
        uploads->StartUpload(GetConnection(), files, mode, waitsForFiles ? m_request.status : StatusSlot());
    }
}

void CAddItemJob::HandItemOver()
{
    CVosk& vosk = *GetVosk();
    CItem& item = *m_request.item;
    if (item.IsPostBox())
        return;
    if (item.GetType() == ItemType::Mark)
        return vosk.GetTrackList().AddMark(std::unique_ptr<CMark>(static_cast<CMark*>(m_request.item.release())));

    const WeakRef<CAddItemJob> self = this;
    if (!m_request.recipients.empty())
        vosk.SendFyi(item, m_request.recipients, item.GetTitle().substr(0, kMaxFyiCommentLength));
    if (!self)
        return;

    if (!m_position)
        vosk.OnItemDropped(item);
    else if (CItem* const linked = LinkItem())
        Introduce(vosk, *linked);
}

/// The job may be gone afterwards.
CItem* CAddItemJob::LinkItem()
{
    CVosk& vosk = *GetVosk();
    const bool isFirstChild = IsFirstChild();
    const CNodeRef position = std::move(m_position);
    if (!m_hasReservedLink)
        return vosk.InsertItem(std::move(m_request.item), AsItem(position));

    // Pending ids may have been fetched into the reserved place meanwhile.
    CItem* last = isFirstChild ? AsItem(position)->GetFirstChildItem() : AsItem(position);
    while (last && last->GetNextItem())
        last = last->GetNextItem();

    // Lists are ordered by kind: bulletins before subjects in a post box, a document before the discussions of its
    // folder, a discussion before the revisions of its document. At the end of the list, the server would send those
    // again as its later siblings.
    CItem* const parent = last ? last->GetParentItem() : nullptr;
    if (parent && last->GetType() > m_request.item->GetType()) {
        if (last->GetNextSibling() == NODE_REQUESTED)
            last->SetNextSibling({});
        return vosk.InsertItem(std::move(m_request.item), parent);
    }

    COutlineNode* const linked = last ? vosk.LinkNextSibling(*last, std::move(m_request.item))
                                      : vosk.LinkFirstChild(position.Get(), std::move(m_request.item));
    return static_cast<CItem*>(linked);
}

bool CAddItemJob::IsFirstChild() const
{
    return AsItem(m_position)->GetId() == m_request.parentId;
}

void CAddItemJob::GiveUpPosition(NodeLink link)
{
    if (m_position && m_hasReservedLink) {
        if (IsFirstChild() && m_position->GetFirstChild() == NODE_REQUESTED) {
            m_position->SetFirstChild(link);
        } else if (!IsFirstChild() && m_position->GetNextSibling() == NODE_REQUESTED) {
            m_position->SetNextSibling(link);
            if (auto* const sibling = m_position.As<COutlineItem>())
                sibling->RecomputeDepths();
        }
    }
    m_position.Release();
}
