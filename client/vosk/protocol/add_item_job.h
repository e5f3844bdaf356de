#pragma once

#include "client/vosk/protocol/add_request.h"
#include "client/vosk/protocol/password_continuation.h"

/// Holds a posted item until the server has given it its id, then links it and starts its uploads. However else the job
/// ends, the link and the counts that were set aside for the item are put back, and its status is a failure.
class CAddItemJob : public CClientJob {
public:
    /// A user's record has a continuation, to be sent when the challenge comes.
    CAddItemJob(CClientConnection& connection, JobId id, AddRequest request,
                std::unique_ptr<CPasswordContinuation> continuation = nullptr);
    ~CAddItemJob() override;

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;
    void Relinquish(CCacheNode& node) override;

private:
    struct Confirmation;

    Confirmation ReadConfirmation(CFlat& reply) const;
    void Apply(const Confirmation& confirmation);
    void TrackDiscussion();
    void StartUploads();
    void HandItemOver();
    CItem* LinkItem();

    bool IsFirstChild() const;
    void GiveUpPosition(NodeLink link);

    AddRequest m_request;
    std::unique_ptr<CPasswordContinuation> m_continuation;
    /// Null when the item is not to be linked.
    CNodeRef m_position;
    /// Folders are sorted in among their siblings instead.
    bool m_hasReservedLink;
    ItemId m_discussionId;
    bool m_confirmed = false;
};
