#pragma once

#include "client/vosk/model/user.h"
#include "client/vosk/protocol/record_job.h"

// The jobs of the dialogs that list users and groups. Each is waited for with Wait, and deletes itself when it is done.

using GroupList = std::vector<std::shared_ptr<CGroup>>;

/// Collects the groups that answer RequestType::ListUsers.
class CGroupJob : public CClientJob {
public:
    CGroupJob(CClientConnection& connection, JobId id, JobSlot<GroupList> groups);

    void OnReply(CFlat& reply) override;

private:
    void ReadGroup(RecordFlags flags, CFlat& reply);

    JobSlot<GroupList> m_groups;
};

/// Takes the ids that answer RequestType::ListGroupsOfUser. A refusal leaves the list empty.
class CIdListJob : public CClientJob {
public:
    CIdListJob(CClientConnection& connection, JobId id, JobSlot<std::vector<ItemId>> ids);

    void OnReply(CFlat& reply) override;

private:
    JobSlot<std::vector<ItemId>> m_ids;
};

enum class DetailStatus { Pending = 0, Answered = 1, Ended = 2 };

/// Reads the full record of an item that is in no tree, usually a user. An item that the server does not have is
/// answered for, but stays incomplete.
class CItemDetailJob : public CRecordJob {
public:
    CItemDetailJob(CClientConnection& connection, JobId id, std::shared_ptr<CItem> item, JobSlot<DetailStatus> status);
    ~CItemDetailJob() override;

    void OnEnd(CFlat* end) override;

protected:
    void OnRecord(RecordFlags flags, CFlat& reply) override;

private:
    std::shared_ptr<CItem> m_item;
    JobSlot<DetailStatus> m_status;
};
