#pragma once

#include "platform/core/diagnostics.h"

/// Writes a trace line when `[Trace Options]` asks for the conversation with the server.
template <class... Args>
void TraceProtocol(std::string_view format, const Args&... args)
{
    constexpr uint8_t kLevel = 0x04;
    constexpr uint8_t kMask = 0x01;
    Trace(kLevel, kMask, format, args...);
}
