#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/core/text.h"

/// Does nothing without a callback.
template <class... Args>
void TptLog(LOGTRACEPROC logTrace, TptLogKind kind, std::string_view format, const Args&... args)
{
    if (logTrace)
        logTrace(kind, Format(format, args...).c_str());
}
