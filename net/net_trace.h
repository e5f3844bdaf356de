#pragma once

#include "platform/core/diagnostics.h"

constexpr uint8_t kNetTraceLevel = 0x04;
constexpr uint8_t kNetTraceMask = 0x01;

/// A trace line about transports, sessions or jobs.
template <class... Args>
void TraceNet(std::string_view format, const Args&... args)
{
    Trace(kNetTraceLevel, kNetTraceMask, format, args...);
}
