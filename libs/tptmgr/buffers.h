#pragma once

// Small services that the transports share.

#include "libs/tptmgr/tpt_types.h"
#include "platform/system/library.h"
#include "platform/window/message_loop.h"

/// A zero-filled block that stays in place until it is freed.
VT_EXPORT void* AllocPageLockedBuffer(uint32_t size);

/// False if there is no such block.
VT_EXPORT bool FreePageLockedBuffer(void* buffer);

/// Takes over a page-locked packet, and frees it if the queue is full.
VT_EXPORT void TptQueuePacket(HCONNECTION connection, void* packet, uint32_t length);

/// Hands over the connection's oldest packet; null if it has none.
VT_EXPORT void* TptGetNextQueuedPacket(HCONNECTION connection, uint32_t* length);

/// Copies as much of the packet's block as fits, and frees it.
VT_EXPORT bool TptCopyQueuedPacket(void* packet, void* destination, uint32_t maximum);

/// PeekMessage for waiting loops: when there is no message, it idles until something arrives or a moment has passed.
VT_EXPORT bool MyPeekMessage(MSG& message, HWND window, UINT first, UINT last, PeekMode mode);

/// Take and give back all conventional memory, so that a library loaded in between lands above it. There is none
/// here, which is what their trace lines report.
VT_EXPORT void DosAllocAll(LOGTRACEPROC logTrace);
VT_EXPORT void DosFreeAll(LOGTRACEPROC logTrace);
