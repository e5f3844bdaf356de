/*
 * Logs a client in over two exchanges: the opening request is answered with a challenge, and the
 * continuation checks the answer to it, greets the client and sends the first records. Identify
 * has to succeed before Accept runs, because it sets the peer's user, whose account and view the
 * later steps use. A refused login goes through the same exchange and gets its status only after
 * the answer.
 */
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "tests/server/peer.h"
#include "tests/server/server.h"
#include "toolkit/security/password.h"

namespace {

constexpr int kConnectionVersion = 5;
constexpr int kMaxFailedLogins = 3;
constexpr uint32_t kServerNumber = 1;

struct Answer {
    int version = 0;
    UserData name;
    CFlat response;
};

// Reports a bad answer through the body's failed state alone, so a caller that uses the result has
// to test IsMalformed first.
Answer ReadAnswer(CFlat& body)
{
    Answer answer;
    answer.version = ParseInt(body.ReadString());
    body.ReadU32();
    // Whether the client takes single messages, which the session knows as well.
    body.ReadU8();
    const Draft draft = ReadRecord(body);
    if (draft.item.kind == Kind::User)
        answer.name = draft.item.As<UserData>();
    else
        body.SetFailed();
    answer.response = CFlat(body.Take(CDigest::kSize));
    return answer;
}

Status Identify(Request& request, Answer& answer, const Challenge& challenge)
{
    // The checks run from version to name to password, and only a wrong password counts as a
    // failed login. Once that count reaches 3, the status becomes TooManyAttempts.
    if (answer.version != kConnectionVersion)
        return answer.version > kConnectionVersion ? Status::ClientTooNew : Status::ClientTooOld;

    const std::vector<Id> users = request.store.FindUsers(answer.name.lastName, answer.name.firstName);
    if (users.size() != 1)
        return users.empty() ? Status::UnknownUser : Status::AmbiguousName;
    if (!VerifyResponse(answer.response, request.store.FindAccount(users.front())->passwordHash, challenge))
        return request.peer.CountFailedLogin() < kMaxFailedLogins ? Status::WrongPassword : Status::TooManyAttempts;

    request.peer.SetUserId(users.front());
    return Status::Ok;
}

void Accept(Request& request)
{
    Account& account = request.GetAccount();
    CFlat reply;
    reply.WriteU8(static_cast<uint8_t>(Status::Ok)).WriteU16(static_cast<uint16_t>(request.store.CountSections()));
    reply.WriteU32(kServerNumber).WriteTime(GetClockTime()).WriteU32(request.server.GetServerId());
    // The client gets the ordinal as it was and the account keeps the next one: a stored 7 is sent
    // as 7 and becomes 8.
    reply.WriteU32(account.readListOrdinal++).WriteU32(account.user);
    request.Reply(reply);
    request.store.Get(account.user).As<UserData>().lastLogin = GetClockTime();
}

void SendFirstRecords(Request& request)
{
    const CUserView view = request.GetView();
    const RecordBits bits = {RecordBit::Summary, RecordBit::MoreFollow};
    request.ReplyRecord(view.GetUser(), bits);
    request.ReplyRecord(request.store.Get(view.GetAccount().personalSection), bits | RecordBit::Personal);

    const ItemList sections = view.GetChildren(nullptr);
    const RecordBits beforeAnother = {RecordBit::Summary, RecordBit::HasSiblings, RecordBit::SiblingsFollow};
    // The last section carries MoreFollow instead of the sibling bits, since End still follows it.
    for (const StoredItem* section : sections)
        request.ReplyRecord(*section, section == sections.back() ? bits : beforeAnother);
    request.End(Status::Ok);
}

Challenge SendChallenge(Request& request)
{
    const Challenge challenge = MakeChallenge(static_cast<uint32_t>(request.peer.GetNumber()));
    CFlat reply;
    WriteChallenge(reply, challenge);
    request.Reply(reply);
    return challenge;
}

void OnLogin(Request& opening)
{
    // The challenge goes out while the capture is being set up, and the copy kept is the one that
    // the response is verified against.
    opening.Continue([challenge = SendChallenge(opening)](Request& request) {
        Answer answer = ReadAnswer(request.body);
        if (request.IsMalformed())
            return;
        if (const Status status = Identify(request, answer, challenge); status != Status::Ok)
            return request.Reply(status);
        Accept(request);
        SendFirstRecords(request);
    });
}

void RefuseLogin(Request& opening, Status status, const std::string& notice)
{
    SendChallenge(opening);
    // Captured by value, because the notice may be gone when the answer arrives.
    opening.Continue([=](Request& request) {
        ReadAnswer(request.body);
        CFlat reply = CFlat().WriteU8(static_cast<uint8_t>(status));
        if (status == Status::SeeNotice)
            reply.WriteString(notice);
        request.Reply(reply);
    });
}

const CRequestTable kRequests{{Code::Login, OnLogin, RefuseLogin}};

} // namespace
