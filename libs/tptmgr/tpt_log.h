#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/core/diagnostics.h"

/// Where the registrants keep the transports' detail lines: the net trace, at this level and mask of the program's
/// trace setting.
inline constexpr uint8_t kNetTraceLevel = 0x04;
inline constexpr uint8_t kNetTraceMask = 0x01;

/// Does nothing without a callback. Detail lines come for every packet, so they are not even formatted while the net
/// trace is off.
template <class... Args>
void TptLog(LOGTRACEPROC logTrace, TptLogKind kind, std::string_view format, const Args&... args)
{
    if (logTrace && (kind != TptLogKind::Detail || IsTraceOn(kNetTraceLevel, kNetTraceMask)))
        logTrace(kind, Format(format, args...).c_str());
}
