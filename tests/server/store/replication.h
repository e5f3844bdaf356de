#pragma once

#include "tests/server/store/stored_item.h"
#include "toolkit/security/digest.h"

#include <array>
#include <set>

/// Another server, as an administrator has defined it. It is never called; a test says what it offers.
struct RemoteServer {
    using Schedule = std::array<uint32_t, 3>;

    std::string name;
    uint16_t type = 0;
    uint16_t numeric = 0;
    std::string address;
    /// Low, medium, high.
    std::array<Schedule, 3> schedules = {};
    CDigest passkeyHash;

    std::map<Id, std::string> sections;
    std::map<Id, std::string> groups;
};

struct ReplicaTerms {
    bool readOnly = false;
    bool mayForward = false;
    bool withSubsections = false;
};

struct Publication {
    ReplicaTerms terms;
    uint8_t permit = 0;
    CDigest passkeyHash;
};

/// Of another server to a section here, or of a section here to another server's.
struct Subscription {
    Id localSection = kNoId;
    std::string serverName;
    std::string remoteName;
    ReplicaTerms terms;
    uint16_t state = 0;
};

/// What a client asked for when it made a section a replica.
struct ReplicaSource : Subscription {
    Id user = kNoId;
    int32_t days = 0;
    uint8_t priority = 0;
    CDigest passkeyHash;
};

struct GroupSource {
    Id server = kNoId;
    Id remoteGroup = kNoId;
};

/// What a server knows of other servers. Owned by the server.
struct Replication {
    /// Clients take 0 and 4 for refusals.
    Id NewId() { return ++lastId; }

    Id lastId = 100;
    std::map<Id, RemoteServer> servers;
    std::map<Id, Subscription> subscriptions;

    // By the section or the group here.
    std::map<Id, Publication> publications;
    std::map<Id, ReplicaSource> sources;
    std::map<Id, std::set<Id>> groupAudiences;
    std::map<Id, GroupSource> groupSources;

    /// Those that have been given out and not yet used, by session and job.
    std::map<std::pair<int, int16_t>, std::array<uint8_t, 8>> challenges;
};
