/*
 * Parses a client's records into drafts. ReadRecord takes the type byte, makes an item of that
 * kind and passes it to the matching reader, which takes the fields in wire order. Errors are kept
 * in the flat and a draft is returned regardless, so the caller has to check the flat before using
 * it.
 */
#include "tests/server/records.h"

namespace {

/// Fails the flat unless what is read while it lives is as long as the length in front of it says.
class CLengthBlock {
public:
    explicit CLengthBlock(CFlat& in) : m_in(in), m_length(in.ReadU16()), m_start(in.GetReadBase()) {}
    CLengthBlock(const CLengthBlock&) = delete;
    CLengthBlock& operator=(const CLengthBlock&) = delete;

    // The check runs as the scope closes, so the scope must end just where the counted bytes do.
    // With a length of 10 and a start of 12, reading has to stop at 22.
    ~CLengthBlock()
    {
        if (m_in.GetReadBase() - m_start != m_length)
            m_in.SetFailed();
    }

private:
    CFlat& m_in;
    // Members are initialised in the order of declaration, so the length is read before the start
    // is noted and does not count its own two bytes. Swapping these two would break the check.
    size_t m_length;
    size_t m_start;
};

void ReadSection(CFlat& in, StoredItem& item)
{
    SectionData& section = item.As<SectionData>();
    section.icon = in.ReadU16();
    item.title = in.ReadString();
    section.policies = Policies::FromBits(in.ReadU16());
    // The order of this list is the order on the wire.
    for (int16_t* limit :
         {&section.bulletinPurgeAge, &section.inactivePurgeAge, &section.sizeLimit, &section.spareLimit})
        *limit = in.ReadCompact();
    for (uint32_t& value : section.keptValues)
        value = in.ReadU32();
}

void ReadFolder(CFlat& in, StoredItem& item)
{
    const CLengthBlock block(in);
    item.As<FolderData>().folderKind = in.ReadU8();
    item.title = in.ReadString();
    item.text = in.ReadString();
}

void ReadMark(CFlat& in, MarkData& mark)
{
    mark.target = in.ReadU32();
    mark.flags = in.ReadU8();
    mark.value = in.ReadU8();
}

void ReadFyi(CFlat& in, StoredItem& item)
{
    const CLengthBlock block(in);
    FyiData& fyi = item.As<FyiData>();
    fyi.target = in.ReadU32();
    // The count stands before the text and the ids behind it, so it is kept until the text has
    // been read.
    const uint16_t count = in.ReadU16();
    item.text = in.ReadString();
    fyi.recipients = ReadIds(in, count);
}

void ReadFile(CFlat& in, StoredItem& item)
{
    const CLengthBlock block(in);
    FileData& file = item.As<FileData>();
    file.size = in.ReadU32();
    file.time = in.ReadTime();
    file.revision = in.ReadU16();
    item.title = in.ReadString();
}

void ReadFiles(CFlat& in, Draft& draft, Kind kind, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each file brings its own type byte. A wrong one fails the flat and ends the loop, while
        // files read before it stay in the draft.
        if (Kind{in.ReadU8()} != kind)
            return in.SetFailed();
        ReadFile(in, draft.files.emplace_back(StoredItem::Make(kind)));
    }
}

void ReadDocument(CFlat& in, Draft& draft)
{
    {
        // The inner scope ends the block before the revision, which has a length of its own and is
        // not counted here.
        const CLengthBlock block(in);
        draft.item.As<DocumentData>().revisionsKept = in.ReadU16();
        draft.item.title = in.ReadString();
        draft.item.text = in.ReadString();
    }
    ReadFiles(in, draft, Kind::Revision, 1);
}

void ReadMessage(CFlat& in, Draft& draft)
{
    // Declared outside the block because the count is read within it, but the files follow behind
    // it.
    int attachments = 0;
    {
        const CLengthBlock block(in);
        in.ReadU8();
        attachments = in.ReadU8();
        draft.item.title = in.ReadString();
        draft.item.text = in.ReadString();
    }
    // A reply names its discussion, which follows from its parent.
    if (draft.item.kind == Kind::Reply)
        in.ReadU32();
    ReadFiles(in, draft, Kind::Attachment, attachments);
}

void ReadUser(CFlat& in, UserData& user)
{
    // This byte lies in front of the length and is not counted by it. A value of 0x48 sets both
    // flags, 0x08 for the administrator and 0x40 for the outsider.
    const RecordBits bits = RecordBits::FromBits(in.ReadU8());
    user.isAdministrator = bits.Has(RecordBit::Administrator);
    user.isOutsider = bits.Has(RecordBit::Outsider);

    const CLengthBlock block(in);
    for (std::string* field :
         {&user.lastName, &user.firstName, &user.middleName, &user.department, &user.phone, &user.company,
          &user.jobTitle, &user.location, &user.email, &user.fax, &user.comments, &user.homeServer})
        *field = in.ReadString();
}

void ReadGroup(CFlat& in, StoredItem& item)
{
    const CLengthBlock block(in);
    const uint16_t count = in.ReadU16();
    item.title = in.ReadString();
    // Unlike in an Fyi, the ids come before the text here.
    item.As<GroupData>().members = ReadIds(in, count);
    item.text = in.ReadString();
}

} // namespace

Draft ReadRecord(CFlat& in)
{
    Draft draft{StoredItem::Make(Kind{in.ReadU8()})};
    StoredItem& item = draft.item;
    switch (item.kind) {
    case Kind::Section:
        ReadSection(in, item);
        break;
    case Kind::Folder:
        ReadFolder(in, item);
        break;
    case Kind::Mark:
        ReadMark(in, item.As<MarkData>());
        break;
    case Kind::Fyi:
        ReadFyi(in, item);
        break;
    case Kind::Attachment:
    case Kind::Revision:
        ReadFile(in, item);
        break;
    case Kind::Document:
        ReadDocument(in, draft);
        break;
    case Kind::Subject:
    case Kind::Bulletin:
    case Kind::Reply:
        ReadMessage(in, draft);
        break;
    case Kind::User:
        ReadUser(in, item.As<UserData>());
        break;
    case Kind::Group:
        ReadGroup(in, item);
        break;
    default:
        in.SetFailed();
    }
    return draft;
}

std::vector<Id> ReadIdList(CFlat& in)
{
    return ReadIds(in, in.ReadU16());
}

std::vector<Id> ReadIds(CFlat& in, size_t count)
{
    std::vector<Id> ids;
    // Stops at the first failure, so a large count in a short message does not fill the memory.
    // The last id may then be what the failed read gave.
    while (ids.size() < count && !in.HasFailed())
        ids.push_back(in.ReadU32());
    return ids;
}
