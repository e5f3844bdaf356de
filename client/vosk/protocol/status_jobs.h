#pragma once

#include "client/vosk/model/item_types.h"
#include "client/vosk/protocol/client_job.h"
#include "client/vosk/protocol/password_continuation.h"

struct DeletedItem;

/// Waits for the status byte that answers a request, and reports one that is not 0. If it ends in any other way, the
/// status is a failure.
class CStatusJob : public CClientJob {
public:
    CStatusJob(CClientConnection& connection, JobId id, StatusSlot status = {});
    ~CStatusJob() override;

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;

private:
    StatusSlot m_status;
};

/// Stores an item. A user's record leaves only with the answer to the server's challenge.
class CStoreItemJob : public CStatusJob {
public:
    CStoreItemJob(CClientConnection& connection, JobId id, StatusSlot status,
                  std::unique_ptr<CPasswordContinuation> continuation);

    void OnReply(CFlat& reply) override;

private:
    std::unique_ptr<CPasswordContinuation> m_continuation;
};

/// Waits for the server to remove something, and then takes the item's mark off the Track list.
class CRemoveJob : public CClientJob {
public:
    ~CRemoveJob() override;

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;

protected:
    CRemoveJob(CClientConnection& connection, JobId id, ItemId itemId, uint16_t refusalMessageId,
               std::unique_ptr<DeletedItem> deleted = nullptr);

private:
    /// Deletes the job. The server still holds the item, which comes back before the user is told.
    void EndRefused(ServerError code);
    /// Deletes the job, which the server ended without saying whether it deleted the item.
    void EndUnanswered();

    ItemId m_itemId;
    uint16_t m_refusalMessageId;
    /// What comes back if the server keeps the item.
    std::unique_ptr<DeletedItem> m_deleted;
};

/// For an item that is deleted or dropped.
class CRemoveEntryJob : public CRemoveJob {
public:
    CRemoveEntryJob(CClientConnection& connection, JobId id, ItemId itemId,
                    std::unique_ptr<DeletedItem> deleted = nullptr);
};

/// For an item that is no longer tracked.
class CRemoveMarkJob : public CRemoveJob {
public:
    CRemoveMarkJob(CClientConnection& connection, JobId id, ItemId itemId);
};

/// Asks the server for an item whose deletion ended without an answer, and links the item back if the server sends it.
/// Says nothing either way. Owned by its connection.
class CDeletionCheckJob : public CClientJob {
public:
    CDeletionCheckJob(CClientConnection& connection, JobId id, std::unique_ptr<DeletedItem> deleted);
    ~CDeletionCheckJob() override;

    void OnReply(CFlat& reply) override;

private:
    std::unique_ptr<DeletedItem> m_deleted;
};
