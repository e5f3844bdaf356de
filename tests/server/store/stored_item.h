#pragma once

#include "platform/core/flags.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

/// A day in the upper 13 bits and a running number in the lower 19.
using Id = uint32_t;

constexpr Id kNoId = 0;
constexpr Id kAnonymousId = 1;
constexpr Id kEveryoneId = 2;
constexpr int kSequenceBits = 19;

constexpr Id PostBoxOf(Id section)
{
    return section + 1;
}

/// Siblings are ordered by their kind, then by id.
enum class Kind : uint8_t {
    Attachment = 1,
    PostBox = 2,
    Section = 4,
    Bulletin = 5,
    Mark = 6,
    Fyi = 7,
    Folder = 8,
    Document = 9,
    Reply = 11,
    User = 12,
    Group = 13,
    Subject = 19,
    Revision = 20,
};

enum class Right : uint16_t {
    Read = 0x0002,
    Post = 0x0004,
    Delete = 0x0010,
    BypassPolicies = 0x0040,
    Manage = 0x0080,
    See = 0x0100,
};
using Rights = Flags<Right>;

constexpr Rights kMemberRights = {Right::See, Right::Read, Right::Post};
constexpr Rights kAllRights = kMemberRights | Rights{Right::Delete, Right::BypassPolicies, Right::Manage};

enum class Policy : uint16_t { Anonymous = 0x01, Bulletins = 0x02, Subsections = 0x04, Indexed = 0x08 };
using Policies = Flags<Policy>;

/// A track level sits in these bits of a record's flags, a mark's flags and the options of a posting.
constexpr uint8_t kTrackLevelBits = 0x0C;
constexpr int kTrackLevelShift = 2;

struct SectionData {
    static constexpr int16_t kNoLimit = -1;

    uint16_t icon = 0;
    Policies policies = {Policy::Anonymous, Policy::Bulletins, Policy::Subsections, Policy::Indexed};
    int16_t bulletinPurgeAge = kNoLimit;
    int16_t inactivePurgeAge = kNoLimit;
    int16_t sizeLimit = kNoLimit;
    int16_t spareLimit = kNoLimit;
    /// Clients send these back as they got them.
    uint32_t keptValues[3] = {};

    /// By user or group. A user's own entry holds over those of the groups.
    std::map<Id, Rights> grants;
    /// What anybody without an entry keeps of the rights in the parent section.
    Rights inherited = kAllRights;
    /// Set for a Personal section, which is in no list.
    Id owner = kNoId;
};

/// Of a subject, a bulletin or a reply.
struct MessageData {
    std::vector<Id> attachments;
    /// Those of a private discussion, its author included. It lies in the Personal section of each.
    std::vector<Id> participants;
};

struct FolderData {
    uint8_t folderKind = 4;
};

/// A document's file is that of its last revision.
struct DocumentData {
    uint16_t revisionsKept = 10;
    Id lockOwner = kNoId;
};

/// Of an attachment or a revision.
struct FileData {
    uint32_t size = 0;
    int64_t time = 0;
    uint16_t revision = 0;
    /// Empty until it has been uploaded.
    std::string contents;
};

struct MarkData {
    Id target = kNoId;
    uint8_t flags = 0;
    uint8_t value = 0;
};

/// It is a child of each recipient who has not dropped it.
struct FyiData {
    Id target = kNoId;
    std::vector<Id> recipients;
};

struct UserData {
    std::string lastName, firstName, middleName;
    std::string department, phone, company, jobTitle, location, email, fax, comments, homeServer;
    int64_t lastLogin = 0;
    bool isAdministrator = false;
    bool isOutsider = false;
};

struct GroupData {
    std::vector<Id> members;
};

/// Anything that a Vosk holds. Owned by the store, or by an account if it is a mark.
struct StoredItem {
    /// With the data of that kind.
    static StoredItem Make(Kind kind, std::string title = {}, std::string text = {});

    template <class Data>
    Data& As()
    {
        return std::get<Data>(data);
    }

    template <class Data>
    const Data& As() const
    {
        return std::get<Data>(data);
    }

    bool IsMessage() const { return std::holds_alternative<MessageData>(data); }
    bool IsPrivate() const { return IsMessage() && !As<MessageData>().participants.empty(); }
    /// Whether it can be marked, and counts what lies below it.
    bool IsDiscussion() const { return kind == Kind::Subject || kind == Kind::Folder || kind == Kind::Document; }

    Kind kind = Kind::PostBox;
    Id id = kNoId;
    Id parent = kNoId;
    Id author = kAnonymousId;
    int64_t posted = 0;
    /// A name or a subject line; a user's is the first name and the last.
    std::string title;
    /// A message's text, a description, a comment, or where a group comes from.
    std::string text;
    std::vector<Id> children;
    std::variant<std::monostate, SectionData, MessageData, FolderData, DocumentData, FileData, MarkData, FyiData,
                 UserData, GroupData>
        data;
};

/// An item that is yet to be added, with the attachments of a message or the first revision of a document.
struct Draft {
    StoredItem item;
    std::vector<StoredItem> files;
};

/// An attachment or a revision that has its contents.
StoredItem MakeFile(Kind kind, std::string title, std::string contents, int64_t time);
