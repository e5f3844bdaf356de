#pragma once

// What the manager keeps for each registration. With an invalid index a setter does nothing, and a getter gives -1
// for the type and the counts and 0 for the rest.

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/library.h"
#include "platform/window/handle.h"

/// The window that gets the notices.
VT_EXPORT void TptSetWinHandle(int rgstIdx, HWND window);
VT_EXPORT HWND TptGetWinHandle(int rgstIdx);

/// A list box for a server query to fill.
VT_EXPORT void TptSetServerListCtrlHandle(int rgstIdx, HWND control);
VT_EXPORT HWND TptGetServerListCtrlHandle(int rgstIdx);

/// A control for progress texts.
VT_EXPORT void TptSetStatusBarCtrlHandle(int rgstIdx, HWND control);
VT_EXPORT HWND TptGetStatusBarCtrlHandle(int rgstIdx);

VT_EXPORT void TptSetAppType(int rgstIdx, APPTYPE appType);
VT_EXPORT APPTYPE TptGetAppType(int rgstIdx);

/// The socket, port or adapter; 0 for the transport's default.
VT_EXPORT void TptSetWordParam(int rgstIdx, uint16_t wordParam);
VT_EXPORT uint16_t TptGetWordParam(int rgstIdx);

/// Receive blocks: how many are posted, how many hold data, and how many may before more are posted.
VT_EXPORT void TptSetCBPosted(int rgstIdx, int count);
VT_EXPORT int TptGetCBPosted(int rgstIdx);
VT_EXPORT void TptIncrementCBInUse(int rgstIdx);
VT_EXPORT void TptDecrementCBInUse(int rgstIdx);
VT_EXPORT int TptGetCBInUse(int rgstIdx);
VT_EXPORT void TptSetCBThreshold(int rgstIdx, int count);
VT_EXPORT int TptGetCBThreshold(int rgstIdx);

/// The registrant's own address and station name. Each is copied, with a NUL added, and is null if it was empty.
VT_EXPORT void TptAddSrcToList(int rgstIdx, size_t addressLength, const void* address, size_t nameLength,
                               const char* name);
VT_EXPORT void TptClearSrcList(int rgstIdx);
VT_EXPORT const uint8_t* TptGetSrcAddr(int rgstIdx);
VT_EXPORT size_t TptGetSrcAddrLength(int rgstIdx);
VT_EXPORT const char* TptGetSrcName(int rgstIdx);

/// One value for the whole process.
VT_EXPORT void TptSetLastErr(TptError error);
VT_EXPORT TptError TptGetLastErr();
