/*
 * Writes items in the form that the client sends. Flatten puts a type byte in front and then the
 * fields for that type; FlattenUnder does the same for messages, which also need the item replied
 * to and the recipients. Many fields stand in a block between BeginLength and EndLength, so a
 * field added to such a block must go between the two calls. The layouts are not those that
 * CRecordReader reads: they have no flags word or common header, though some runs of fields share
 * its order.
 */
#include "client/vosk/protocol/item_records.h"

#include "client/vosk/protocol/record_reader.h"
#include "net/flat.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

void WriteType(CFlat& flat, ItemType type)
{
    flat.WriteU8(static_cast<uint8_t>(type));
}

uint16_t CountOf(const std::vector<ItemId>& ids)
{
    return static_cast<uint16_t>(ids.size());
}

void WriteIds(CFlat& flat, const std::vector<ItemId>& ids)
{
    for (const ItemId id : ids)
        flat.WriteU32(id);
}

// The block that documents, attachments and revisions share. Where one has no number or text to
// give, 0 and an empty string hold the places.
void WriteFileBlock(CFlat& flat, const CFileData& file, uint16_t number, std::string_view text)
{
    flat.BeginLength().WriteU32(file.GetFileSize()).WriteTime(file.GetFileTime());
    flat.WriteU16(number).WriteString(text).EndLength();
}

void WriteSection(CFlat& flat, const CSection& section)
{
    const SectionLimits& limits = section.GetLimits();
    flat.WriteU16(section.GetIconIndex()).WriteString(section.GetName()).WriteU16(section.GetPolicies().GetBits());
    // All four limits go together here, in an order unlike that of server records, where the
    // posting size belongs to the summary and the others to the detail.
    flat.WriteCompact(limits.bulletinPurgeDays).WriteCompact(limits.inactivePurgeDays);
    flat.WriteCompact(limits.maxPostingKilobytes).WriteCompact(limits.reserved);
    for (const uint32_t value : section.GetServerValues())
        flat.WriteU32(value);
}

void WriteFolder(CFlat& flat, const CFolder& folder)
{
    flat.BeginLength().WriteU8(folder.GetKind()).WriteString(folder.GetName()).WriteString(folder.GetDescription());
    flat.EndLength();
}

void WriteMark(CFlat& flat, const CMark& mark)
{
    flat.WriteU32(mark.GetReferredId()).WriteU8(mark.GetMarkFlags().GetBits()).WriteU8(mark.GetServerValue());
}

void WriteFyi(CFlat& flat, const CFyi& fyi)
{
    flat.BeginLength().WriteU32(fyi.GetReferredId()).WriteU16(CountOf(fyi.GetRecipients()));
    flat.WriteString(fyi.GetComment());
    WriteIds(flat, fyi.GetRecipients());
    flat.EndLength();
}

void WriteDocument(CFlat& flat, const CFileDocument& document)
{
    flat.BeginLength().WriteU16(document.GetServerValue()).WriteString(document.GetName());
    flat.WriteString(document.GetDescription()).EndLength();

    // The document's file goes as a revision behind it, with a type byte and a length block of its
    // own.
    WriteType(flat, ItemType::Revision);
    WriteFileBlock(flat, document, 0, {});
}

void WriteAttachment(CFlat& flat, const CAttachment& attachment)
{
    WriteFileBlock(flat, attachment, 0, attachment.GetName());
}

void WriteRevision(CFlat& flat, const CRevision& revision)
{
    WriteFileBlock(flat, revision, revision.GetNumber(), revision.GetComment());
}

void WriteUser(CFlat& flat, const CUser& user)
{
    // Both flags lie in the low byte, so the cast loses nothing: an administrator who is an
    // outside user gives 0x08 | 0x40 = 0x48.
    RecordFlags flags;
    flags.Set(RecordFlag::Administrator, user.IsAdministrator());
    flags.Set(RecordFlag::OutsideUser, user.IsOutsideUser());
    flat.WriteU8(static_cast<uint8_t>(flags.GetBits()));

    const CPName& name = user.GetName();
    flat.BeginLength().WriteString(name.GetLast()).WriteString(name.GetFirst()).WriteString(name.GetMiddle());
    for (const auto field : kProfileFields)
        flat.WriteString(user.GetProfile().*field);
    flat.EndLength();
}

void WriteGroup(CFlat& flat, const CGroup& group)
{
    flat.BeginLength().WriteU16(CountOf(group.GetMembers())).WriteString(group.GetName());
    WriteIds(flat, group.GetMembers());
    flat.WriteString(group.GetOrigin()).EndLength();
}

void WriteParticipants(CFlat& flat, CPrivateDiscussion& discussion, const RecipientList& participants, ItemId ownUserId)
{
    VT_ASSERT(!participants.empty());
    std::vector<ItemId> ids;
    std::string names;
    for (const auto& participant : participants) {
        // A recipient that is not a user goes in by its title. Each name ends with a line break,
        // the last one too.
        const auto* user = dynamic_cast<const CUser*>(participant.get());
        ids.push_back(participant->GetId());
        names += (user ? user->GetName().Format(NameStyle::InitialAndLast) : participant->GetTitle()) + '\n';
    }
    // The discussion keeps the whole list, the user's own id included, while the flat gets it
    // without. With ids 7 and 9 and own id 7, the discussion holds both and is not single, and the
    // flat gets the count 1 and id 9.
    discussion.SetSingleParticipant(ids.size() == 1);
    discussion.SetParticipants(ids, std::move(names));

    std::erase(ids, ownUserId);
    WriteIds(flat.WriteU16(CountOf(ids)), ids);
}

} // namespace

void Flatten(const CItem& item, CFlat& flat)
{
    // A message cannot be written from the item alone; FlattenUnder does it.
    if (!VT_ASSERT(!item.IsMessage()))
        return;

    WriteType(flat, item.GetType());
    switch (item.GetType()) {
    case ItemType::Section:
        return WriteSection(flat, static_cast<const CSection&>(item));
    case ItemType::Folder:
        return WriteFolder(flat, static_cast<const CFolder&>(item));
    case ItemType::Mark:
        return WriteMark(flat, static_cast<const CMark&>(item));
    case ItemType::Fyi:
        return WriteFyi(flat, static_cast<const CFyi&>(item));
    case ItemType::FileDocument:
        return WriteDocument(flat, static_cast<const CFileDocument&>(item));
    case ItemType::Attachment:
        return WriteAttachment(flat, static_cast<const CAttachment&>(item));
    case ItemType::Revision:
        return WriteRevision(flat, static_cast<const CRevision&>(item));
    case ItemType::User:
        return WriteUser(flat, static_cast<const CUser&>(item));
    case ItemType::Group:
        return WriteGroup(flat, static_cast<const CGroup&>(item));
    // Of any other type, just the type byte is written.
    default:
        return;
    }
}

MessageForm FlattenUnder(CMessage& message, CFlat& flat, const CItem* replyTo, const RecipientList& recipients,
                         ItemId ownUserId)
{
    // A server may have placed a reply where no discussion lies above it, and a reply to that has none to name.
    const bool isReply = message.GetType() == ItemType::Message;
    // Refused before the first write, so the flat is still as the caller gave it.
    if (isReply && (!replyTo || replyTo->GetId() == 0))
        return MessageForm::Refused;

    const AttachmentList& attachments = message.GetAttachments();
    WriteType(flat, message.GetType());
    flat.BeginLength().WriteU8(0).WriteU8(static_cast<uint8_t>(attachments.size()));
    flat.WriteString(message.GetSubject()).WriteString(message.GetText()).EndLength();
    if (isReply)
        flat.WriteU32(replyTo->GetId());

    // As many as the count written above says, each with its own type byte.
    for (const auto& attachment : attachments)
        Flatten(*attachment, flat);

    if (!message.IsPrivate())
        return MessageForm::Written;
    WriteParticipants(flat, static_cast<CPrivateDiscussion&>(message), recipients, ownUserId);
    return MessageForm::WithParticipants;
}
