/*
 * Decodes the server's replies to administration requests into records. Each reader takes fields
 * off the flat strictly in the order they arrive, and none reports a failure itself: CAdminJob and
 * CSecurityJob check the flat afterwards and drop a value read from a broken reply. Lists share
 * one loop that stops at an end mark, while the security reply carries a count and goes to a
 * callback.
 */
#include "client/admin/admin_jobs.h"

#include "client/vosk/model/user.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/request_type.h"

namespace {

constexpr uint32_t kEndOfList = 0xFFFFFFFF;
constexpr uint8_t kNotAReplica = 2;

/// Every entry of a list opens with a number, which is given to `readEntry`.
template <class Entry, class Read>
std::vector<Entry> ReadList(CFlat& reply, Read readEntry)
{
    std::vector<Entry> entries;
    // The failure check keeps a cut-off reply from looping on without its end mark. The entries
    // read so far are still returned, so the caller has to ask the flat whether they count.
    for (uint32_t id = reply.ReadU32(); id != kEndOfList && !reply.HasFailed(); id = reply.ReadU32())
        readEntry(entries.emplace_back(), id);
    return entries;
}

template <class Entry>
std::vector<Entry> ReadIdsAndNames(CFlat& reply)
{
    return ReadList<Entry>(reply, [&](Entry& entry, uint32_t id) {
        entry.id = id;
        entry.name = reply.ReadString();
    });
}

/// A code above `last` leaves the field as it is.
template <class Code>
void ReadCode(CFlat& reply, Code& field, Code last)
{
    // The code is taken off the flat even when it is refused, so the next field is read from the
    // right place. With ServerType::Other as `last`, 5 is stored and 6 leaves the default.
    if (const auto code = static_cast<Code>(reply.ReadU16()); code <= last)
        field = code;
}

void ReadSource(CFlat& reply, CSubscriptionInfo& info)
{
    info.serverName = reply.ReadString();
    info.sectionName = reply.ReadString();
    // A braced list is evaluated from left to right, so the bytes land in readOnly, mayForward and
    // includeSubsections in that order.
    info.rights = {reply.ReadU8() != 0, reply.ReadU8() != 0, reply.ReadU8() != 0};
}

SecurityEntry ReadSecurityEntry(CFlat& reply)
{
    const auto flags = RecordFlags::FromBits(reply.ReadU16());
    SecurityEntry entry;
    if (static_cast<ItemType>(reply.ReadU8()) == ItemType::User)
        entry.holder = std::make_shared<CUser>();
    else
        entry.holder = std::make_shared<CGroup>();
    Unflatten(*entry.holder, reply, flags, nullptr);
    entry.rights = SectionRights::FromBits(reply.ReadU16());
    return entry;
}

SectionSecurity ReadSecurity(CFlat& reply)
{
    SectionSecurity security;
    security.defaultRights = SectionRights::FromBits(reply.ReadU16());
    for (int left = reply.ReadU16(); left > 0 && !reply.HasFailed(); --left) {
        SecurityEntry entry = ReadSecurityEntry(reply);
        // Everyone's entry replaces the default rights read above instead of joining the list;
        // SendSecurity turns it back into a group entry.
        if (entry.holder->GetId() == kEveryoneGroupId) {
            security.defaultRights = entry.rights;
            security.toEveryone = true;
        } else {
            security.entries.push_back(std::move(entry));
        }
    }
    return security;
}

} // namespace

// With a declared destructor the record has no implicit move, so moving one makes a copy, and each
// copy wipes its own passkey.
CServerInfo::~CServerInfo()
{
    WipeString(passkey);
}

uint8_t ReadAdminStatus(CFlat& reply)
{
    return reply.ReadU8();
}

uint32_t ReadNewServerId(CFlat& reply)
{
    return reply.ReadU32();
}

std::vector<CServerInfo> ReadNamedList(CFlat& reply)
{
    return ReadIdsAndNames<CServerInfo>(reply);
}

std::vector<CServerInfo> ReadGroupServers(CFlat& reply)
{
    // The client has no use for the three fields before the list.
    reply.ReadU8();
    reply.ReadU32();
    reply.ReadString();
    return ReadNamedList(reply);
}

std::vector<CRemoteSection> ReadRemoteSections(CFlat& reply)
{
    return ReadIdsAndNames<CRemoteSection>(reply);
}

CServerInfo ReadServerBlock(CFlat& reply)
{
    CServerInfo server;
    server.name = reply.ReadString();
    ReadCode(reply, server.type, ServerType::Other);
    server.numericAddress = reply.ReadU16() != 0;
    server.address = reply.ReadString();
    for (size_t i = 0; i < server.schedules.size(); ++i) {
        for (uint32_t& word : server.schedules[i])
            word = reply.ReadU32();
        server.extraStrings[i] = reply.ReadString();
    }
    server.detailsLoaded = true;
    return server;
}

CPublishSettings ReadPublishSettings(CFlat& reply)
{
    return {{reply.ReadCompact() != 0, reply.ReadCompact() != 0, reply.ReadCompact() != 0},
            static_cast<PermitMode>(reply.ReadU8())};
}

CSubscriptionInfo ReadSubscriptionInfo(CFlat& reply)
{
    CSubscriptionInfo info;
    if (reply.ReadU8() != kNotAReplica) {
        ReadSource(reply, info);
        ReadCode(reply, info.state, SubscriptionState::Cancelled);
    }
    return info;
}

std::vector<CSubscription> ReadSubscriptions(CFlat& reply)
{
    // The number that opens an entry is passed over here; the id is a field of its own after the
    // rights.
    return ReadList<CSubscription>(reply, [&](CSubscription& subscription, uint32_t) {
        ReadSource(reply, subscription);
        subscription.id = reply.ReadU32();
        ReadCode(reply, subscription.state, SubscriptionState::Cancelled);
    });
}

CSecurityJob::CSecurityJob(CClientConnection& connection, JobId id, std::function<void(SectionSecurity)> receive)
    : CClientJob(connection, id, RequestType::GetSecurity), m_receive(std::move(receive))
{
}

void CSecurityJob::OnReply(CFlat& reply)
{
    SectionSecurity security = ReadSecurity(reply);
    // Taken out of the member first, so that nothing after Delete touches the job.
    const auto receive = std::move(m_receive);
    Delete();
    if (!reply.HasFailed())
        receive(std::move(security));
}

void CSecurityJob::OnEnd(CFlat* end)
{
    DeleteAndReport(ReadEndCode(end));
}
