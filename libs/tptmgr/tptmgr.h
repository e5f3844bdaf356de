#pragma once

// What applications call: registration with a transport, and the traffic over it.

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/library.h"
#include "platform/window/handle.h"

/// The size of the buffer that TptGetRscString fills.
constexpr size_t kRscStringSize = 128;

/// Loads the protocol's transport and has it notify `window`. Returns 1, or -1. Every call, a failed one too, is to be
/// balanced by TptDeregister with the index it gave.
VT_EXPORT int TptRegister(APPTYPE appType, uint16_t version, PROTOCOLTYPE protocol, HWND window, uint16_t wordParam,
                          const char* stationName, const char* signature, LOGTRACEPROC logTrace, int* rgstIdx);
VT_EXPORT void TptDeregister(int rgstIdx, LOGTRACEPROC logTrace);

/// Binds the transport to a registration. Returns the transport's version, or a negative code.
VT_EXPORT int TptInit(int rgstIdx, PROTOCOLTYPE protocol, const char* stationName, const char* signature,
                      LOGTRACEPROC logTrace);

/// Unbinds it again, and frees the library if no other registration uses it. Returns 0.
VT_EXPORT int TptShutdown(int rgstIdx, LOGTRACEPROC logTrace);

/// For a fault: drops one connection or, with `all`, every registration of this one's transport. No TptDeregister
/// follows then.
VT_EXPORT void TptAbort(int rgstIdx, HCONNECTION connection, bool all);

/// Returns the length copied: 0 for an unknown id, and while nothing is registered.
VT_EXPORT int TptGetRscString(uint16_t id, char* buffer);

// Each of these goes unchanged to the registration's transport, and gives 0 if that does not offer it. Data is lent
// for the duration of the call.
VT_EXPORT int TptServerQuery(int rgstIdx, QUERYTYPE queryType);
VT_EXPORT HCONNECTION TptCall(int rgstIdx, XCALLTYPE callType, const void* target);
VT_EXPORT int TptListen(int rgstIdx);
VT_EXPORT int TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket);
VT_EXPORT void TptHangup(int rgstIdx, HCONNECTION connection);
VT_EXPORT int TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length);
