#pragma once

// The names of the servers that a registration's transport has heard of. The list links the caller's own strings,
// which must live while they are listed. With an invalid index everything gives 0.

#include "platform/system/library.h"

/// The target of a datagram for every station.
constexpr char kBroadcastTarget[] = "VTNET";

/// Gets a station's address, and returns 0 to end the enumeration.
using ENUMSTATIONPROC = int (*)(const void* address);

/// Returns 1 if the name is listed now, 0 for an empty name.
VT_EXPORT int TptAddTgtToList(int rgstIdx, const char* name);
VT_EXPORT int TptDelTgtFromList(int rgstIdx, const char* name);
VT_EXPORT void TptClearTgtList(int rgstIdx);

VT_EXPORT const char* TptGetTgtListHead(int rgstIdx);
VT_EXPORT const char* TptGetTgtListTail(int rgstIdx);
VT_EXPORT const char* TptGetTgtListNext(int rgstIdx, const char* name);
VT_EXPORT int TptNumTgts(int rgstIdx);

/// Clears the list and asks the stations to answer afresh. None of our transports records station addresses, so
/// `procedure` has none to be called for.
VT_EXPORT int TptEnumStations(int rgstIdx, ENUMSTATIONPROC procedure);

/// Broadcasts the registration's signature, address and name; nothing if the last two exceed 48 bytes together.
VT_EXPORT int _TptEnumStations(int rgstIdx);
