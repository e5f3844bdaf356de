/*
 * Builds the records that a test server sends, field by field in the order the client reads them.
 * Begin() writes the common head, and the function for each type adds its own fields, some of
 * which depend on bits of `flags`. A flag and the fields it announces must agree, because a reader
 * finds the next field by its position alone.
 */
#include "tests/client/vosk/server_records.h"

namespace {

bool HasSummary(const RecordHead& head)
{
    return (head.flags & 0x01) != 0;
}

bool HasDetail(const RecordHead& head)
{
    return (head.flags & 0x02) != 0;
}

// SubjectReply({0x3041, 20, 4, 2}) starts with the bytes 41 30 13, then 02 00 for the children and
// 00 for the server flags, then the ids 20 and 4. Types without server flags leave out the child
// count as well.
CFlat Begin(const RecordHead& head, uint8_t type, bool withServerFlags)
{
    CFlat reply;
    reply.WriteU16(head.flags).WriteU8(type);
    if (withServerFlags)
        reply.WriteU16(head.childCount).WriteU8(head.serverFlags);
    return reply.WriteU32(head.id).WriteU32(head.parentId).WriteU32(kRecordTime).WriteU32(head.authorId);
}

CFlat Posting(const RecordHead& head, uint8_t type, std::string_view text)
{
    // Of the types that come through here only the subject, 19, has a child count. For messages
    // and bulletins the one in `head` is ignored.
    CFlat reply = Begin(head, type, type == 19);
    if (HasSummary(head))
        reply.WriteU8(0).WriteU8(0).WriteString("Subject");
    return reply.WriteString(text);
}

} // namespace

CFlat SectionReply(const RecordHead& head, std::string_view name)
{
    // Flag 0x10 adds fields in two places, the child count and server flags in the head and the
    // count once more at the end. The root section's 0x1411 has this bit and the summary bit, but
    // not the one for the detail.
    const bool withPostBox = (head.flags & 0x10) != 0;
    CFlat reply = Begin(head, 4, withPostBox);
    if (HasSummary(head)) {
        reply.WriteU16(0).WriteString(name).WriteU16(0x000F).WriteCompact(-1).WriteU16(0x01D6);
        reply.WriteU32(0).WriteU32(0).WriteU32(0);
    }
    if (HasDetail(head))
        reply.WriteCompact(-1).WriteCompact(-1).WriteCompact(-1);
    if (withPostBox)
        reply.WriteU16(head.childCount);
    return reply;
}

CFlat SubjectReply(const RecordHead& head, std::string_view text)
{
    return Posting(head, 19, text);
}

CFlat PrivateDiscussionReply(const RecordHead& head, std::initializer_list<ItemId> participants)
{
    CFlat reply = SubjectReply(head).WriteU16(static_cast<uint16_t>(participants.size()));
    // The number of participants is written in any case, but their ids and names need flag 0x02.
    // With flags 0x0001 and one participant the record ends after the count of 1.
    if (HasDetail(head)) {
        for (const ItemId id : participants)
            reply.WriteU32(id);
        reply.WriteString("Names\n");
    }
    return reply;
}

CFlat MessageReply(const RecordHead& head, std::string_view text)
{
    return Posting(head, 11, text);
}

CFlat BulletinReply(const RecordHead& head)
{
    return Posting(head, 5, "Text");
}

CFlat FolderReply(const RecordHead& head)
{
    // Writes its fields whatever `flags` says, unlike the documents below.
    return Begin(head, 8, true).WriteU8(4).WriteString("Folder").WriteString("Description");
}

CFlat DocumentReply(const RecordHead& head, ItemId lockOwnerId, uint16_t version)
{
    CFlat reply = Begin(head, 9, true);
    if (HasSummary(head)) {
        // The first number changes with the version, so two revisions of a document differ in it:
        // document 16 has 17 in version 1 and 18 in version 2.
        reply.WriteU32(head.id + version).WriteU32(kRecordTime).WriteU32(lockOwnerId);
        reply.WriteU16(version).WriteU16(10).WriteString("plan.doc");
    }
    if (HasDetail(head))
        reply.WriteString("Description");
    // The summary of a document comes in two parts with the detail between them, so this block
    // cannot be joined with the one above.
    if (HasSummary(head))
        reply.WriteU32(1000).WriteU32(kRecordTime).WriteU32(head.authorId);
    return reply;
}

CFlat UserReply(uint16_t flags, ItemId id, std::string_view lastName, std::string_view firstName)
{
    // Sets the author to 0, as the default would name the logged-in user as author of each user
    // record.
    const RecordHead head{.flags = flags, .id = id, .authorId = 0};
    CFlat reply = Begin(head, 12, false);
    if (HasSummary(head))
        reply.WriteString(lastName).WriteString(firstName).WriteString("");
    if (HasDetail(head)) {
        for (int i = 0; i < 9; ++i)
            reply.WriteString("Detail");
        reply.WriteU32(kRecordTime);
    }
    return reply;
}

CFlat PendingIdsReply(const std::vector<ItemId>& ids)
{
    CFlat reply;
    // The top bit marks the word as a count of ids, which leaves 15 bits for the count: one id
    // gives 0x8001. A list must stay below 0x8000 entries.
    reply.WriteU16(static_cast<uint16_t>(0x8000 | ids.size()));
    for (const ItemId id : ids)
        reply.WriteU32(id);
    return reply;
}

CFlat EndWordReply(uint16_t flags)
{
    return CFlat().WriteU16(flags);
}

CFlat AddedReply(ItemId id)
{
    return CFlat().WriteU32(id).WriteU32(kRecordTime);
}

CFlat StatusReply(uint8_t status)
{
    return CFlat().WriteU8(status);
}
