/*
 * Pins down the byte layout of item records in both directions: hex strings are unfolded into
 * items, and items are flattened and compared as hex. The two layouts differ, as the outgoing
 * records here have no header with id, parent, time and author. The flags passed beside an
 * incoming record tell what it holds: 0x0001 stands for the summary, 0x0002 for the detail, and
 * 0x0003 for both. The last tests cover records that are cut, lack an id, name unknown users or
 * have an unknown type.
 */
#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/folder.h"
#include "client/vosk/model/marks.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_services.h"

namespace {

/// Item 0x20 under 4, posted at kRecordTime by the user who is logged in.
const std::string kHeader = " 20000000 04000000 0008AF2F 64000000 ";
// The 0700 is a child count of 7, low byte first like the ids. Records of sections, folders,
// subjects and documents have this prefix between the type and the header.
const std::string kPrefix = " 0700 01 ";

const std::string kSection =
    "04" + kPrefix + kHeader + "0500 0153 0900 FF2C01 D601 01000000 02000000 03000000 1E 5A FFFFFF";
const std::string kFolder = "08" + kPrefix + kHeader + "04 014E 0144";
const std::string kAttachment = "01 21000000 20000000 0008AF2F 00000000 00010000 0108AF2F 0000 0141";
const std::string kMessageBody = kHeader + "08 03 0153 0154 0300" + kAttachment + "0300" + kAttachment + "0001";
const std::string kPrivate =
    "13" + kPrefix + "20000000 0B000000 0008AF2F 64000000 00 00 0153 0154 0100 64000000 02410A";
const std::string kMark = "06" + kHeader + "30000000 2C 07 0154 014C 03000000 13";
const std::string kFyi = "07" + kHeader + "30000000 0200 0143 64000000 65000000 014C 03000000 0B 2F000000 0144 60";
const std::string kDocument =
    "09" + kPrefix + kHeader + "25000000 0208AF2F 64000000 0300 0A00 014E 0144 00010000 0108AF2F 65000000";
const std::string kRevision = "14" + kHeader + "00010000 0108AF2F 0300 0143 0400";
const std::string kUser = "0C" + kHeader + "014C 0146 014D 0131 0132 0133 0134 0135 0136 0137 0138 0139 0108AF2F";
const std::string kGroup = "0D" + kHeader + "0200 014E 64000000 65000000 014F";

class ItemRecords : public CVoskFixture {
protected:
    // Checks that the record is consumed to its last byte, that an item came out, and that its
    // class is exactly Item, since typeid does not accept a derived class. A missing or wrong item
    // throws, so a test may use the result without a null check. UnfoldItem also sets parentId,
    // which thus holds the parent from the record read last.
    template <class Item>
    std::unique_ptr<Item> Read(const std::string& hex, uint16_t flags = 0x0003)
    {
        CFlat flat = FlatOf(hex);
        std::unique_ptr<CItem> item = UnfoldItem(flat, parentId, RecordFlags::FromBits(flags), *connection);
        EXPECT_EQ(flat.GetReadRemaining(), 0u);
        if (!item || typeid(*item) != typeid(Item))
            throw std::runtime_error("no item of that class");
        return std::unique_ptr<Item>(static_cast<Item*>(item.release()));
    }

    bool ReadInto(CItem& item, const std::string& hex, uint16_t flags)
    {
        CFlat flat = FlatOf(hex);
        return ReadRecordInto(item, flat, RecordFlags::FromBits(flags), *connection);
    }

    static void ExpectWritten(const CItem& item, const std::string& hex)
    {
        CFlat flat;
        Flatten(item, flat);
        EXPECT_EQ(Hex(flat), Hex(FlatOf(hex)));
    }

    ItemId parentId = 0;
};

} // namespace

TEST_F(ItemRecords, PostBox)
{
    const auto postBox = Read<CPostBox>("02" + kHeader);
    EXPECT_EQ(postBox->GetId(), 0x20u);
    EXPECT_EQ(parentId, 4u);
    EXPECT_EQ(postBox->GetPostedTime(), kRecordTime);
    EXPECT_EQ(postBox->GetAuthor(), connection->GetOwnUser());
    EXPECT_TRUE(postBox->IsComplete() && postBox->IsNew());
    ExpectWritten(*postBox, "02");

    // Id 0x20 is marked before the second record is read, which then comes out as not new. Its
    // flags lack the detail bit, so it is not complete, and its author, 1, is the anonymous user.
    connection->GetReadList().MarkRead(0x20);
    const auto read = Read<CPostBox>("02 20000000 04000000 0008AF2F 01000000", 0x0001);
    EXPECT_FALSE(read->IsComplete() || read->IsNew());
    EXPECT_EQ(read->GetAuthor(), GetAnonymousUser());
}

TEST_F(ItemRecords, Section)
{
    GetProtocolServices().sectionIconCount = 6;
    const auto section = Read<CSection>(kSection, 0x001B);
    EXPECT_EQ(section->GetChildCount(), 7);
    EXPECT_TRUE(section->HasNewItems());
    EXPECT_EQ(section->GetTrackLevel(), TrackLevel::Normal);
    EXPECT_EQ(section->GetRights().GetBits(), 0x01D6);
    // A limit takes one byte if it is small, or else FF and two bytes: 30 is 1E, 300 is FF 2C01
    // and -1 is FF FFFF. The server sends the 300 apart from the other three; the client writes
    // all four together and leaves out the rights.
    EXPECT_EQ(section->GetLimits(), (SectionLimits{30, 90, 300, -1}));
    ExpectWritten(*section, "04 0500 0153 0900 1E 5A FF2C01 FFFFFF 01000000 02000000 03000000");

    // Index 5 is the last that six icons allow; with five it is out of range and falls back to 0.
    GetProtocolServices().sectionIconCount = 5;
    EXPECT_EQ(Read<CSection>(kSection, 0x0013)->GetIconIndex(), 0);

    const std::string withNewBelow = "04 0000 02" + kHeader + "1E 5A 00";
    EXPECT_TRUE(Read<CSection>(withNewBelow, 0x0812)->HasNewInSubsections());
    EXPECT_FALSE(Read<CSection>(withNewBelow, 0x0012)->HasNewInSubsections());
}

TEST_F(ItemRecords, Folder)
{
    const auto folder = Read<CFolder>(kFolder);
    EXPECT_EQ(folder->GetChildCount(), 7);
    EXPECT_EQ(folder->GetName(), "N");
    ExpectWritten(*folder, "08 0500 04 014E 0144");
    // The record is still consumed to its end, but without the summary bit its count of 7 is not
    // taken over.
    EXPECT_EQ(Read<CFolder>(kFolder, 0x0002)->GetChildCount(), 0);
}

TEST_F(ItemRecords, MessagesAndTheirAttachments)
{
    const auto reply = Read<CMessage>("0B" + kMessageBody);
    EXPECT_EQ(reply->GetSubject(), "S");
    EXPECT_EQ(reply->GetTrackLevel(), TrackLevel::Normal);
    ASSERT_EQ(reply->GetAttachmentCount(), 2u);
    EXPECT_EQ(reply->GetAttachment(1)->GetId(), 0x21u);
    // The attachment's type byte 01 is replaced by 0D, a group's. Within a message the position
    // decides, and an attachment is read all the same.
    const auto mistyped = Read<CMessage>("0B" + kHeader + "08 01 0153 0154 0300 0D" + kAttachment.substr(2));
    ASSERT_EQ(mistyped->GetAttachmentCount(), 1u);
    EXPECT_EQ(mistyped->GetAttachment(0)->GetName(), "A");
    ExpectWritten(*Read<CAttachment>(kAttachment), "01 0C00 00010000 0108AF2F 0000 0141");

    const auto bulletin = Read<CBulletin>("05" + kHeader + "00 00 0153 0154");
    const auto subject = Read<CSubject>("13" + kPrefix + kHeader + "00 00 0153 0154");
    EXPECT_EQ(subject->GetChildCount(), 7);

    CFlat flat;
    // Only the reply names the discussion: 20000000, the subject's id, follows its text. The other
    // two are written without it.
    for (CMessage* message : std::initializer_list<CMessage*>{bulletin.get(), subject.get(), reply.get()})
        EXPECT_EQ(FlattenUnder(*message, flat, subject.get(), {}, kOwnUserId), MessageForm::Written);
    EXPECT_EQ(Hex(flat), Hex(FlatOf("05 0600 00 00 0153 0154  13 0600 00 00 0153 0154  0B 0600 00 02 0153 0154 20000000"
                                    "01 0C00 00010000 0108AF2F 0000 0141  01 0C00 00010000 0108AF2F 0000 0141")));

    // A reply has to name its discussion; a subject and a bulletin open one.
    const auto unsaved = std::make_unique<CSubject>();
    // Neither case yields an id to write, the new subject having none yet. A refusal must leave
    // the flat empty, with no half-written record in it.
    for (const CItem* discussion : {static_cast<const CItem*>(nullptr), static_cast<const CItem*>(unsaved.get())}) {
        CFlat refused;
        EXPECT_EQ(FlattenUnder(*reply, refused, discussion, {}, kOwnUserId), MessageForm::Refused);
        EXPECT_EQ(refused.GetLength(), 0u);
    }
    CFlat opening;
    EXPECT_EQ(FlattenUnder(*subject, opening, nullptr, {}, kOwnUserId), MessageForm::Written);
    EXPECT_EQ(Hex(opening), Hex(FlatOf("13 0600 00 00 0153 0154")));
}

TEST_F(ItemRecords, ADetailRecordCompletesItsSummary)
{
    const auto message = Read<CMessage>("0B" + kHeader + "00 01 0153 0154", 0x0001);
    EXPECT_TRUE(message->HasAttachments());
    EXPECT_EQ(message->GetAttachment(0), nullptr);

    const std::string detail = "0B" + kHeader + "026578 0200" + kAttachment;
    // The two hex digits cut off are the attachment's name, so the text "ex" comes before the
    // break. It must not be kept: detail text is appended to the summary's "T", and the full
    // record that follows would then give "Texex" and not "Tex".
    EXPECT_FALSE(ReadInto(*message, detail.substr(0, detail.size() - 2), 0x0002));
    EXPECT_EQ(message->GetText(), "T");
    EXPECT_FALSE(message->IsComplete());

    EXPECT_TRUE(ReadInto(*message, detail, 0x0002));
    EXPECT_EQ(message->GetText(), "Tex");
    EXPECT_EQ(message->GetAttachment(0)->GetName(), "A");

    // Records of another type or another item are the server's fault: left unused, and not asserted.
    EXPECT_FALSE(ReadInto(*message, kFolder, 0x0003));
    EXPECT_FALSE(ReadInto(*message, "0B 99000000 04000000 0008AF2F 64000000 00 00 0153 0158", 0x0003));
    EXPECT_EQ(message->GetText(), "Tex");
}

TEST_F(ItemRecords, ASubjectInThePersonalSectionIsPrivate)
{
    // The type byte is 13, as for a subject; parent 0x0B in place of 4 makes it private.
    const auto discussion = Read<CPrivateDiscussion>(kPrivate);
    EXPECT_TRUE(discussion->HasSingleParticipant());
    EXPECT_EQ(discussion->GetParticipants(), std::vector<ItemId>{kOwnUserId});
    EXPECT_EQ(discussion->GetParticipantNames(), "A\n");

    CFlat flat;
    // The user's own id is left out of the participants sent, so a count of 1 and the id 9 are
    // written. The names kept in the discussion include both, which means that FlattenUnder
    // changes the message it writes.
    EXPECT_EQ(FlattenUnder(*discussion, flat, nullptr, {connection->GetOwnUser(), std::make_shared<CGroup>(9, "Team")},
                           kOwnUserId),
              MessageForm::WithParticipants);
    EXPECT_EQ(Hex(flat), Hex(FlatOf("13 0600 00 00 0153 0154 0100 09000000")));
    EXPECT_FALSE(discussion->HasSingleParticipant());
    EXPECT_EQ(discussion->GetParticipantNames(), "A. Smith\nTeam\n");
}

TEST_F(ItemRecords, MarkAndFyi)
{
    const auto mark = Read<CMark>(kMark, 0x0001);
    EXPECT_TRUE(mark->IsComplete() && mark->HasNewItems());
    EXPECT_EQ(mark->GetTrackLevel(), TrackLevel::Low);
    EXPECT_EQ(mark->GetReferenceText() + mark->GetLocationText(), "TL");
    EXPECT_EQ(mark->GetContainerId(), 3u);
    EXPECT_EQ(mark->GetReferredType(), ItemType::Subject);
    ExpectWritten(*mark, "06 30000000 2C 07");
    // A mark of a kind that no mark refers to draws as a bulletin's.
    const auto strayMark = Read<CMark>("06" + kHeader + "30000000 2C 07 0154 014C 03000000 0B");
    EXPECT_EQ(strayMark->GetIcon(*vosk),
              Read<CMark>("06" + kHeader + "30000000 2C 07 0154 014C 03000000 05")->GetIcon(*vosk));
    for (const char* fields : {"30000000 10 00 0154 00 03000000 13", "30000000 00 00 00 00 03000000 13"})
        EXPECT_EQ(Read<CMark>("06" + kHeader + fields)->GetReferenceText(), "(marked item was deleted)");

    const auto fyi = Read<CFyi>(kFyi);
    EXPECT_EQ(fyi->GetReferenceText() + fyi->GetComment() + fyi->GetLocationText() + fyi->GetDiscussionTitle(),
              "FYICLD");
    EXPECT_EQ(fyi->GetDiscussionId(), 0x2Fu);
    EXPECT_EQ(fyi->GetMarkFlags().GetBits(), 0x60);

    // An FYI made from a mark points to the mark itself, 0x20, and not to the item 0x30 that the
    // mark refers to.
    CFyi sent(*mark, {connection->GetOwnUser()});
    sent.SetComment("C");
    ExpectWritten(sent, "07 0C00 20000000 0100 0143 64000000");
}

TEST_F(ItemRecords, DocumentAndRevision)
{
    const auto document = Read<CFileDocument>(kDocument);
    EXPECT_EQ(document->GetChildCount(), 7);
    EXPECT_EQ(document->GetContentId(), 0x25u);
    EXPECT_EQ(document->GetDocumentTime(), kRecordTime + 2);
    EXPECT_EQ(document->GetLockOwner(), connection->GetOwnUser());
    EXPECT_EQ(document->GetVersion(), 3);
    EXPECT_EQ(document->GetLastChangedBy(), 0x65u);
    ExpectWritten(*document, "09 0600 0A00 014E 0144  14 0B00 00010000 0108AF2F 0000 00");
    EXPECT_EQ(Read<CFileDocument>(kDocument, 0x8003)->GetChildCount(), 0);

    ExpectWritten(*Read<CRevision>(kRevision), "14 0C00 00010000 0108AF2F 0400 0143");
}

TEST_F(ItemRecords, UserAndGroup)
{
    const auto user = Read<CUser>(kUser, 0x004B);
    const UserProfile& p = user->GetProfile();
    EXPECT_EQ(user->GetName(), CPName("L", "F", "M"));
    EXPECT_EQ(p.department + p.phone + p.company + p.title + p.location + p.email + p.fax + p.comments, "12345678");
    EXPECT_EQ(user->GetLastLoginTime(), kRecordTime + 1);
    EXPECT_EQ(connection->GetUserCache().Lookup(0x20), nullptr);
    ExpectWritten(*user, "0C 48 1800 014C 0146 014D 0131 0132 0133 0134 0135 0136 0137 0138 0139");
    EXPECT_EQ(Read<CUser>("0C 01000000 00000000 0008AF2F 00000000 0158 00 00", 1)->GetName().GetLast(), "Anonymous");

    // With bit 0x0004 the record is an update: it changes the user already known and gives no
    // item, so null is no failure here.
    CFlat update = FlatOf("0C 64000000 00000000 0008AF2F 00000000 0158 00 00");
    EXPECT_EQ(UnfoldItem(update, parentId, RecordFlags::FromBits(0x0005), *connection), nullptr);
    EXPECT_EQ(connection->GetOwnUser()->GetName().GetLast(), "X");

    ExpectWritten(*Read<CGroup>(kGroup), "0D 0E00 0200 014E 64000000 65000000 014F");
}

TEST_F(ItemRecords, NoCutRecordGivesAnItem)
{
    for (const std::string& hex :
         {kSection, kFolder, kAttachment, kPrivate, kMark, kFyi, kDocument, kRevision, kUser, kGroup}) {
        const std::vector<uint8_t> bytes = FromHex(hex);
        // Cuts run from no bytes at all to one short of the whole. A failed record costs only
        // itself: the session stays open, and the cut user record puts nobody in the cache.
        for (size_t length = 0; length < bytes.size(); ++length) {
            CFlat flat(ByteSpan(bytes).first(length));
            EXPECT_EQ(UnfoldItem(flat, parentId, RecordFlags::FromBits(0x0017), *connection), nullptr);
            EXPECT_TRUE(flat.HasFailed()) << hex << " cut at " << length;
        }
    }
    EXPECT_EQ(connection->GetUserCache().Lookup(0x20), nullptr);
    EXPECT_FALSE(vosk->IsClosing());
}

TEST_F(ItemRecords, ARecordWithoutAnIdGivesNoItem)
{
    for (std::string hex : {kSection, kFolder, kMark, kUser, kGroup}) {
        // This works only for records built from kHeader: for kPrivate, with a header of its own,
        // find would give npos and replace would throw std::out_of_range.
        hex.replace(hex.find(kHeader), kHeader.size(), " 00000000 04000000 0008AF2F 64000000 ");
        CFlat flat = FlatOf(hex);
        EXPECT_EQ(UnfoldItem(flat, parentId, RecordFlags::FromBits(0x0013), *connection), nullptr) << hex;
        EXPECT_TRUE(flat.HasFailed()) << hex;
    }
    EXPECT_FALSE(vosk->IsClosing());
}

TEST_F(ItemRecords, UnknownUsersAreWaitedForOnce)
{
    // User 0x65 is answered with a record, 0x66 with an end word alone. The second pass adds no
    // request, so an id that the server does not know is remembered as well, and it still gives a
    // user object with that id.
    session->AnswerNext(RequestType::FetchItems, {UserReply(0x0001, 0x65, "Jones", "Bob")});
    session->AnswerNext(RequestType::FetchItems, {EndWordReply()});
    for (int time = 0; time < 2; ++time) {
        const auto document =
            Read<CFileDocument>("09" + kPrefix +
                                    "20000000 04000000 0008AF2F 65000000 25000000 0208AF2F 66000000 0300 0A00 00"
                                    "00010000 0108AF2F 65000000",
                                0x0001);
        EXPECT_EQ(document->GetAuthor()->GetName().GetLast(), "Jones");
        EXPECT_EQ(document->GetLockOwner()->GetId(), 0x66u);
    }
    EXPECT_EQ(session->TakeRequests(), (Texts{"02 01 01 65 00 00 00", "02 01 01 66 00 00 00"}));
}

TEST_F(ItemRecords, AnUnknownTypeEndsTheSession)
{
    // Unlike a cut record, one of type 03 ends the whole session, with a single notice to the
    // user.
    LoadChildren(PostBox(), {FlatOf("0100 03 1122334455")});
    EXPECT_TRUE(vosk->IsClosing() && connection->IsDead());
    EXPECT_EQ(TakeNotices(), Texts{"The client has received invalid data; the session has been closed.  "
                                   "Diagnostic info: 1fffdff 22110300"});
}
