/*
 * Pairs each administration reply with a job that receives it. CAdminJob is a template over a
 * value type and a reader function, so one body serves all the aliases below. The requester passes
 * in a slot, waits on the job, and then finds either a whole value or nothing. CSecurityJob has no
 * slot and hands its result to a callback instead.
 */
#pragma once

#include "client/admin/admin_records.h"
#include "client/vosk/protocol/client_job.h"
#include "net/flat.h"
#include "toolkit/security/password.h"

#include <functional>
#include <optional>

/// Waits for the one reply to an operation of RequestType::Administer. Its slot is filled only from a whole reply.
template <class Value, Value (*read)(CFlat&)>
class CAdminJob : public CClientJob {
public:
    using Result = std::optional<Value>;

    CAdminJob(CClientConnection& connection, JobId id, JobSlot<Result> result)
        : CClientJob(connection, id), m_result(result)
    {
    }

    void OnReply(CFlat& reply) override
    {
        // The reader runs to its end before the flat is checked, so a broken reply yields a
        // partial value that is thrown away. The job is then deleted without having been marked as
        // done.
        Value value = read(reply);
        if (!reply.HasFailed()) {
            *m_result = std::move(value);
            SetDone();
        }
        Delete();
    }

private:
    // Leads to the same result as the requester's own slot, which WaitForResult reads once the
    // wait is over.
    JobSlot<Result> m_result;
};

uint8_t ReadAdminStatus(CFlat& reply);
uint32_t ReadNewServerId(CFlat& reply);
std::vector<CServerInfo> ReadNamedList(CFlat& reply);
std::vector<CServerInfo> ReadGroupServers(CFlat& reply);
std::vector<CRemoteSection> ReadRemoteSections(CFlat& reply);
CServerInfo ReadServerBlock(CFlat& reply);
CPublishSettings ReadPublishSettings(CFlat& reply);
CSubscriptionInfo ReadSubscriptionInfo(CFlat& reply);
std::vector<CSubscription> ReadSubscriptions(CFlat& reply);

using CChallengeJob = CAdminJob<Challenge, ReadChallenge>;
using CAdminStatusJob = CAdminJob<uint8_t, ReadAdminStatus>;
using CAddServerJob = CAdminJob<uint32_t, ReadNewServerId>;
using CNamedListJob = CAdminJob<std::vector<CServerInfo>, ReadNamedList>;
using CGroupServersJob = CAdminJob<std::vector<CServerInfo>, ReadGroupServers>;
using CRemoteSectionsJob = CAdminJob<std::vector<CRemoteSection>, ReadRemoteSections>;
using CServerDetailsJob = CAdminJob<CServerInfo, ReadServerBlock>;
using CPublishSettingsJob = CAdminJob<CPublishSettings, ReadPublishSettings>;
using CSubscriptionInfoJob = CAdminJob<CSubscriptionInfo, ReadSubscriptionInfo>;
using CSubscriptionListJob = CAdminJob<std::vector<CSubscription>, ReadSubscriptions>;

/// Takes the reply to RequestType::GetSecurity, for which nobody waits.
class CSecurityJob : public CClientJob {
public:
    CSecurityJob(CClientConnection& connection, JobId id, std::function<void(SectionSecurity)> receive);

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;

private:
    std::function<void(SectionSecurity)> m_receive;
};
