#pragma once

// What a transport tells its registrant's window. The word parameter is the connection (0 for WMU_PACKET_SENT) and
// the long parameter points to the record, which stays the transport's.

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/library.h"
#include "platform/window/handle.h"

#include <span>

VT_EXPORT const UINT WMU_PACKET_RECEIVED;
VT_EXPORT const UINT WMU_PACKET_SENT;
VT_EXPORT const UINT WMU_CALL_RECEIVED;
VT_EXPORT const UINT WMU_HANGUP_RECEIVED;

/// The registrant's answer to WMU_PACKET_RECEIVED, sent to `hWndSender` with the same record, which is then freed.
VT_EXPORT const UINT WMU_PACKET_PROCESSED;

struct tagPktRcvdParams {
    int rgstIdx;
    HWND hWndSender;
    std::span<const uint8_t> lpPacket; ///< One whole message.
};

struct tagPktSentParams {
    int rgstIdx;
    void* lpBracket;
};

struct tagCallRcvdParams {
    int rgstIdx;
    char stationName[26];
};

struct tagHangupRcvdParams {
    HANGUPTYPE hangupType;
};
