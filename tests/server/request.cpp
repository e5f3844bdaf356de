/*
 * Lets handlers answer without naming their code and job: each call adds both and passes on to the
 * peer, which only queues the message. The refusals at the end are the ways in which a request
 * table entry can turn a request down.
 */
#include "tests/server/request.h"

#include "tests/server/peer.h"

#include <utility>

Id Request::GetUserId() const
{
    return peer.GetUserId();
}

Account& Request::GetAccount() const
{
    // Dereferenced unchecked, so there must be a login and the account must still exist.
    return *store.FindAccount(GetUserId());
}

CUserView Request::GetView() const
{
    return CUserView(store, GetUserId());
}

void Request::Reply(CFlat reply) const
{
    peer.Reply(code, job, std::move(reply));
}

void Request::Reply(Status status) const
{
    Reply(CFlat().WriteU8(static_cast<uint8_t>(status)));
}

RecordBits Request::ReplyRecord(const StoredItem& item, RecordBits bits) const
{
    CFlat reply;
    bits = WriteRecord(reply, GetView(), item, bits);
    Reply(reply);
    return bits;
}

void Request::ReplyEndWord(RecordBit word) const
{
    Reply(CFlat().WriteU16(static_cast<uint16_t>(word)));
}

void Request::End(Status status) const
{
    // Opens with the EndJob code, whereas a status sent by Reply opens with the job's id.
    peer.EndJob(code, job, status);
}

void Request::Continue(Handler handler) const
{
    peer.Expect(code, job, std::move(handler));
}

void RefuseWithStatus(Request& request, Status status, const std::string&)
{
    request.Reply(status);
}

void RefuseWithEnd(Request& request, Status status, const std::string&)
{
    request.End(status);
}

void RefuseSilently(Request&, Status, const std::string&) {}
