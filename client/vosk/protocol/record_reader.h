#pragma once

#include "client/vosk/model/folder.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/record_flags.h"

class CFlat;
class CUserCache;

/// A user's profile in the order of its records, the server's and the client's alike.
inline constexpr std::string UserProfile::*kProfileFields[] = {
    &UserProfile::department, &UserProfile::phone,    &UserProfile::company,
    &UserProfile::title,      &UserProfile::location, &UserProfile::email,
    &UserProfile::fax,        &UserProfile::comments, &UserProfile::serverName,
};

/// Reads the fields of one server record, from behind its type byte, into an item of that type.
class CRecordReader {
public:
    /// Without `users`, no author is known but the anonymous one.
    CRecordReader(CFlat& flat, RecordFlags flags, CUserCache* users) : m_flat(flat), m_flags(flags), m_users(users) {}

    void Read(CItem& item);

    ItemId GetParentId() const { return m_parentId; }
    /// Those whom the record names but who were not in the cache.
    const std::vector<ItemId>& GetUnknownUsers() const { return m_unknownUsers; }

private:
    bool HasSummary() const { return m_flags.Has(RECORD_SUMMARY); }
    bool HasDetail() const { return m_flags.Has(RECORD_DETAIL); }

    UserRef FindUser(ItemId id);
    void ReadServerFlags(CItem& item, bool apply);
    void ReadHeader(CItem& item);
    void ReadOutlineHeader(COutlineItem& item);

    void ReadSection(CSection& section);
    void ReadFolder(CFolder& folder);
    void ReadSubject(CSubject& subject);
    void ReadMessage(CMessage& message);
    void ReadAttachments(CMessage& message, size_t count);
    void ReadParticipants(CPrivateDiscussion& discussion);
    void ReadMark(CMark& mark);
    void ReadFyi(CFyi& fyi);
    void ReadReferredPlace(CMarkBase& mark);
    void ReadDocument(CFileDocument& document);
    void ReadFileSizeAndTime(CFileData& file);
    void ReadAttachment(CAttachment& attachment);
    void ReadRevision(CRevision& revision);
    void ReadUser(CUser& user);
    void ReadGroup(CGroup& group);

    CFlat& m_flat;
    RecordFlags m_flags;
    CUserCache* m_users;
    ItemId m_parentId = 0;
    std::vector<ItemId> m_unknownUsers;
};
