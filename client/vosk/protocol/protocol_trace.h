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

/// Whether what a server sent holds as the protocol has it. What does not is the peer's fault, not the program's, so
/// it is traced rather than asserted, and the caller leaves it unused.
inline bool HoldsFromServer(bool holds, const char* what)
{
    if (!holds)
        TraceProtocol("e-Unusable data from the server: %s\n", what);
    return holds;
}
