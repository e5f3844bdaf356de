#pragma once

// What a transport library exports. The manager binds these by name; all but _TptInit may be left out.

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/library.h"

/// Returns kTptVersion or a negative code. _TptShutdown follows in either case.
VT_EXPORT int _TptInit(int rgstIdx, const char* stationName, const char* signature, LOGTRACEPROC logTrace);

/// Returns the registration's slot in the library, -1 if it had none.
VT_EXPORT int _TptShutdown(int rgstIdx);

/// Drops one connection without a notice or, for kNoRegistration, everything.
VT_EXPORT void _TptAbort(int rgstIdx, HCONNECTION connection);

VT_EXPORT int _TptServerQuery(int rgstIdx, QUERYTYPE queryType);
VT_EXPORT HCONNECTION _TptCall(int rgstIdx, XCALLTYPE callType, const void* target);
VT_EXPORT int _TptListen(int rgstIdx);
VT_EXPORT int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket);
VT_EXPORT void _TptHangup(int rgstIdx, HCONNECTION connection);
VT_EXPORT int _TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length);
