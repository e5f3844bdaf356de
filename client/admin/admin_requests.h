#pragma once

#include "client/admin/admin_records.h"
#include "client/vosk/protocol/directory_jobs.h"

#include <functional>
#include <optional>

// The requests of the administration dialogs. All but the last two show the wait cursor and wait for the answer, so the
// Vosk, and whatever was passed by reference, must be looked at again afterwards. A reading request gives nothing when
// no whole answer came.

enum class AdminResult {
    Done,
    Refused,   ///< The user has been told, as far as the operation has a message for it.
    Unanswered ///< The session dropped, the wait ran out, or the answer could not be read.
};

// Users and groups.

/// Without the group of everyone.
std::optional<GroupList> FetchGroups(CVosk& vosk);
std::optional<std::vector<ItemId>> FetchGroupsOfUser(CVosk& vosk, ItemId userId);

enum class UserFetch { Loaded, NotFound, Failed };
/// Reads the full record of the user with that record's id.
UserFetch FetchUser(CVosk& vosk, const UserRef& user);

/// The servers to which the group is published.
std::optional<std::vector<CServerInfo>> GetGroupServers(CVosk& vosk, ItemId groupId);
/// The ids and names of the groups which that server publishes.
std::optional<std::vector<CServerInfo>> ListServerGroups(CVosk& vosk, uint32_t serverId);
AdminResult PublishGroup(CVosk& vosk, uint32_t serverId, ItemId groupId);
AdminResult UnpublishGroup(CVosk& vosk, uint32_t serverId, ItemId groupId);
AdminResult ObtainGroup(CVosk& vosk, uint32_t serverId, uint32_t remoteGroupId, ItemId localGroupId);

// Replication servers.

/// Only the ids and the names.
std::optional<std::vector<CServerInfo>> ListServers(CVosk& vosk);
/// The listed server with its details loaded. The user is told if it has another name by now.
std::optional<CServerInfo> GetServer(CVosk& vosk, CServerInfo listed);
/// When it is done, the record has its id, its name in upper case, and counts as loaded. The record must outlast the
/// call.
AdminResult AddServer(CVosk& vosk, CServerInfo& server);
/// An empty passkey leaves the server's as it is.
AdminResult UpdateServer(CVosk& vosk, CServerInfo server);
AdminResult DeleteServer(CVosk& vosk, uint32_t serverId);

// Publishing and subscribing. A passkey must outlast the call; an empty one is not sent.

std::optional<std::vector<CRemoteSection>> ListRemoteSections(CVosk& vosk, uint32_t serverId);
std::optional<CPublishSettings> GetPublishSettings(CVosk& vosk, ItemId sectionId);
AdminResult SetPublishSettings(CVosk& vosk, ItemId sectionId, CPublishSettings settings, std::string_view passkey);
AdminResult Subscribe(CVosk& vosk, const SubscribeRequest& subscription, std::string_view passkey);
std::optional<CSubscriptionInfo> GetSubscription(CVosk& vosk, ItemId sectionId);
std::optional<std::vector<CSubscription>> ListSubscriptions(CVosk& vosk, ItemId sectionId);
AdminResult SetSubscription(CVosk& vosk, const CSubscription& subscription);

// Section security.

/// `receive` is called only if a whole answer comes, which may be long after the caller has gone.
void RequestSecurity(CVosk& vosk, ItemId sectionId, std::function<void(SectionSecurity)> receive);
void SendSecurity(CVosk& vosk, ItemId sectionId, const SectionSecurity& security);
