#pragma once

#include "libs/tptmgr/tpt_log.h"

/// A trace line about transports, sessions or jobs.
template <class... Args>
void TraceNet(std::string_view format, const Args&... args)
{
    Trace(kNetTraceLevel, kNetTraceMask, format, args...);
}
