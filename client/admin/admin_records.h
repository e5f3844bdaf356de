#pragma once

#include "client/vosk/model/section.h"

#include <array>
#include <string>

/// The byte that follows the job id in RequestType::Administer.
enum class AdminOp : uint8_t {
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

/// How a replication server is reached. There is no address page for `Other`.
enum class ServerType : uint16_t { Spx = 0, NetBios = 1, Tcp = 2, DialUp = 3, AppleTalk = 4, Other = 5 };

enum class ReplicationPriority : uint8_t { High = 0, Medium = 1, Low = 2 };

/// One bit for each quarter of an hour, as the words of a bit array.
using ReplicationSchedule = std::array<uint32_t, 3>;

/// A replication server; with only its id and name, also an entry in the list of such a server's groups.
struct CServerInfo {
    /// Wipes the passkey.
    ~CServerInfo();

    ReplicationSchedule& GetSchedule(ReplicationPriority priority)
    {
        return schedules[schedules.size() - 1 - static_cast<size_t>(priority)];
    }

    /// 0 until the definition has been saved.
    uint32_t id = 0;
    std::string name;
    /// As typed. It never comes from the server, and leaves only inside a proof.
    std::string passkey;
    ServerType type = ServerType::Spx;
    bool numericAddress = false;
    std::string address;
    /// Low, medium, high.
    std::array<ReplicationSchedule, 3> schedules = {};
    /// Kept as received, and sent empty.
    std::array<std::string, 3> extraStrings;
    bool modified = false;
    bool detailsLoaded = false;
};

/// A section that a replication server offers.
struct CRemoteSection {
    uint32_t id = 0;
    std::string name;
};

enum class SubscriptionState : uint16_t { Pending = 0, Accepted = 1, Rejected = 2, Cancelled = 3 };

/// What a subscriber may do with its replica.
struct ReplicaRights {
    bool readOnly = false;
    bool mayForward = false;
    bool includeSubsections = false;

    bool operator==(const ReplicaRights&) const = default;
};

/// Where a replica comes from. Both names are empty for a section that was created locally.
struct CSubscriptionInfo {
    std::string serverName;
    std::string sectionName;
    ReplicaRights rights;
    SubscriptionState state = SubscriptionState::Pending;
};

/// A subscription that another server holds to one of this server's sections.
struct CSubscription : CSubscriptionInfo {
    uint32_t id = 0;
    /// Whether the user has accepted, rejected or cancelled it since it was listed.
    bool changed = false;
};

enum class PermitMode : uint8_t { Never = 0, WithApproval = 1, Always = 2 };

struct CPublishSettings {
    ReplicaRights rights;
    PermitMode permit = PermitMode::Never;
};

/// Makes a new local section the replica of another server's.
struct SubscribeRequest {
    ItemId sectionId = 0;
    std::string sectionName;
    uint32_t serverId = 0;
    uint32_t remoteSectionId = 0;
    bool includeSubsections = false;
    int16_t days = 0;
    ReplicationPriority priority = ReplicationPriority::Low;
};

inline constexpr SectionRights kAllSectionRights = {
    SectionRight::See,    SectionRight::Read,           SectionRight::Post,
    SectionRight::Delete, SectionRight::BypassPolicies, SectionRight::Manage};

/// The rights of one user or group in a section.
struct SecurityEntry {
    std::shared_ptr<CItem> holder;
    SectionRights rights;
};

/// Who may do what in a section. As it is made, it has the default rights of a new section.
struct SectionSecurity {
    /// For those without an entry. The bits beyond the six rights are the server's.
    SectionRights defaultRights = SectionRights::FromBits(0xF1D6);
    /// Otherwise the default rights hold only as far as the parent section grants them.
    bool toEveryone = false;
    /// The group of everyone is never among them.
    std::vector<SecurityEntry> entries;
};
