#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/client_job.h"

/// Waits for the server to move an item, and then moves it here. Owned by its connection until that reply arrives.
class CMoveCopyJob : public CClientJob {
public:
    CMoveCopyJob(CClientConnection& connection, JobId id, CItem& item, CItem& newParent, StatusSlot status);
    ~CMoveCopyJob() override;

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;
    void Relinquish(CCacheNode& node) override;

private:
    void Finish(bool isMoved, bool tellUser);

    CNodeRef m_item;
    CNodeRef m_newParent;
    StatusSlot m_status;
};

/// Whether the item is a reply that would become a discussion of its own there, and so needs a title.
bool BecomesDiscussion(const CItem& item, const CItem& newParent);

/// Tells the views that the item is about to go, and asks the server to move it. The status is 0 once it has.
JobId RequestMove(CVosk& vosk, CItem& item, CItem& newParent, std::string_view title, StatusSlot status = {});
