#include "client/vosk/protocol/item_records.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "client/vosk/protocol/record_reader.h"
#include "client/vosk/protocol/user_lookup.h"
#include "platform/core/string_table.h"

namespace {

constexpr uint16_t kInvalidDataText = 1099;

const CStringTable kStrings{
    {kInvalidDataText, "The client has received invalid data; the session has been closed.  Diagnostic info: %lx %lx"},
};

/// A subject's server flags and id come before its parent's id.
constexpr size_t kSubjectParentOffset = 7;

std::unique_ptr<CItem> MakeItem(ItemType type, bool isPrivate)
{
    switch (type) {
    case ItemType::Attachment:
        return std::make_unique<CAttachment>();
    case ItemType::PostBox:
        return std::make_unique<CPostBox>();
    case ItemType::Section:
        return std::make_unique<CSection>();
    case ItemType::Bulletin:
        return std::make_unique<CBulletin>();
    case ItemType::Mark:
        return std::make_unique<CMark>();
    case ItemType::Fyi:
        return std::make_unique<CFyi>();
    case ItemType::Folder:
        return std::make_unique<CFolder>();
    case ItemType::FileDocument:
        return std::make_unique<CFileDocument>();
    case ItemType::Message:
        return std::make_unique<CMessage>();
    case ItemType::User:
        return std::make_unique<CUser>();
    case ItemType::Group:
        return std::make_unique<CGroup>();
    case ItemType::Subject:
        return isPrivate ? std::make_unique<CPrivateDiscussion>() : std::make_unique<CSubject>();
    case ItemType::Revision:
        return std::make_unique<CRevision>();
    case ItemType::None:
        break;
    }
    return nullptr;
}

/// An empty item that reads a record just as `item` would: a detail record relies on the counts of the summary.
std::unique_ptr<CItem> MakeStandIn(const CItem& item)
{
    std::unique_ptr<CItem> standIn = MakeItem(item.GetType(), item.IsPrivate());
    if (const auto* message = dynamic_cast<const CMessage*>(&item))
        static_cast<CMessage&>(*standIn).AnnounceAttachments(message->GetAttachmentCount());
    if (const auto* group = dynamic_cast<const CGroup*>(&item))
        static_cast<CGroup&>(*standIn).SetMembers(group->GetMembers());
    return standIn;
}

bool LiesInPersonalPostBox(const CFlat& subjectRecord, const CClientConnection& connection)
{
    const CPostBox* postBox = connection.GetPersonalPostBox();
    const ByteSpan fields = subjectRecord.GetUnread();
    return postBox && fields.size() >= kSubjectParentOffset + sizeof(ItemId) &&
           CFlat(fields.subspan(kSubjectParentOffset, sizeof(ItemId))).ReadU32() == postBox->GetId();
}

void ReportUnknownType(CFlat& flat, CClientConnection& connection)
{
    TraceProtocol("Unknown item type to unfold!\n");
    flat.Rewind();
    const uint32_t first = flat.ReadU32();
    const uint32_t second = flat.ReadU32();
    PostNotice(kInvalidDataText, flat.HasFailed() ? FormatString(kInvalidDataText, 0, 0) + '?'
                                                  : FormatString(kInvalidDataText, first, second));
    flat.SetFailed();
    connection.CloseOnError(0);
}

/// A record that has been read into an item of its own.
struct TrialRead {
    /// Null when the flat has failed.
    std::unique_ptr<CItem> item;
    ItemId parentId = 0;
    std::optional<ItemId> userToFetch;
};

TrialRead ReadInto(std::unique_ptr<CItem> item, CFlat& flat, RecordFlags flags, CClientConnection& connection)
{
    CRecordReader reader(flat, flags, &connection.GetUserCache());
    reader.Read(*item);

    TrialRead read{flat.HasFailed() ? nullptr : std::move(item), reader.GetParentId(), std::nullopt};
    if (connection.GetVosk() && !connection.GetVosk()->IsClosing()) {
        for (const ItemId id : reader.GetUnknownUsers()) {
            if (!read.userToFetch && !connection.IsUserMissing(id))
                read.userToFetch = id;
        }
    }
    return read;
}

TrialRead ReadNewItem(CFlat& flat, RecordFlags flags, CClientConnection& connection)
{
    const auto type = static_cast<ItemType>(flat.ReadU8());
    if (flat.HasFailed())
        return {};

    std::unique_ptr<CItem> item = MakeItem(type, type == ItemType::Subject && LiesInPersonalPostBox(flat, connection));
    if (item)
        return ReadInto(std::move(item), flat, flags, connection);
    ReportUnknownType(flat, connection);
    return {};
}

/// Reads the same record again and again, until it names nobody who has yet to be fetched.
TrialRead ReadWithUsers(CFlat& flat, CClientConnection& connection, const std::function<TrialRead()>& readOnce)
{
    const WeakRef<CClientConnection> alive = &connection;
    const size_t start = flat.GetReadBase();
    for (;;) {
        TrialRead read = readOnce();
        if (!read.item || !read.userToFetch)
            return read;
        FetchUser(connection, *read.userToFetch);
        if (!alive) {
            flat.SetFailed();
            return {};
        }
        flat.SeekRead(start);
    }
}

/// `start` is where the type byte of a record that has proved whole stands.
void ReadAgain(CItem& item, CFlat& flat, size_t start, RecordFlags flags, CClientConnection& connection)
{
    flat.SeekRead(start + sizeof(ItemType));
    Unflatten(item, flat, flags, &connection.GetUserCache());
}

UserRef ShareUser(std::unique_ptr<CItem> user)
{
    return std::static_pointer_cast<CUser>(std::shared_ptr<CItem>(std::move(user)));
}

} // namespace

std::unique_ptr<CItem> UnfoldItem(CFlat& flat, ItemId& parentId, RecordFlags flags, CClientConnection& connection)
{
    const size_t start = flat.GetReadBase();
    TrialRead read = ReadWithUsers(flat, connection, [&] { return ReadNewItem(flat, flags, connection); });
    std::unique_ptr<CItem> item = std::move(read.item);
    if (!item)
        return nullptr;
    // Only an item that has yet to be added goes without an id.
    if (!HoldsFromServer(item->GetId() != 0, "an item without an id")) {
        flat.SetFailed();
        return nullptr;
    }
    parentId = read.parentId;

    if (item->GetType() == ItemType::User && flags.Has(RecordFlag::CacheUser)) {
        if (const UserRef cached = connection.GetUserCache().Lookup(item->GetId()))
            ReadAgain(*cached, flat, start, flags, connection);
        else
            connection.GetUserCache().Add(ShareUser(std::move(item)));
        return nullptr;
    }
    if (item->GetType() == ItemType::User && !connection.GetOwnUser()) {
        connection.SetOwnUser(ShareUser(std::move(item)));
        return nullptr;
    }

    if (item->GetType() != ItemType::Group && connection.GetReadList().IsUnread(item->GetId()))
        item->SetNew();
    return item;
}

bool ReadRecordInto(CItem& item, CFlat& flat, RecordFlags flags, CClientConnection& connection)
{
    const WeakRef<CItem> alive = &item;
    const size_t start = flat.GetReadBase();
    const auto type = static_cast<ItemType>(flat.ReadU8());
    if (flat.HasFailed() || !HoldsFromServer(type == item.GetType(), "a record of another type"))
        return false;

    const TrialRead read = ReadWithUsers(
        flat, connection, [&] { return alive ? ReadInto(MakeStandIn(item), flat, flags, connection) : TrialRead(); });
    if (!read.item || !HoldsFromServer(read.item->GetId() == item.GetId(), "a record of another item"))
        return false;

    ReadAgain(item, flat, start, flags, connection);
    if (!item.IsDetached() && connection.GetVosk())
        connection.GetVosk()->GetCache()->Recharge(item);
    return true;
}

ItemId Unflatten(CItem& item, CFlat& flat, RecordFlags flags, CUserCache* users)
{
    CRecordReader reader(flat, flags, users);
    reader.Read(item);
    return reader.GetParentId();
}

std::optional<ItemId> FindUnknownUser(CFlat& flat, RecordFlags flags, CClientConnection& connection)
{
    const WeakRef<CClientConnection> alive = &connection;
    CFlat trial = flat;
    const std::optional<ItemId> user = ReadNewItem(trial, flags, connection).userToFetch;
    if (trial.HasFailed() && (flags.Has(RECORD_SUMMARY) || !alive || connection.IsDead()))
        flat.SetFailed();
    return user;
}

std::vector<ItemId> ReadItemIds(CFlat& flat, size_t count)
{
    std::vector<ItemId> ids;
    while (ids.size() < count && !flat.HasFailed())
        ids.push_back(flat.ReadU32());
    return ids;
}
