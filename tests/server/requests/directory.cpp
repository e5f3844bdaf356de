#include "platform/core/text.h"
#include "tests/server/peer.h"
#include "tests/server/server.h"
#include "toolkit/security/password.h"

#include <algorithm>

namespace {

constexpr uint8_t kBackward = 2;
constexpr char kGroupsPrefix[] = "~A";

/// Sorted by its key.
using Listing = std::vector<std::pair<std::string, const StoredItem*>>;

std::string LettersOf(std::string_view text)
{
    std::string letters;
    for (const char character : text) {
        if (character >= 'a' && character <= 'z')
            letters += static_cast<char>(character - 'a' + 'A');
        else if (character >= 'A' && character <= 'Z')
            letters += character;
    }
    return letters;
}

/// The first two letters, of which a missing one counts as A.
std::string SlotOf(std::string_view name)
{
    return (LettersOf(name) + "AA").substr(0, 2);
}

Listing ListGroups(const CStore& store)
{
    Listing groups;
    for (const auto& [id, item] : store.GetItems()) {
        if (item.kind == Kind::Group && id != kEveryoneId)
            groups.emplace_back(LettersOf(item.title), &item);
    }
    std::ranges::sort(groups);
    return groups;
}

Listing ListUsers(const CStore& store, const std::string& prefix, size_t count, bool backward, Id group)
{
    Listing users;
    for (const auto& [id, item] : store.GetItems()) {
        if (!store.FindAccount(id) || !store.IsMember(id, group))
            continue;
        const UserData& user = item.As<UserData>();
        const std::string slot = SlotOf(user.lastName);
        if ((slot < SlotOf(prefix)) == backward)
            users.emplace_back(slot + LettersOf(user.lastName) + ',' + LettersOf(user.firstName), &item);
    }
    std::ranges::sort(users);
    if (backward)
        std::ranges::reverse(users);

    // A client takes a slot with any user in it as complete.
    size_t end = std::min(count, users.size());
    while (end > 0 && end < users.size() && users[end].first.starts_with(users[end - 1].first.substr(0, 2)))
        ++end;
    users.resize(end);
    return users;
}

void OnListDirectory(Request& request)
{
    const std::string prefix = request.body.ReadString();
    const uint8_t count = request.body.ReadU8();
    const bool backward = request.body.ReadU8() == kBackward;
    const Id group = request.body.ReadU32();
    if (request.IsMalformed())
        return;

    const Listing listing =
        prefix == kGroupsPrefix ? ListGroups(request.store) : ListUsers(request.store, prefix, count, backward, group);
    for (const auto& [key, item] : listing) {
        const bool isLast = item == listing.back().second;
        request.ReplyRecord(*item, isLast ? RecordBits{RecordBit::Summary}
                                          : RecordBits{RecordBit::Summary, RecordBit::MoreFollow});
    }
    if (listing.empty())
        request.ReplyEndWord(RecordBit::NoMoreSiblings);
}

void OnChangePassword(Request& opening)
{
    if (opening.IsMalformed())
        return;
    const Challenge challenge = MakeChallenge(static_cast<uint32_t>(opening.peer.GetNumber()));
    CFlat reply;
    WriteChallenge(reply, challenge);
    opening.Reply(reply);

    opening.Continue([challenge](Request& request) {
        CFlat answer(request.body.Take(2 * CDigest::kSize));
        if (request.IsMalformed())
            return;
        CDigest& hash = request.GetAccount().passwordHash;
        request.Reply(VerifyAndUnwrapHash(answer, CDigest(hash), hash, challenge) ? Status::Ok : Status::WrongPassword);
    });
}

const CRequestTable kRequests{
    {Code::ListDirectory, OnListDirectory, RefuseWithEnd},
    {Code::ChangePassword, OnChangePassword, RefuseWithEnd},
};

} // namespace
