/*
 * Fills an item from a server record, field by field in the order in which the record has them.
 * Read picks the routine for the item's type. The flags word says which parts are there: an absent
 * part must not be read, and a field of no interest must still be read to get to the next. Users
 * are looked up in the cache on the way, and the ids not found there gather for the caller, as
 * does the parent's id. Attachments go through nested readers on the same flat.
 */
#include "client/vosk/protocol/record_reader.h"

#include "client/vosk/model/user_cache.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_services.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "net/flat.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

namespace {

constexpr int kAnonymousNameText = 15;
constexpr int kMarkedItemDeletedText = 96;

const CStringTable kStrings{
    {kAnonymousNameText, "Anonymous"},
    {kMarkedItemDeletedText, "(marked item was deleted)"},
};

} // namespace

void CRecordReader::Read(CItem& item)
{
    switch (item.GetType()) {
    case ItemType::Section:
        return ReadSection(static_cast<CSection&>(item));
    case ItemType::Folder:
        return ReadFolder(static_cast<CFolder&>(item));
    case ItemType::Subject:
        return ReadSubject(static_cast<CSubject&>(item));
    case ItemType::Message:
    case ItemType::Bulletin:
        return ReadMessage(static_cast<CMessage&>(item));
    case ItemType::Mark:
        return ReadMark(static_cast<CMark&>(item));
    case ItemType::Fyi:
        return ReadFyi(static_cast<CFyi&>(item));
    case ItemType::FileDocument:
        return ReadDocument(static_cast<CFileDocument&>(item));
    case ItemType::Attachment:
        return ReadAttachment(static_cast<CAttachment&>(item));
    case ItemType::Revision:
        return ReadRevision(static_cast<CRevision&>(item));
    case ItemType::User:
        return ReadUser(static_cast<CUser&>(item));
    case ItemType::Group:
        return ReadGroup(static_cast<CGroup&>(item));
    case ItemType::PostBox:
    case ItemType::None:
        return ReadHeader(item);
    }
}

UserRef CRecordReader::FindUser(ItemId id)
{
    // No user at all, which is not the same as an unknown one: nothing is added to the list.
    if (id == 0)
        return nullptr;
    if (id == kAnonymousUserId)
        return GetAnonymousUser();

    // Without a cache, each id that gets this far counts as unknown. An id named twice is listed
    // twice.
    UserRef user = m_users ? m_users->Lookup(id) : nullptr;
    if (!user)
        m_unknownUsers.push_back(id);
    return user;
}

void CRecordReader::ReadServerFlags(CItem& item, bool apply)
{
    const uint16_t childCount = m_flat.ReadU16();
    const auto flags = ServerFlags::FromBits(m_flat.ReadU8());
    if (apply)
        item.ApplyServerFlags(childCount, flags);
}

void CRecordReader::ReadHeader(CItem& item)
{
    item.SetId(m_flat.ReadU32());
    m_parentId = m_flat.ReadU32();
    item.SetPostedTime(m_flat.ReadTime());
    // The id is read whatever the item's type, but for an item without an author it is not looked
    // up and so cannot count as unknown.
    const ItemId authorId = m_flat.ReadU32();
    if (item.HasAuthor())
        item.SetAuthor(FindUser(authorId));
    if (HasDetail())
        item.SetLoaded();
}

void CRecordReader::ReadOutlineHeader(COutlineItem& item)
{
    ReadHeader(item);
    // The way through the track level and back keeps just the level's bits of the flags word, so
    // that bits such as ChildrenFollow do not get into the item's state.
    item.AddOutlineStateBits(TrackLevelToStateBits(TrackLevelFromStateBits(m_flags.GetBits())));
}

void CRecordReader::ReadSection(CSection& section)
{
    // Without a post box the record has no server flags, and a count from an earlier record must
    // not stay.
    if (m_flags.Has(RecordFlag::WithPostBox))
        ReadServerFlags(section, true);
    else
        section.SetChildCount(0);
    if (!m_flags.Has(RecordFlag::PostBoxHasSiblings))
        section.ClearHasNewInSubsections();
    ReadOutlineHeader(section);

    // Starts from the section's present limits because the two parts bring different ones: a
    // record with just the summary changes the posting size and leaves the purge days as they
    // were.
    SectionLimits limits = section.GetLimits();
    if (HasSummary()) {
        const uint16_t icon = m_flat.ReadU16();
        section.SetIconIndex(icon < GetProtocolServices().sectionIconCount ? icon : 0);
        section.SetName(m_flat.ReadString());
        section.SetPolicies(SectionPolicies::FromBits(m_flat.ReadU16()));
        limits.maxPostingKilobytes = m_flat.ReadCompact();
        section.SetRights(SectionRights::FromBits(m_flat.ReadU16()));
        // Braces evaluate from left to right, so the values keep the record's order.
        section.SetServerValues({m_flat.ReadU32(), m_flat.ReadU32(), m_flat.ReadU32()});
    }
    if (HasDetail()) {
        limits.bulletinPurgeDays = m_flat.ReadCompact();
        limits.inactivePurgeDays = m_flat.ReadCompact();
        limits.reserved = m_flat.ReadCompact();
    }
    section.SetLimits(limits);
}

void CRecordReader::ReadFolder(CFolder& folder)
{
    ReadServerFlags(folder, HasSummary());
    ReadOutlineHeader(folder);
    folder.SetKind(m_flat.ReadU8());
    folder.SetName(m_flat.ReadString());
    folder.SetDescription(m_flat.ReadString());
}

void CRecordReader::ReadSubject(CSubject& subject)
{
    ReadServerFlags(subject, HasSummary());
    ReadMessage(subject);
    if (subject.IsPrivate())
        ReadParticipants(static_cast<CPrivateDiscussion&>(subject));
}

void CRecordReader::ReadMessage(CMessage& message)
{
    ReadOutlineHeader(message);

    // A record with the detail alone has no count, so it relies on the one that the message
    // already has. If the summary announced 2 attachments, the later detail record reads up to 2.
    size_t attachmentCount = message.GetAttachmentCount();
    if (HasSummary()) {
        message.AddOutlineStateBits(m_flat.ReadU8());
        attachmentCount = m_flat.ReadU8();
        message.SetSubject(m_flat.ReadString());
        // With both parts the text comes whole. With one, the summary brings its start and the
        // detail, in the branch below, the rest.
        if (HasDetail())
            message.SetText(m_flat.ReadString());
        else
            message.SetTextStart(m_flat.ReadString());
    } else if (HasDetail()) {
        message.SetTextRest(m_flat.ReadString());
    }

    if (HasDetail())
        ReadAttachments(message, attachmentCount);
    else if (HasSummary())
        message.AnnounceAttachments(attachmentCount);
}

void CRecordReader::ReadAttachments(CMessage& message, size_t count)
{
    AttachmentList attachments;
    // Ends at the count, at the end of the data, at a failure or at a word that says no more
    // follow, so a count that is too high just gives a shorter list.
    while (attachments.size() < count && m_flat.GetReadRemaining() > 0 && !m_flat.HasFailed()) {
        if (RecordFlags::FromBits(m_flat.ReadU16()).Has(RecordFlag::NoMoreSiblings))
            break;
        const auto type = static_cast<ItemType>(m_flat.ReadU8());
        HoldsFromServer(type == ItemType::Attachment || m_flat.HasFailed(), "an attachment of another type");

        attachments.push_back(std::make_unique<CAttachment>());
        // The nested reader gets the message's flags, not the attachment's own word. They have the
        // detail bit here, so each attachment is marked as loaded.
        CRecordReader(m_flat, m_flags, m_users).Read(*attachments.back());
    }
    message.SetAttachments(std::move(attachments));
}

void CRecordReader::ReadParticipants(CPrivateDiscussion& discussion)
{
    const uint16_t count = m_flat.ReadU16();
    discussion.SetSingleParticipant(count == 1);
    if (HasDetail()) {
        // A statement of its own, since the order of two reads within the arguments of one call is
        // not fixed.
        std::vector<ItemId> ids = ReadItemIds(m_flat, count);
        discussion.SetParticipants(std::move(ids), m_flat.ReadString());
    }
}

void CRecordReader::ReadMark(CMark& mark)
{
    ReadHeader(mark);
    mark.SetReferredId(m_flat.ReadU32());
    const auto flags = MarkFlags::FromBits(m_flat.ReadU8());
    mark.SetServerValue(m_flat.ReadU8());
    const std::string text = m_flat.ReadString();
    ReadReferredPlace(mark);

    mark.SetMarkFlags(flags);
    mark.SetTrackLevel(TrackLevelFromStateBits(flags.GetBits()));
    // A mark whose item was deleted, or that came without a text, shows the placeholder instead.
    mark.SetReferenceText(flags.Has(MarkFlag::ItemDeleted) || text.empty() ? LoadString(kMarkedItemDeletedText) : text);
    if (flags.Has(MarkFlag::DiscussionHasNew))
        mark.SetHasNewItems();
    mark.SetLoaded();
}

void CRecordReader::ReadFyi(CFyi& fyi)
{
    ReadHeader(fyi);
    fyi.SetReferredId(m_flat.ReadU32());
    const uint16_t recipientCount = m_flat.ReadU16();
    fyi.SetComment(m_flat.ReadString());
    // The ids are not kept, but reading them is what brings the flat to the place behind them.
    if (HasDetail())
        ReadItemIds(m_flat, recipientCount);
    ReadReferredPlace(fyi);
    fyi.SetDiscussionId(m_flat.ReadU32());
    fyi.SetDiscussionTitle(m_flat.ReadString());
    fyi.SetMarkFlags(MarkFlags::FromBits(m_flat.ReadU8()));
    fyi.SetLoaded();
}

void CRecordReader::ReadReferredPlace(CMarkBase& mark)
{
    mark.SetLocationText(m_flat.ReadString());
    mark.SetContainerId(m_flat.ReadU32());
    mark.SetReferredType(static_cast<ItemType>(m_flat.ReadU8()));
}

void CRecordReader::ReadDocument(CFileDocument& document)
{
    ReadServerFlags(document, HasSummary() && !m_flags.Has(RecordFlag::KeepServerFlags));
    ReadHeader(document);
    if (HasSummary()) {
        document.SetCurrentRevisionId(m_flat.ReadU32());
        document.SetDocumentTime(m_flat.ReadTime());

        // A lock holds even if nobody can say whose it is.
        const ItemId ownerId = m_flat.ReadU32();
        const UserRef owner = FindUser(ownerId);
        // Id 0 leaves the document unlocked, while an id that is not in the cache gets a new user
        // made from that id alone.
        document.SetLockOwner(owner || ownerId == 0 ? owner : std::make_shared<CUser>(ownerId));

        document.SetVersion(m_flat.ReadU16());
        document.SetServerValue(m_flat.ReadU16());
        document.SetName(m_flat.ReadString());
    }
    if (HasDetail())
        document.SetDescription(m_flat.ReadString());
    // The summary goes on behind the description, so its two halves cannot be joined.
    if (HasSummary()) {
        ReadFileSizeAndTime(document);
        document.SetLastChangedBy(m_flat.ReadU32());
    }
}

void CRecordReader::ReadFileSizeAndTime(CFileData& file)
{
    file.SetFileSize(m_flat.ReadU32());
    file.SetFileTime(m_flat.ReadTime());
}

void CRecordReader::ReadAttachment(CAttachment& attachment)
{
    ReadOutlineHeader(attachment);
    ReadFileSizeAndTime(attachment);
    m_flat.ReadU16(); // Where a revision has its number.
    attachment.SetName(m_flat.ReadString());
}

void CRecordReader::ReadRevision(CRevision& revision)
{
    ReadOutlineHeader(revision);
    ReadFileSizeAndTime(revision);
    m_flat.ReadU16(); // The number comes twice, and the second one counts.
    revision.SetComment(m_flat.ReadString());
    revision.SetNumber(m_flat.ReadU16());
}

void CRecordReader::ReadUser(CUser& user)
{
    ReadHeader(user);
    user.SetAdministrator(m_flags.Has(RecordFlag::Administrator));
    user.SetOutsideUser(m_flags.Has(RecordFlag::OutsideUser));

    if (HasSummary()) {
        const std::string last = m_flat.ReadString();
        const std::string first = m_flat.ReadString();
        const std::string middle = m_flat.ReadString();
        user.SetName({user.GetId() == kAnonymousUserId ? LoadString(kAnonymousNameText) : last, first, middle});
    }
    if (HasDetail()) {
        UserProfile profile;
        for (const auto field : kProfileFields)
            profile.*field = m_flat.ReadString();
        user.SetProfile(std::move(profile));
        user.SetLastLoginTime(m_flat.ReadTime());
    }
}

void CRecordReader::ReadGroup(CGroup& group)
{
    ReadHeader(group);
    if (HasSummary()) {
        // Keeps the count as a list of that many zero ids until the detail brings the real ones. A
        // count of 3 gives three zeros, and the detail part, which has no count of its own, reads
        // 3 ids by the list's size.
        group.SetMembers(std::vector<ItemId>(m_flat.ReadU16()));
        group.SetName(m_flat.ReadString());
    }
    if (HasDetail()) {
        group.SetMembers(ReadItemIds(m_flat, group.GetMembers().size()));
        group.SetOrigin(m_flat.ReadString());
    }
}
