#pragma once

#include "client/vosk/model/item_types.h"
#include "net/flat.h"

#include <initializer_list>

// Replies as a server writes them, from the flags word on, with plain values in the fields that no argument gives.
// `flags` is the whole word, so it includes 0x01 for the summary and 0x02 for the detail part.

/// Ann Smith, who logs in.
inline constexpr ItemId kOwnUserId = 100;
inline constexpr uint32_t kRecordTime = 800'000'000;

struct RecordHead {
    uint16_t flags = 0x0001;
    ItemId id = 0;
    ItemId parentId = 0;
    /// Sections with flag 0x10, subjects, folders and documents.
    uint16_t childCount = 0;
    uint8_t serverFlags = 0;
    ItemId authorId = kOwnUserId;
};

CFlat SectionReply(const RecordHead& head, std::string_view name = "Section");
CFlat SubjectReply(const RecordHead& head, std::string_view text = "Text");
CFlat PrivateDiscussionReply(const RecordHead& head, std::initializer_list<ItemId> participants);
CFlat MessageReply(const RecordHead& head, std::string_view text = "Text");
CFlat BulletinReply(const RecordHead& head);
CFlat FolderReply(const RecordHead& head);
CFlat DocumentReply(const RecordHead& head, ItemId lockOwnerId = 0, uint16_t version = 1);
CFlat UserReply(uint16_t flags, ItemId id, std::string_view lastName, std::string_view firstName);
CFlat PendingIdsReply(const std::vector<ItemId>& ids);
CFlat EndWordReply(uint16_t flags = 0x0100);

/// What answers an add request.
CFlat AddedReply(ItemId id);
CFlat StatusReply(uint8_t status);
