#include "async/modem_dialogue.h"

#include "async/async_channel.h"
#include "async/link_trace.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kResponseSize = 128;
constexpr int64_t kPauseMs = 500;
constexpr int64_t kWriteTimeoutMs = 500;
constexpr int64_t kResponseTimeoutMs = 50;
constexpr int64_t kHangUpWaitMs = 750;
constexpr int64_t kHangUpAnswerTimeoutMs = 1000;

constexpr uint32_t kPlainConnectSpeed = 300;
constexpr uint32_t kPortSpeeds[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600};

constexpr std::pair<std::string_view, ChannelResult> kRefusals[] = {
    {"ERROR", ChannelResult::UnexpectedResponse},
    {"NO CARRIER", ChannelResult::NoAnswer},
    {"BUSY", ChannelResult::Busy},
    {"NO DIAL", ChannelResult::NoDialTone},
    {"NO ANSWER", ChannelResult::NoAnswer},
};

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// Nothing until the whole line is there.
std::optional<uint32_t> FindConnectSpeed(std::string_view response)
{
    constexpr std::string_view kConnect = "CONNECT";
    const size_t start = response.find(kConnect);
    const size_t end = response.find("\r\n", start);
    if (end == std::string_view::npos)
        return std::nullopt;
    const int speed = ParseInt(response.substr(0, end).substr(start + kConnect.size()));
    return speed > 0 ? speed : kPlainConnectSpeed;
}

} // namespace

CModemDialogue::CModemDialogue(CAsyncChannel& channel)
    : m_channel(channel), m_logging(GetAsyncSetting("ModemLogging", true))
{
}

ChannelResult CModemDialogue::SendModemString(std::string_view command)
{
    bool first = true;
    for (const std::string& piece : Split(command, '~')) {
        if (!std::exchange(first, false))
            CTask::Delay(kPauseMs);
        if (piece.empty())
            continue;
        LogText("To modem", piece);
        std::string_view unwritten = piece;
        if (const ChannelResult result = m_channel.Write(unwritten, kWriteTimeoutMs); result != ChannelResult::Success)
            return result;
    }
    return ChannelResult::Success;
}

ChannelResult CModemDialogue::ReadModemAnswer(int64_t timeoutMs, bool numericOk)
{
    std::string answer;
    if (const ChannelResult result = m_channel.Read(answer, kResponseSize, timeoutMs); result != ChannelResult::Success)
        return result;
    LogText("Fm modem", answer);
    const bool isOk = Contains(answer, "OK") || (numericOk && Contains(answer, "0\r"));
    return isOk ? ChannelResult::Success : ChannelResult::UnexpectedResponse;
}

ChannelResult CModemDialogue::HangUp()
{
    m_channel.FlushRx();
    if (const ChannelResult result = SendModemString(m_channel.GetModem().hangCommand);
        result != ChannelResult::Success)
        return result;
    CTask::Delay(kHangUpWaitMs);
    return ReadModemAnswer(kHangUpAnswerTimeoutMs);
}

ChannelResult CModemDialogue::ReadModemResponse()
{
    if (m_response.size() == kResponseSize)
        m_response.erase(0, kResponseSize / 2);
    const ChannelResult read = m_channel.Read(m_response, kResponseSize - m_response.size(), kResponseTimeoutMs);
    if (read != ChannelResult::Success)
        return read;

    const auto refusal =
        std::ranges::find_if(kRefusals, [&](auto& known) { return Contains(m_response, known.first); });
    const bool refused = refusal != std::end(kRefusals);
    const std::optional<uint32_t> speed = FindConnectSpeed(m_response);
    if (refused || speed || Contains(m_response, "OK") || Contains(m_response, "RING"))
        LogText("Fm modem", m_response);
    if (refused)
        return refusal->second;
    return speed ? Connect(*speed) : ChannelResult::Timeout;
}

ChannelResult CModemDialogue::Connect(uint32_t speed)
{
    const std::string status = Format("Connected on port %u at %lu bps", m_channel.GetPortNumber(), speed);
    TraceInfo("%s", status);
    m_channel.PostStatus(status);

    if (!m_channel.GetModem().lockSpeed) {
        if (!std::ranges::count(kPortSpeeds, speed)) {
            TraceError("Cannot auto-baud to %lu bps", speed);
            return ChannelResult::DriverError;
        }
        if (const ChannelResult result = m_channel.SetSpeed(speed); result != ChannelResult::Success)
            return result;
    }
    m_channel.MarkConnected();
    return ChannelResult::Success;
}

void CModemDialogue::LogText(std::string_view label, std::string_view text) const
{
    constexpr char kSevenBits = 0x7F;
    if (!m_logging)
        return;
    std::string shown;
    for (char c : text.substr(0, kResponseSize)) {
        c &= kSevenBits;
        shown += c < ' ' ? Format("^%c", c + '@') : std::string(1, c);
    }
    TraceModem("%s: \"%s\"", label, shown);
}
