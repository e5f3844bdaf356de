#include "tests/server/peer.h"
#include "tests/server/server.h"
#include "toolkit/security/password.h"

#include <algorithm>

namespace {

enum class Operation : uint8_t {
    ListServers = 101,
    GetServer = 102,
    AddServer = 103,
    UpdateServer = 104,
    DeleteServer = 105,
    ListRemoteSections = 106,
    GetPublishSettings = 108,
    SetPublishSettings = 109,
    Subscribe = 110,
    GetSubscription = 112,
    ListSubscriptions = 113,
    SetSubscription = 117,
    GetGroupServers = 121,
    ListServerGroups = 122,
    PublishGroup = 123,
    ObtainGroup = 124,
    UnpublishGroup = 125,
    GetChallenge = 126,
};

constexpr Id kEndOfList = 0xFFFFFFFF;
constexpr Id kServerExists = 4;
constexpr auto kFailed = static_cast<Status>(1);

Replication& StateOf(const Request& request)
{
    return request.server.GetReplication();
}

template <class Value>
Value* Find(std::map<Id, Value>& map, Id id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

bool IsAdministrator(const Request& request)
{
    return request.GetView().IsAdministrator();
}

bool Manages(const Request& request, Id id)
{
    const StoredItem* section = request.store.Find(id, Kind::Section);
    return section && request.GetView().GetRights(*section).Has(Right::Manage);
}

/// The two ends of an operation that can set a passkey.
class CProof {
public:
    explicit CProof(Request& request) : m_request(request), m_challengeJob(request.body.ReadCompact()) {}

    bool IsPresent() const { return m_challengeJob != kNoJob; }

    /// Reads the end of the body and spends the challenge. Without a proof it passes and leaves the hash alone.
    bool Check(CDigest& passkeyHash) const
    {
        if (!IsPresent())
            return true;
        CFlat proof(m_request.body.Take(2 * CDigest::kSize));
        const auto given = StateOf(m_request).challenges.extract({m_request.peer.GetNumber(), m_challengeJob});
        return given &&
               VerifyAndUnwrapHashOfKey(proof, m_request.GetAccount().passwordHash, passkeyHash, given.mapped());
    }

private:
    Request& m_request;
    Job m_challengeJob;
};

void WriteNames(CFlat& out, const std::map<Id, std::string>& names)
{
    for (const auto& [id, name] : names)
        out.WriteU32(id).WriteString(name);
    out.WriteU32(kEndOfList);
}

void ReplyNames(const Request& request, const std::map<Id, std::string>& names)
{
    CFlat reply;
    WriteNames(reply, names);
    request.Reply(reply);
}

void ReadDefinition(CFlat& in, RemoteServer& server)
{
    server.name = in.ReadString();
    server.type = in.ReadU16();
    server.numeric = in.ReadU16();
    server.address = in.ReadString();
    for (RemoteServer::Schedule& schedule : server.schedules) {
        schedule = {in.ReadU32(), in.ReadU32(), in.ReadU32()};
        in.ReadString();
    }
}

CFlat& WriteOrigin(CFlat& out, const Subscription& subscription)
{
    const ReplicaTerms& terms = subscription.terms;
    out.WriteString(subscription.serverName).WriteString(subscription.remoteName);
    return out.WriteU8(terms.readOnly).WriteU8(terms.mayForward).WriteU8(terms.withSubsections);
}

void OnGetChallenge(Request& request)
{
    if (request.body.ReadCompact() != request.job)
        request.body.SetFailed();
    if (request.IsMalformed())
        return;
    const int session = request.peer.GetNumber();
    const Challenge challenge = MakeChallenge(static_cast<uint32_t>(session));
    StateOf(request).challenges[{session, request.job}] = challenge;
    request.Reply(CFlat(challenge));
}

void OnListServers(Request& request)
{
    std::map<Id, std::string> names;
    for (const auto& [id, server] : StateOf(request).servers)
        names[id] = server.name;
    ReplyNames(request, names);
}

void OnGetServer(Request& request)
{
    const RemoteServer* server = Find(StateOf(request).servers, request.body.ReadU32());
    if (!server || !IsAdministrator(request))
        return request.End(server ? Status::NotAuthorized : Status::NotFound);

    CFlat reply;
    reply.WriteString(server->name).WriteU16(server->type).WriteU16(server->numeric).WriteString(server->address);
    for (const RemoteServer::Schedule& schedule : server->schedules)
        reply.WriteU32(schedule[0]).WriteU32(schedule[1]).WriteU32(schedule[2]).WriteString("");
    request.Reply(reply);
}

void OnAddServer(Request& request)
{
    const CProof proof(request);
    RemoteServer server;
    ReadDefinition(request.body, server);
    const bool proved = proof.IsPresent() && proof.Check(server.passkeyHash);
    if (request.IsMalformed())
        return;
    if (!proved || !IsAdministrator(request) || server.name.empty())
        return request.Reply(CFlat().WriteU32(kNoId));

    Replication& state = StateOf(request);
    if (std::ranges::any_of(state.servers, [&](const auto& other) { return other.second.name == server.name; }))
        return request.Reply(CFlat().WriteU32(kServerExists));
    const Id id = state.NewId();
    state.servers[id] = server;
    request.Reply(CFlat().WriteU32(id));
}

void OnUpdateServer(Request& request)
{
    const CProof proof(request);
    RemoteServer* server = Find(StateOf(request).servers, request.body.ReadU32());
    RemoteServer changed = server ? *server : RemoteServer();
    ReadDefinition(request.body, changed);
    const bool proved = proof.Check(changed.passkeyHash);
    if (request.IsMalformed())
        return;
    if (!server || !proved || !IsAdministrator(request))
        return request.Reply(kFailed);
    *server = changed;
    request.Reply(Status::Ok);
}

void OnDeleteServer(Request& request)
{
    const Id id = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    Replication& state = StateOf(request);
    if (!IsAdministrator(request) || state.servers.erase(id) == 0)
        return request.Reply(kFailed);
    for (auto& [group, audience] : state.groupAudiences)
        audience.erase(id);
    request.Reply(Status::Ok);
}

template <std::map<Id, std::string> RemoteServer::*offers>
void OnListOffers(Request& request)
{
    const RemoteServer* server = Find(StateOf(request).servers, request.body.ReadU32());
    ReplyNames(request, (server ? *server : RemoteServer()).*offers);
}

Publication GetPublication(const Request& request, Id section)
{
    const Publication* publication = Find(StateOf(request).publications, section);
    return publication ? *publication : Publication();
}

void OnGetPublishSettings(Request& request)
{
    const Publication publication = GetPublication(request, request.body.ReadU32());
    const ReplicaTerms& terms = publication.terms;
    CFlat reply;
    reply.WriteCompact(terms.readOnly).WriteCompact(terms.mayForward).WriteCompact(terms.withSubsections);
    request.Reply(reply.WriteU8(publication.permit));
}

void OnSetPublishSettings(Request& request)
{
    CFlat& in = request.body;
    const CProof proof(request);
    const Id section = in.ReadU32();
    Publication publication = GetPublication(request, section);
    publication.terms = {in.ReadCompact() != 0, in.ReadCompact() != 0, in.ReadCompact() != 0};
    publication.permit = in.ReadU8();
    const bool proved = proof.Check(publication.passkeyHash);
    if (request.IsMalformed())
        return;
    if (!proved || !Manages(request, section))
        return request.Reply(kFailed);
    StateOf(request).publications[section] = publication;
    request.Reply(Status::Ok);
}

void OnSubscribe(Request& request)
{
    CFlat& in = request.body;
    const CProof proof(request);
    ReplicaSource source;
    source.localSection = in.ReadU32();
    RemoteServer* server = Find(StateOf(request).servers, in.ReadU32());
    const Id remoteSection = in.ReadU32();
    source.user = in.ReadU32();
    source.terms.withSubsections = in.ReadU8() != 0;
    source.days = static_cast<int32_t>(in.ReadU32());
    source.priority = in.ReadU8();
    in.ReadString();
    const bool proved = proof.Check(source.passkeyHash);
    if (request.IsMalformed())
        return;
    const std::string* remoteName = server ? Find(server->sections, remoteSection) : nullptr;
    if (!proved || !remoteName || source.user != request.GetUserId() || !Manages(request, source.localSection))
        return request.Reply(kFailed);

    source.serverName = server->name;
    source.remoteName = *remoteName;
    StateOf(request).sources[source.localSection] = source;
    request.Reply(Status::Ok);
}

void OnGetSubscription(Request& request)
{
    const ReplicaSource* source = Find(StateOf(request).sources, request.body.ReadU32());
    if (!source)
        return request.Reply(Status::NotFound);
    CFlat reply;
    request.Reply(WriteOrigin(reply.WriteU8(static_cast<uint8_t>(Status::Ok)), *source).WriteU16(source->state));
}

void OnListSubscriptions(Request& request)
{
    const Id section = request.body.ReadU32();
    CFlat reply;
    for (const auto& [id, subscription] : StateOf(request).subscriptions) {
        if (subscription.localSection == section)
            WriteOrigin(reply.WriteU32(section), subscription).WriteU32(id).WriteU16(subscription.state);
    }
    request.Reply(reply.WriteU32(kEndOfList));
}

void OnSetSubscription(Request& request)
{
    CFlat& in = request.body;
    Subscription* subscription = Find(StateOf(request).subscriptions, in.ReadU32());
    const ReplicaTerms terms{in.ReadU8() != 0, in.ReadU8() != 0, in.ReadU8() != 0};
    const uint16_t state = in.ReadU16();
    if (request.IsMalformed())
        return;
    if (!subscription || !Manages(request, subscription->localSection))
        return request.Reply(kFailed);
    subscription->terms = terms;
    subscription->state = state;
    request.Reply(Status::Ok);
}

void OnGetGroupServers(Request& request)
{
    Replication& state = StateOf(request);
    std::map<Id, std::string> names;
    for (const Id id : state.groupAudiences[request.body.ReadU32()])
        names[id] = state.servers.at(id).name;
    CFlat reply;
    WriteNames(reply.WriteU8(0).WriteU32(0).WriteString(""), names);
    request.Reply(reply);
}

template <bool publish>
void OnPublishGroup(Request& request)
{
    const Id server = request.body.ReadU32();
    const Id group = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    Replication& state = StateOf(request);
    if (!IsAdministrator(request) || !state.servers.contains(server) || !request.store.Find(group, Kind::Group))
        return request.Reply(kFailed);
    if (publish)
        state.groupAudiences[group].insert(server);
    else
        state.groupAudiences[group].erase(server);
    request.Reply(Status::Ok);
}

void OnObtainGroup(Request& request)
{
    const GroupSource source{request.body.ReadU32(), request.body.ReadU32()};
    const Id group = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    const RemoteServer* server = Find(StateOf(request).servers, source.server);
    if (!IsAdministrator(request) || !server || !server->groups.contains(source.remoteGroup) ||
        !request.store.Find(group, Kind::Group))
        return request.Reply(kFailed);
    StateOf(request).groupSources[group] = source;
    request.Reply(Status::Ok);
}

const std::map<Operation, void (*)(Request&)> kOperations = {
    {Operation::ListServers, OnListServers},
    {Operation::GetServer, OnGetServer},
    {Operation::AddServer, OnAddServer},
    {Operation::UpdateServer, OnUpdateServer},
    {Operation::DeleteServer, OnDeleteServer},
    {Operation::ListRemoteSections, OnListOffers<&RemoteServer::sections>},
    {Operation::GetPublishSettings, OnGetPublishSettings},
    {Operation::SetPublishSettings, OnSetPublishSettings},
    {Operation::Subscribe, OnSubscribe},
    {Operation::GetSubscription, OnGetSubscription},
    {Operation::ListSubscriptions, OnListSubscriptions},
    {Operation::SetSubscription, OnSetSubscription},
    {Operation::GetGroupServers, OnGetGroupServers},
    {Operation::ListServerGroups, OnListOffers<&RemoteServer::groups>},
    {Operation::PublishGroup, OnPublishGroup<true>},
    {Operation::ObtainGroup, OnObtainGroup},
    {Operation::UnpublishGroup, OnPublishGroup<false>},
    {Operation::GetChallenge, OnGetChallenge},
};

void OnAdministration(Request& request)
{
    const auto operation = kOperations.find(static_cast<Operation>(request.body.ReadU8()));
    if (operation == kOperations.end())
        return request.body.SetFailed();
    operation->second(request);
}

void RefuseAdministration(Request& request, Status status, const std::string&)
{
    switch (static_cast<Operation>(request.body.ReadU8())) {
    case Operation::AddServer:
        return request.Reply(CFlat().WriteU32(static_cast<uint8_t>(status) == kServerExists ? kServerExists : kNoId));
    case Operation::UpdateServer:
    case Operation::DeleteServer:
    case Operation::SetPublishSettings:
    case Operation::Subscribe:
    case Operation::SetSubscription:
    case Operation::PublishGroup:
    case Operation::ObtainGroup:
    case Operation::UnpublishGroup:
        return request.Reply(status);
    default:
        return request.End(status);
    }
}

const CRequestTable kRequests{{Code::Administration, OnAdministration, RefuseAdministration}};

} // namespace
