/*
 * Adds users and changes their records, each behind a challenge. ChallengeThen sends the
 * challenge, reads the answer in a continuation, checks the proof of the sender's password and
 * hands the result to the given function. Refusals run the same exchange with a function that only
 * replies, so the client sees the usual sequence of messages.
 */
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "tests/server/changes.h"
#include "tests/server/peer.h"
#include "toolkit/security/password.h"

#include <optional>

namespace {

constexpr size_t kProofSize = 2 * CDigest::kSize;

/// A user's record, as it answers the challenge.
struct UserChange {
    Id id = kNoId;
    Draft draft;
    /// Missing when the sender has not proved to know the own password.
    std::optional<CDigest> passwordHash;
};

using ReadHead = Id (*)(CFlat&);
using Apply = std::function<void(Request&, UserChange&)>;

Id ReadAddHead(CFlat& body)
{
    if (body.ReadU8() != 1 || body.ReadU32() != kNoId)
        body.SetFailed();
    body.ReadU16();
    return kNoId;
}

Id ReadStoreHead(CFlat& body)
{
    return body.ReadU32();
}

void ChallengeThen(Request& opening, ReadHead readHead, Apply apply)
{
    const Challenge challenge = MakeChallenge(static_cast<uint32_t>(opening.peer.GetNumber()));
    CFlat reply;
    WriteChallenge(reply, challenge);
    opening.Reply(reply);

    opening.Continue([=](Request& request) {
        // Braces fix the order of evaluation from left to right, so the head is read before the
        // record; the arguments of a function call would not promise that.
        UserChange change{readHead(request.body), ReadRecord(request.body), {}};
        CFlat proof(request.body.Take(kProofSize));
        if (change.draft.item.kind != Kind::User)
            request.body.SetFailed();
        if (request.IsMalformed())
            return;
        // The proof is checked against the sender's own account, even when the record is another
        // user's. When it fails, the hash stays missing and the given function decides what to
        // answer.
        if (CDigest hash; VerifyAndUnwrapHashOfKey(proof, request.GetAccount().passwordHash, hash, challenge))
            change.passwordHash = hash;
        apply(request, change);
    });
}

bool IsNameTaken(const CStore& store, const UserData& user, Id except)
{
    for (const Id id : store.FindUsers(user.lastName, user.firstName)) {
        // A user may keep the own name, or change only its case, because except is passed over.
        if (id != except && EqualsNoCase(store.Get(id).As<UserData>().firstName, user.firstName))
            return true;
    }
    return false;
}

void ReplyNotAdded(Request& request, UserChange&)
{
    request.Reply(CFlat().WriteU32(kNoId).WriteTime(GetClockTime()));
}

void AddUser(Request& request, UserChange& change)
{
    if (!request.GetView().IsAdministrator() || !change.passwordHash ||
        IsNameTaken(request.store, change.draft.item.As<UserData>(), kNoId))
        return ReplyNotAdded(request, change);

    const StoredItem& user = CChanges(request.server, &request.peer).Add(std::move(change.draft), request.GetUserId());
    request.store.FindAccount(user.id)->passwordHash = *change.passwordHash;
    request.Reply(CFlat().WriteU32(user.id).WriteTime(user.posted));
}

Status StoreUser(Request& request, UserChange& change)
{
    Account* const account = request.store.FindAccount(change.id);
    const bool administers = request.GetView().IsAdministrator();
    if (!change.passwordHash)
        return Status::WrongPassword;
    if (!administers && change.id != request.GetUserId())
        return Status::NotAuthorized;
    UserData& changed = change.draft.item.As<UserData>();
    // The account is looked up at the start but tested here, so a sender without the rights gets
    // NotAuthorized whether or not the id exists.
    if (!account || IsNameTaken(request.store, changed, change.id))
        return Status::UpdateFailed;

    StoredItem& item = request.store.Get(change.id);
    UserData& user = item.As<UserData>();
    // The record is replaced whole, so what the sender may not set has to be carried over first.
    // Others than administrators reach this point only for their own record, and so cannot gain
    // the administrator flag or change the outsider one.
    changed.lastLogin = user.lastLogin;
    if (!administers) {
        changed.isAdministrator = false;
        changed.isOutsider = user.isOutsider;
    }
    user = changed;
    // Keeps the title in step with the name; with an empty first name, Trim takes off the leading
    // space.
    item.title = Trim(user.firstName + " " + user.lastName);
    // A client that leaves the password alone sends an empty one.
    if (*change.passwordHash != HashPassword(""))
        account->passwordHash = *change.passwordHash;
    return Status::Ok;
}

void OnAddUser(Request& opening)
{
    ChallengeThen(opening, ReadAddHead, AddUser);
}

void RefuseAddUser(Request& opening, Status, const std::string&)
{
    ChallengeThen(opening, ReadAddHead, ReplyNotAdded);
}

void OnStoreUser(Request& opening)
{
    ChallengeThen(opening, ReadStoreHead,
                  [](Request& request, UserChange& change) { request.Reply(StoreUser(request, change)); });
}

void RefuseStoreUser(Request& opening, Status status, const std::string&)
{
    ChallengeThen(opening, ReadStoreHead, [=](Request& request, UserChange&) { request.Reply(status); });
}

const CRequestTable kRequests{
    {Code::AddUser, OnAddUser, RefuseAddUser},
    {Code::StoreUser, OnStoreUser, RefuseStoreUser},
};

} // namespace
