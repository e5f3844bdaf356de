#include "libs/tptmgr/entry_points.h"
#include "libs/tptmgr/tpt_log.h"

// A transport of datagrams alone, which it writes to the log.

namespace {

LOGTRACEPROC g_logTrace = nullptr;

} // namespace

int _TptInit(int, const char*, const char*, LOGTRACEPROC logTrace)
{
    g_logTrace = logTrace;
    return kTptVersion;
}

int _TptSendDatagram(int, const void* target, const void* data, uint16_t length)
{
    std::string line = static_cast<const char*>(target);
    for (int i = 0; i < length; ++i)
        line += Format(" %02X", static_cast<const uint8_t*>(data)[i]);
    TptLog(g_logTrace, TptLogKind::Log, "%s", line);
    return 1;
}
