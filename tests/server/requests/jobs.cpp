#include "tests/server/changes.h"
#include "tests/server/peer.h"

namespace {

constexpr uint8_t kSubscriptionEnded = 255;

void OnSubscribe(Request& request)
{
    const StoredItem* section = request.GetView().Find(request.body.ReadU32());
    request.body.ReadU8(); // whether the client holds the section's list
    if (request.IsMalformed())
        return;
    if (!section || section->kind != Kind::Section)
        return request.Reply(CFlat().WriteU8(kSubscriptionEnded));

    CPeer::Subscriptions& subscriptions = request.peer.GetSubscriptions();
    subscriptions.sections[request.job] = section->id;
    // A client that did not follow the section has missed changes. One that says it holds no list may still have kept
    // an empty one from the login, so it is told to fetch the list again whatever it says.
    if (subscriptions.stale.erase(section->id))
        request.Reply(MakeRefetchUpdate(request.GetView(), *section));
}

/// Its job is the subscription's.
void OnUnsubscribe(Request& request)
{
    request.body.ReadU32();
    if (!request.IsMalformed() && request.peer.GetSubscriptions().sections.erase(request.job))
        request.Reply(CFlat().WriteU8(kSubscriptionEnded));
}

void OnEndJob(Request& request)
{
    request.body.ReadCompact();
    request.peer.Forget(request.job);
}

/// The button that the user chose is for a test to read from the log.
void OnMessageAnswered(Request& request)
{
    request.body.ReadCompact();
}

const CRequestTable kRequests{
    {Code::Subscribe, OnSubscribe, RefuseWithEnd},
    {Code::Unsubscribe, OnUnsubscribe, RefuseSilently},
    {Code::EndJob, OnEndJob, RefuseSilently},
    {.key = Code::ServerMessage, .handle = OnMessageAnswered, .refuse = RefuseSilently, .hasJob = false},
};

} // namespace
