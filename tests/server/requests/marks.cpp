/*
 * Sets and removes an account's marks on items, answering with a status; neither handler changes
 * anything when the request is malformed.
 */
#include "platform/core/clock.h"
#include "tests/server/request.h"

namespace {

void OnSetTrackLevel(Request& request)
{
    const Id target = request.body.ReadU32();
    const uint8_t flags = request.body.ReadU8();
    request.body.ReadU8();
    if (request.IsMalformed())
        return;
    // An existing mark can be changed even when the user's view no longer finds its target; a new
    // one needs a visible target.
    if (!request.GetAccount().FindMarkOn(target) && !request.GetView().Find(target))
        return request.Reply(Status::NotFound);
    request.GetAccount().SetMark(target, flags, request.store.NewIds(), GetClockTime());
    request.Reply(Status::Ok);
}

void OnRemoveMark(Request& request)
{
    const Id target = request.body.ReadU32();
    if (!request.IsMalformed())
        request.Reply(request.GetAccount().RemoveMarkOn(target) ? Status::Ok : Status::NotFound);
}

const CRequestTable kRequests{
    {Code::SetTrackLevel, OnSetTrackLevel},
    {Code::RemoveMark, OnRemoveMark},
};

} // namespace
