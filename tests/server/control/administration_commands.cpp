/*
 * Lets a test inspect a section's rights and inspect or set up the server's replication state
 * through named commands. The table at the end maps each name to a handler, which reads its
 * arguments from the Command and answers with rows of named fields, possibly none. The handlers
 * that add something write straight into the Replication that StateOf returns, so no client is
 * told.
 */
#include "platform/core/text.h"
#include "tests/server/control/command.h"

namespace {

Replication& StateOf(const Command& command)
{
    return command.server.GetReplication();
}

// Pads each of the three numbers to eight hex digits, so 1, 0 and 255 give "00000001 00000000
// 000000FF".
std::string Describe(const RemoteServer::Schedule& schedule)
{
    return Format("%08X %08X %08X", schedule[0], schedule[1], schedule[2]);
}

// Takes the caller's own fields by value and returns them with those of the terms added, so that
// subscriptions, publications and sources all report terms under the same names.
ControlFields Describe(const ReplicaTerms& terms, ControlFields row)
{
    row.insert(
        {{"read-only", terms.readOnly}, {"may-forward", terms.mayForward}, {"subsections", terms.withSubsections}});
    return row;
}

void OnSecurity(Command& command)
{
    // The first row, with kNoId as its holder, gives the inherited rights, so there is an answer
    // even for a section without grants.
    const SectionData& section = command.GetItem("item").As<SectionData>();
    command.Answer({{"holder", kNoId}, {"rights", section.inherited.GetBits()}});
    for (const auto& [id, rights] : section.grants) {
        // A grant may name a holder that the store no longer has; it is left out of the answer.
        if (const StoredItem* holder = command.store.Find(id))
            command.Answer({{"holder", id}, {"name", holder->title}, {"rights", rights.GetBits()}});
    }
}

// The `passkey` field holds the hash in hex, not the passkey itself.
void OnServers(Command& command)
{
    for (const auto& [id, server] : StateOf(command).servers) {
        command.Answer({{"id", id},
                        {"name", server.name},
                        {"type", server.type},
                        {"numeric", server.numeric},
                        {"address", server.address},
                        {"low", Describe(server.schedules[0])},
                        {"medium", Describe(server.schedules[1])},
                        {"high", Describe(server.schedules[2])},
                        {"passkey", ToHex(server.passkeyHash.bytes)}});
    }
}

void OnAddServer(Command& command)
{
    // Servers, offers and subscriptions all draw their ids from this one source.
    const Id id = StateOf(command).NewId();
    RemoteServer& server = StateOf(command).servers[id];
    server.name = command.Text("name");
    server.type = static_cast<uint16_t>(command.Number("type"));
    server.address = command.Text("address");
    command.Answer({{"id", id}});
}

// Adds a group or section to the first server with the given name and answers with the new id.
void OnOffer(Command& command)
{
    for (auto& [serverId, server] : StateOf(command).servers) {
        if (server.name != command.Text("server"))
            continue;
        const Id id = StateOf(command).NewId();
        // The same flag picks both the map and the argument to read, so `group` wins if a command
        // has both.
        const bool isGroup = command.Has("group");
        (isGroup ? server.groups : server.sections)[id] = command.Text(isGroup ? "group" : "section");
        return command.Answer({{"id", id}});
    }
    // Reached only if no server matched, as the loop returns at the first match.
    throw CommandError{"no such server: " + command.Text("server")};
}

void OnAddSubscription(Command& command)
{
    const Id section = command.GetItem("item").id;
    const Id id = StateOf(command).NewId();
    // The values follow the order of the entry's members, and the empty braces leave the terms at
    // their defaults. The server is stored by name, without looking it up among the known servers.
    StateOf(command).subscriptions[id] = {
        section, command.Text("server"), command.Text("section"), {}, static_cast<uint16_t>(command.Number("state"))};
    command.Answer({{"id", id}});
}

void OnSubscriptions(Command& command)
{
    for (const auto& [id, entry] : StateOf(command).subscriptions) {
        if (entry.localSection == command.GetItem("item").id)
            command.Answer(Describe(entry.terms, {{"id", id}, {"server", entry.serverName}, {"state", entry.state}}));
    }
}

void OnPublication(Command& command)
{
    const auto& publications = StateOf(command).publications;
    if (const auto found = publications.find(command.GetItem("item").id); found != publications.end()) {
        // The names bind by position, so they must keep the order in which the publication
        // declares its members.
        const auto& [terms, permit, passkeyHash] = found->second;
        command.Answer(Describe(terms, {{"permit", permit}, {"passkey", ToHex(passkeyHash.bytes)}}));
    }
}

void OnSource(Command& command)
{
    const Replication& state = StateOf(command);
    const Id id = command.GetItem("item").id;
    // The two lookups are independent, so the answer has a row for each map that knows the id, and
    // none if neither does.
    if (const auto group = state.groupSources.find(id); group != state.groupSources.end())
        command.Answer({{"server", group->second.server}, {"group", group->second.remoteGroup}});
    if (const auto section = state.sources.find(id); section != state.sources.end()) {
        const ReplicaSource& source = section->second;
        command.Answer(Describe(source.terms, {{"server", source.serverName},
                                               {"section", source.remoteName},
                                               {"days", source.days},
                                               {"priority", source.priority},
                                               {"passkey", ToHex(source.passkeyHash.bytes)}}));
    }
}

void OnPublishedTo(Command& command)
{
    Replication& state = StateOf(command);
    // The `[]` gives a group without an audience an empty one, which yields no rows and is why
    // `state` is not const. Each id in an audience must be a known server, since `at` throws
    // otherwise.
    for (const Id id : state.groupAudiences[command.GetItem("item").id])
        command.Answer({{"id", id}, {"name", state.servers.at(id).name}});
}

// A new handler needs a row here, as nothing else in this file refers to the handlers.
const CCommandTable kCommands{
    {"security", OnSecurity},
    {"servers", OnServers},
    {"add-server", OnAddServer},
    {"offer", OnOffer},
    {"add-subscription", OnAddSubscription},
    {"subscriptions", OnSubscriptions},
    {"publication", OnPublication},
    {"source", OnSource},
    {"published-to", OnPublishedTo},
};

} // namespace
