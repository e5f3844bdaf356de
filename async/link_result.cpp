#include "async/link_result.h"

#include "platform/core/text.h"

#include <utility>

namespace {

constexpr const char* kTexts[] = {
    "Success",
    "No data available",
    "Send in progress",
    "Call in progress",
    "Listen in progress",
    "Call rejected",
    "Invalid sub-session id",
    "Connection lost",
    "Communications error",
    "Timeout expired",
    "Packet framing problem (too long)",
    "Packet received with bad CRC",
    "Packet framing problem (too short)",
    "Packet corrupted",
    "Invalid packet type",
    "Retry limit exceeded",
    "Invalid operation attempted",
    "Intra-packet timeout expired",
    "Invalid message format",
    "Asynchronous abort",
    "General failure",
    "Bad configuration parameters",
    "Buffer capacity exceeded",
    "Sender overflowed",
    "Modem initialization failure",
    "Unexpected or improper modem response",
    "Phone line busy",
    "No answer",
    "No dial tone",
    "Modem database missing or modem not found",
    "Comm device does not exist",
    "Comm device currently unavailable",
    "Invalid phone number specified",
};

constexpr std::pair<ChannelResult, LinkResult> kChannelResults[] = {
    {ChannelResult::Success, LinkResult::Success},
    {ChannelResult::Timeout, LinkResult::Timeout},
    {ChannelResult::ConnectionLost, LinkResult::ConnectionLost},
    {ChannelResult::BadConfiguration, LinkResult::BadConfiguration},
    {ChannelResult::Aborted, LinkResult::Aborted},
    {ChannelResult::InvalidOperation, LinkResult::InvalidOperation},
    {ChannelResult::NoCts, LinkResult::ModemInitFailure},
    {ChannelResult::UnexpectedResponse, LinkResult::UnexpectedResponse},
    {ChannelResult::Busy, LinkResult::Busy},
    {ChannelResult::NoAnswer, LinkResult::NoAnswer},
    {ChannelResult::NoDialTone, LinkResult::NoDialTone},
    {ChannelResult::NoModemProfile, LinkResult::NoModemProfile},
    {ChannelResult::NoSuchDevice, LinkResult::NoSuchDevice},
    {ChannelResult::NoPhoneNumber, LinkResult::NoPhoneNumber},
    {ChannelResult::DeviceInUse, LinkResult::DeviceInUse},
};

} // namespace

LinkResult MapChannelResult(ChannelResult result)
{
    for (const auto& [channel, link] : kChannelResults) {
        if (channel == result)
            return link;
    }
    return LinkResult::CommError;
}

std::string ResultText(LinkResult result)
{
    const auto index = static_cast<size_t>(result);
    return index < std::size(kTexts) ? kTexts[index] : Format("unknown result (%u)", result);
}
