/*
 * Sends the requests of the administration dialogs and turns the answers into optionals or an
 * AdminResult. Most calls build a body and hand it to Exchange, which puts the operation's header
 * before it; WaitForResult then supplies a slot, and SendAndWait adds the job, sends and waits.
 * ExchangeProtected puts a challenge round in front when a passkey has to be proved. Conclude maps
 * a status byte to a result and shows the refusal text. The two security functions stand apart:
 * one takes a callback and the other sends without waiting.
 */
#include "client/admin/admin_requests.h"

#include "client/admin/admin_jobs.h"
#include "client/base/busy_cursor.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int kNotUnpublishedText = 1121;
constexpr int kServerNotAddedText = 1122;
constexpr int kServerExistsText = 1123;
constexpr int kServerNotDeletedText = 1124;
constexpr int kNamesDifferText = 1125;
constexpr int kGroupNotObtainedText = 1126;
constexpr int kGroupNotPublishedText = 1127;
constexpr int kNotSubscribedText = 1128;
constexpr int kSettingsNotStoredText = 1129;
constexpr int kServerNotUpdatedText = 1130;
constexpr int kSubscriptionNotStoredText = 1131;

const CStringTable kStrings{
    {kNotUnpublishedText, "Error cancelling publication of group."},
    {kServerNotAddedText, "Error creating server replication information"},
    {kServerExistsText, "Server already exists"},
    {kServerNotDeletedText, "Error deleting server replication information"},
    {kNamesDifferText, "Replication server names differ between client and server."},
    {kGroupNotObtainedText, "Error accessing remote group information"},
    {kGroupNotPublishedText, "Error publishing group information"},
    {kNotSubscribedText, "Error requesting a subscription"},
    {kSettingsNotStoredText, "Error updating section replication information"},
    {kServerNotUpdatedText, "Error updating server replication information"},
    {kSubscriptionNotStoredText, "Error updating section subscription information"},
};

// What AddServer gets in place of an id.
constexpr uint32_t kServerNotAdded = 0;
constexpr uint32_t kServerExists = 4;

constexpr uint8_t kSubscriptionFailed = 1;
// Fills the place of the challenge's job id in a body that carries no proof.
constexpr JobId kNoChallenge = 0;

// The form of the directory request that lists every group.
constexpr char kFirstGroupKey[] = "~A";
// The most that the field's single byte can hold.
constexpr uint8_t kGroupListLimit = 255;
constexpr uint8_t kGroupListForwards = 1;

/// True when the job got its whole answer, and the Vosk is still open.
template <class Job, class... Args>
bool SendAndWait(CVosk& vosk, JobId id, const CFlat& request, Args&&... args)
{
    if (vosk.IsClosing())
        return false;

    const CBusyCursor busy;
    // Both the Vosk and the job can be gone by the time the wait returns, so they are held weakly
    // and tested before each further use.
    const WeakRef<CVosk> alive = &vosk;
    // The job is added before the request is sent, so that it is there when the reply comes in.
    const WeakRef<CJob> job = &vosk.GetConnection().AddJob<Job>(id, std::forward<Args>(args)...);
    const bool answered = vosk.GetConnection().Send(request) && job && job->Wait();
    // Once the Vosk has gone, not even its list of jobs may be touched.
    if (!alive)
        return false;
    // After a failed send or a wait that ran out, the job may still be registered. It is removed
    // so that a late reply does not reach a request that was given up.
    vosk.DeleteJobIfPending(id);
    return answered && !vosk.IsClosing();
}

JobId StartOperation(CVosk& vosk, AdminOp operation, CFlat& request)
{
    // The operation byte has to follow the header at once, before any body. The id returned is the
    // one under which the job must be added.
    const JobId id = vosk.GetConnection().StartRequest(RequestType::Administer, request);
    request.WriteU8(static_cast<uint8_t>(operation));
    return id;
}

template <class Job>
typename Job::Result WaitForResult(CVosk& vosk, JobId id, const CFlat& request)
{
    const JobSlot<typename Job::Result> result;
    // The slot is read only after a whole answer; in every other case the result is empty.
    return SendAndWait<Job>(vosk, id, request, result) ? std::move(*result) : std::nullopt;
}

template <class Job>
typename Job::Result Exchange(CVosk& vosk, AdminOp operation, const CFlat& body)
{
    CFlat request;
    const JobId id = StartOperation(vosk, operation, request);
    // The caller's body is complete by now and goes behind the header, which could not be written
    // earlier because it holds the job id.
    return WaitForResult<Job>(vosk, id, request.AppendFlat(body));
}

/// For an operation that can set a passkey. That travels in a proof that the sender is the user who logged in.
template <class Job>
typename Job::Result ExchangeProtected(CVosk& vosk, AdminOp operation, const CFlat& fields, std::string_view passkey)
{
    CFlat body;
    // Without a passkey a single exchange is enough, and 0 goes where the challenge id would be.
    // AddServer takes the long way even with an empty passkey, so its body always ends in a proof.
    if (passkey.empty() && operation != AdminOp::AddServer)
        return Exchange<Job>(vosk, operation, body.WriteCompact(kNoChallenge).AppendFlat(fields));

    CFlat request;
    const JobId challengeId = StartOperation(vosk, AdminOp::GetChallenge, request);
    // The id of this first request is also its body, and it opens the body of the second one,
    // which ties the proof to this challenge.
    const auto challenge = WaitForResult<CChallengeJob>(vosk, challengeId, request.WriteCompact(challengeId));
    // Without a challenge nothing of the operation is sent, and the caller sees it as unanswered.
    // A challenge in hand also means that the Vosk outlived the wait, so its connection can be
    // used below.
    if (!challenge)
        return std::nullopt;

    body.WriteCompact(challengeId).AppendFlat(fields);
    // The proof is worked out from the session key, the passkey and the challenge, and comes after
    // the fields.
    WritePasswordChangeFromKey(body, vosk.GetConnection().GetSessionKey(), passkey, *challenge);
    return Exchange<Job>(vosk, operation, body);
}

AdminResult Conclude(std::optional<uint8_t> status, int refusalText)
{
    // No status means that no whole answer came, and no box is shown for it here. 0 is success,
    // and any other value shows the given text.
    if (!status)
        return AdminResult::Unanswered;
    if (*status == 0)
        return AdminResult::Done;
    ShowErrorBoxID(refusalText);
    return AdminResult::Refused;
}

AdminResult Change(CVosk& vosk, AdminOp operation, const CFlat& body, int refusalText)
{
    return Conclude(Exchange<CAdminStatusJob>(vosk, operation, body), refusalText);
}

void WriteServerBlock(CFlat& flat, const CServerInfo& server, std::string_view name)
{
    // The layout is the one that ReadServerBlock reads: name, type, address kind, address, then
    // three words and a string for each schedule. The name is a parameter because AddServer sends
    // another spelling than the record holds at that moment.
    flat.WriteString(name).WriteU16(static_cast<uint16_t>(server.type)).WriteU16(server.numericAddress);
    flat.WriteString(server.address);
    for (const ReplicationSchedule& schedule : server.schedules) {
        for (const uint32_t word : schedule)
            flat.WriteU32(word);
        flat.WriteString({});
    }
}

} // namespace

std::optional<GroupList> FetchGroups(CVosk& vosk)
{
    CFlat request;
    const JobId id = vosk.GetConnection().StartRequest(RequestType::ListUsers, request);
    request.WriteString(kFirstGroupKey).WriteU8(kGroupListLimit).WriteU8(kGroupListForwards).WriteU32(kEveryoneGroupId);
    const JobSlot<GroupList> groups;
    if (!SendAndWait<CGroupJob>(vosk, id, request, groups))
        return std::nullopt;
    return *groups;
}

std::optional<std::vector<ItemId>> FetchGroupsOfUser(CVosk& vosk, ItemId userId)
{
    CFlat request;
    const JobId id = vosk.GetConnection().StartRequest(RequestType::ListGroupsOfUser, request);
    const JobSlot<std::vector<ItemId>> ids;
    if (!SendAndWait<CIdListJob>(vosk, id, request.WriteU32(userId), ids))
        return std::nullopt;
    return *ids;
}

UserFetch FetchUser(CVosk& vosk, const UserRef& user)
{
    // A reference of its own, so that the same record is filled and tested even if the caller's
    // variable changes during the wait.
    const UserRef target = user;
    const ItemId ids[] = {target->GetId()};
    CFlat request;
    const JobId id = vosk.GetConnection().StartFetchRequest(request, kFetchEverything, ids);
    if (!SendAndWait<CItemDetailJob>(vosk, id, request, target, JobSlot<DetailStatus>()))
        return UserFetch::Failed;
    // The detail status is not looked at. Whether the user was found shows in the record itself,
    // which is complete only once its details are in.
    return target->IsComplete() ? UserFetch::Loaded : UserFetch::NotFound;
}

std::optional<std::vector<CServerInfo>> GetGroupServers(CVosk& vosk, ItemId groupId)
{
    return Exchange<CGroupServersJob>(vosk, AdminOp::GetGroupServers, CFlat().WriteU32(groupId));
}

std::optional<std::vector<CServerInfo>> ListServerGroups(CVosk& vosk, uint32_t serverId)
{
    return Exchange<CNamedListJob>(vosk, AdminOp::ListServerGroups, CFlat().WriteU32(serverId));
}

AdminResult PublishGroup(CVosk& vosk, uint32_t serverId, ItemId groupId)
{
    return Change(vosk, AdminOp::PublishGroup, CFlat().WriteU32(serverId).WriteU32(groupId), kGroupNotPublishedText);
}

AdminResult UnpublishGroup(CVosk& vosk, uint32_t serverId, ItemId groupId)
{
    return Change(vosk, AdminOp::UnpublishGroup, CFlat().WriteU32(serverId).WriteU32(groupId), kNotUnpublishedText);
}

AdminResult ObtainGroup(CVosk& vosk, uint32_t serverId, uint32_t remoteGroupId, ItemId localGroupId)
{
    return Change(vosk, AdminOp::ObtainGroup, CFlat().WriteU32(serverId).WriteU32(remoteGroupId).WriteU32(localGroupId),
                  kGroupNotObtainedText);
}

std::optional<std::vector<CServerInfo>> ListServers(CVosk& vosk)
{
    return Exchange<CNamedListJob>(vosk, AdminOp::ListServers, {});
}

std::optional<CServerInfo> GetServer(CVosk& vosk, CServerInfo listed)
{
    std::optional<CServerInfo> server =
        Exchange<CServerDetailsJob>(vosk, AdminOp::GetServer, CFlat().WriteU32(listed.id));
    if (!server)
        return std::nullopt;

    // The server block has no id in it, so the id is carried over from the listed entry. That
    // entry was passed by value, so the name check does not depend on the caller's list after the
    // wait.
    server->id = listed.id;
    if (server->name != listed.name)
        ShowErrorBoxID(kNamesDifferText);
    return server;
}

AdminResult AddServer(CVosk& vosk, CServerInfo& server)
{
    // The upper-case name is kept apart and enters the record only on success, so a refusal leaves
    // the name as it was typed.
    const std::string name = AnsiUpper(server.name);
    CFlat fields;
    WriteServerBlock(fields, server, name);
    const std::optional<uint32_t> id =
        ExchangeProtected<CAddServerJob>(vosk, AdminOp::AddServer, fields, server.passkey);
    if (!id)
        return AdminResult::Unanswered;
    // Refusals share the number range with ids: 0 shows the general error, 4 says that the server
    // exists, and a reply of 5 would be taken as the new id.
    if (*id == kServerNotAdded || *id == kServerExists) {
        ShowErrorBoxID(*id == kServerExists ? kServerExistsText : kServerNotAddedText);
        return AdminResult::Refused;
    }

    server.id = *id;
    server.name = name;
    server.detailsLoaded = true;
    return AdminResult::Done;
}

AdminResult UpdateServer(CVosk& vosk, CServerInfo server)
{
    CFlat fields;
    // The id is written first and the block goes into the same flat behind it. The passkey passed
    // on below is that of this function's own copy, so it lasts through both rounds and is wiped
    // on return.
    WriteServerBlock(fields.WriteU32(server.id), server, server.name);
    return Conclude(ExchangeProtected<CAdminStatusJob>(vosk, AdminOp::UpdateServer, fields, server.passkey),
                    kServerNotUpdatedText);
}

AdminResult DeleteServer(CVosk& vosk, uint32_t serverId)
{
    return Change(vosk, AdminOp::DeleteServer, CFlat().WriteU32(serverId), kServerNotDeletedText);
}

std::optional<std::vector<CRemoteSection>> ListRemoteSections(CVosk& vosk, uint32_t serverId)
{
    return Exchange<CRemoteSectionsJob>(vosk, AdminOp::ListRemoteSections, CFlat().WriteU32(serverId));
}

std::optional<CPublishSettings> GetPublishSettings(CVosk& vosk, ItemId sectionId)
{
    return Exchange<CPublishSettingsJob>(vosk, AdminOp::GetPublishSettings, CFlat().WriteU32(sectionId));
}

AdminResult SetPublishSettings(CVosk& vosk, ItemId sectionId, CPublishSettings settings, std::string_view passkey)
{
    const ReplicaRights& rights = settings.rights;
    CFlat fields;
    // The three rights travel as compact numbers here, as ReadPublishSettings expects them,
    // whereas SetSubscription sends them as bytes.
    fields.WriteU32(sectionId).WriteCompact(rights.readOnly).WriteCompact(rights.mayForward);
    fields.WriteCompact(rights.includeSubsections).WriteU8(static_cast<uint8_t>(settings.permit));
    return Conclude(ExchangeProtected<CAdminStatusJob>(vosk, AdminOp::SetPublishSettings, fields, passkey),
                    kSettingsNotStoredText);
}

AdminResult Subscribe(CVosk& vosk, const SubscribeRequest& subscription, std::string_view passkey)
{
    CFlat fields;
    fields.WriteU32(subscription.sectionId).WriteU32(subscription.serverId).WriteU32(subscription.remoteSectionId);
    fields.WriteU32(vosk.GetConnection().GetOwnUser()->GetId()).WriteU8(subscription.includeSubsections);
    // Widened with its sign: 30 goes out as 30, and -1 as 0xFFFFFFFF.
    fields.WriteU32(static_cast<uint32_t>(int32_t{subscription.days}));
    fields.WriteU8(static_cast<uint8_t>(subscription.priority)).WriteString(subscription.sectionName);

    const auto status = ExchangeProtected<CAdminStatusJob>(vosk, AdminOp::Subscribe, fields, passkey);
    // An empty optional compares as less than any value, so a missing answer falls through to
    // Conclude and becomes Unanswered. A status of 1 shows the error text, while 2 or more is a
    // refusal without a box.
    return status > kSubscriptionFailed ? AdminResult::Refused : Conclude(status, kNotSubscribedText);
}

std::optional<CSubscriptionInfo> GetSubscription(CVosk& vosk, ItemId sectionId)
{
    return Exchange<CSubscriptionInfoJob>(vosk, AdminOp::GetSubscription, CFlat().WriteU32(sectionId));
}

std::optional<std::vector<CSubscription>> ListSubscriptions(CVosk& vosk, ItemId sectionId)
{
    return Exchange<CSubscriptionListJob>(vosk, AdminOp::ListSubscriptions, CFlat().WriteU32(sectionId));
}

AdminResult SetSubscription(CVosk& vosk, const CSubscription& subscription)
{
    const ReplicaRights& rights = subscription.rights;
    CFlat body;
    body.WriteU32(subscription.id).WriteU8(rights.readOnly).WriteU8(rights.mayForward);
    body.WriteU8(rights.includeSubsections).WriteU16(static_cast<uint16_t>(subscription.state));
    return Change(vosk, AdminOp::SetSubscription, body, kSubscriptionNotStoredText);
}

void RequestSecurity(CVosk& vosk, ItemId sectionId, std::function<void(SectionSecurity)> receive)
{
    CClientConnection& connection = vosk.GetConnection();
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::GetSecurity, request);
    // Nothing waits for this job, so the callback must own or check whatever it uses when it runs.
    connection.AddJob<CSecurityJob>(id, std::move(receive));
    connection.Send(request.WriteU32(sectionId));
}

void SendSecurity(CVosk& vosk, ItemId sectionId, const SectionSecurity& security)
{
    // The counts precede the entries, and users precede groups, so each kind is gathered in a flat
    // of its own before the body is put together.
    struct List {
        void Add(ItemId id, SectionRights rights)
        {
            entries.WriteU32(id).WriteU16(rights.GetBits());
            ++count;
        }

        CFlat entries;
        uint16_t count = 0;
    } users, groups;

    // Everyone goes out as a group entry besides the default rights in the body. With this flag
    // set, one user and two groups give the counts 1 and 3.
    if (security.toEveryone)
        groups.Add(kEveryoneGroupId, security.defaultRights);
    for (const auto& [holder, rights] : security.entries)
        (holder->GetType() == ItemType::User ? users : groups).Add(holder->GetId(), rights);

    CFlat body;
    body.WriteU32(sectionId).WriteU16(security.defaultRights.GetBits()).WriteU16(users.count).WriteU16(groups.count);
    vosk.GetConnection().SendSecurityRequest(body.AppendFlat(users.entries).AppendFlat(groups.entries));
}
