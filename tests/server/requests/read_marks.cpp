/*
 * Keeps an account's record of what its user has read: single marks, marking everything below an
 * item, and fetching or replacing the whole read list. Marking everything collects the unread ids
 * first, sets them read and then sends them back in portions.
 */
#include "tests/server/request.h"

#include "platform/core/byte_order.h"

#include <utility>

namespace {

/// Every reply to "mark all read" but the last has exactly this many ids.
constexpr size_t kIdsPerReply = 1000;
// Sits above any count up to kIdsPerReply, so both fit one word: a last reply with 5 ids starts
// with 0x8005.
constexpr uint16_t kLastReply = 0x8000;

void OnReadMarks(Request& request)
{
    const std::vector<Id> ids = ReadIdList(request.body);
    if (request.IsMalformed())
        return;
    for (const Id id : ids) {
        if (request.store.Find(id))
            request.GetAccount().SetRead(id);
    }
}

void CollectUnread(const CUserView& view, const StoredItem& parent, std::vector<Id>& ids)
{
    for (const StoredItem* child : view.GetChildren(&parent)) {
        // The parent itself is not collected, and the search goes on below items already read, as
        // unread ones may lie there.
        if (view.IsUnread(*child))
            ids.push_back(child->id);
        CollectUnread(view, *child, ids);
    }
}

void OnMarkAllRead(Request& request)
{
    const CUserView view = request.GetView();
    const StoredItem* item = view.Find(request.body.ReadU32());
    request.body.ReadU8();
    if (request.IsMalformed())
        return;

    std::vector<Id> ids;
    if (item)
        CollectUnread(view, item->kind == Kind::Section ? request.store.Get(PostBoxOf(item->id)) : *item, ids);
    for (const Id id : ids)
        request.GetAccount().SetRead(id);

    std::span<const Id> rest = ids;
    for (bool last = false; !last;) {
        // Runs at least once, so a client with nothing unread still gets a last reply, with 0 ids.
        // For 2000 ids the second full portion is the last.
        last = rest.size() <= kIdsPerReply;
        const size_t count = last ? rest.size() : kIdsPerReply;
        CFlat reply = CFlat().WriteU16(static_cast<uint16_t>(count | (last ? kLastReply : 0)));
        WriteIds(reply, rest.first(count));
        request.Reply(reply);
        rest = rest.subspan(count);
    }
}

// What holds news is worked out from the read list whenever it is asked for, so these two change nothing.

void OnReadState(Request& request)
{
    request.body.ReadU32();
    request.body.ReadU8();
}

void OnNoNewBelow(Request& request)
{
    request.body.ReadU32();
}

void OnGetReadList(Request& request)
{
    Account& account = request.GetAccount();
    CFlat reply = CFlat().WriteU8(static_cast<uint8_t>(Status::Ok));
    // Bytes set in readListBytes go out once in place of the list, and later requests get the real
    // one.
    if (account.readListBytes.empty())
        account.readList.Write(reply);
    else
        reply.WriteBytes(AsBytes(std::exchange(account.readListBytes, {})));
    request.Reply(reply);
}

void OnPutReadList(Request& request)
{
    const uint32_t ordinal = request.body.ReadU32();
    // Read into a local grid, so that a malformed request leaves the stored list as it was.
    CCompressedBitGrid grid(BitMode::OpenOnes);
    grid.Read(request.body);
    if (request.IsMalformed())
        return;
    request.GetAccount().readList = std::move(grid);
    // Login hands out the stored ordinal, so after a list with 7 the next login sends 8.
    request.GetAccount().readListOrdinal = ordinal + 1;
}

const CRequestTable kRequests{
    {Code::MarkAllRead, OnMarkAllRead, RefuseWithEnd},
    {Code::GetReadList, OnGetReadList},
    {.key = Code::PutReadList, .handle = OnPutReadList, .refuse = RefuseSilently, .hasJob = false},
    {.key = Code::ReadMarks, .handle = OnReadMarks, .refuse = RefuseSilently, .hasJob = false},
    {.key = Code::ReadState, .handle = OnReadState, .refuse = RefuseSilently, .hasJob = false},
    {.key = Code::NoNewBelow, .handle = OnNoNewBelow, .refuse = RefuseSilently, .hasJob = false},
};

} // namespace
