#pragma once

#include "async/link_result.h"

#include <string_view>

class CAsyncChannel;

/// Sends commands to the modem of a channel and makes sense of what it says.
class CModemDialogue {
public:
    explicit CModemDialogue(CAsyncChannel& channel);

    /// Each "~" is a pause.
    ChannelResult SendModemString(std::string_view command);
    /// Success for an OK. After a reset the modem may give that as a number.
    ChannelResult ReadModemAnswer(int64_t timeoutMs, bool numericOk = false);
    ChannelResult HangUp();

    /// Reads on while a call is being made or awaited. Timeout means that nothing is decided yet; Success that the
    /// channel is now connected.
    ChannelResult ReadModemResponse();

private:
    ChannelResult Connect(uint32_t speed);
    void LogText(std::string_view label, std::string_view text) const;

    CAsyncChannel& m_channel;
    bool m_logging;
    std::string m_response;
};
