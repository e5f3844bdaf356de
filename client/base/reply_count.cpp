/*
 * Words a number of replies in parentheses, or gives an empty text for none.
 */
#include "client/base/reply_count.h"

#include "platform/core/string_table.h"

namespace {

constexpr uint16_t kSeveralReplies = 134;
constexpr uint16_t kOneReply = 135;

const CStringTable kStrings{
    {kSeveralReplies, "%d replies)"},
    {kOneReply, "(1 reply)"},
};

} // namespace

std::string ReplyCountText(int count)
{
    if (count == 0)
        return {};
    // The stored plural has only its closing parenthesis, so the opening one is added here: 3
    // gives "(3 replies)".
    return count == 1 ? LoadString(kOneReply) : "(" + FormatString(kSeveralReplies, count);
}
