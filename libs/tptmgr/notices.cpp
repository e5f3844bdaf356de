/*
 * Registers the notices by name, so that modules which register the same names get the same
 * message numbers within a session.
 */
#include "libs/tptmgr/notices.h"

#include "platform/window/message.h"

const UINT WMU_PACKET_RECEIVED = RegisterWindowMessage("WMU_PACKET_RECEIVED");
const UINT WMU_PACKET_SENT = RegisterWindowMessage("WMU_PACKET_SENT");
const UINT WMU_CALL_RECEIVED = RegisterWindowMessage("WMU_CALL_RECEIVED");
const UINT WMU_HANGUP_RECEIVED = RegisterWindowMessage("WMU_HANGUP_RECEIVED");
const UINT WMU_PACKET_PROCESSED = RegisterWindowMessage("WMU_PACKET_PROCESSED");
