#include "async/channel_params.h"

#include "async/link_trace.h"

namespace {

constexpr uint32_t kLowestSpeed = 300;
constexpr uint32_t kHighestSpeed = 57600;
constexpr size_t kLongestModemName = 100;
constexpr size_t kLongestPhoneNumber = 80;

} // namespace

CAsyncChannelParams::CAsyncChannelParams(uint8_t portNumber, uint32_t lineSpeed, std::string_view modem,
                                         std::string_view phone)
    : modemName(modem.substr(0, kLongestModemName)), phoneNumber(phone.substr(0, kLongestPhoneNumber))
{
    if (portNumber == 0)
        TraceError("Port num range error: %u", portNumber);
    else
        port = portNumber;

    if (lineSpeed < kLowestSpeed || lineSpeed > kHighestSpeed)
        TraceError("Line speed range error: %lu", lineSpeed);
    else
        speed = lineSpeed;
}
