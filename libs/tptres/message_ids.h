/*
 * Numbers the message texts that transport code asks for through the frame's LoadMessage.
 */
#pragma once

#include <cstdint>

/// The texts of the transport layer, for TptGetRscString.
namespace TptMessage {

// Each number appears in hexadecimal in its text's prefix: 23 is "Zarvo17" and 42 is "Zarvo2A". A
// new number needs an entry in ModuleStrings with the matching prefix.
constexpr uint16_t kIncompatibleVersion = 0;
constexpr uint16_t kUnknownProtocol = 1;
constexpr uint16_t kLoadFailed = 8;
constexpr uint16_t kNoInitProc = 9;
constexpr uint16_t kMakeProcInstFailed = 10;
constexpr uint16_t kIpxInitFailed = 16;
constexpr uint16_t kIpxOpenSocketFailed = 17;
constexpr uint16_t kServerNameInUse = 18;
constexpr uint16_t kCallingAddress = 23;
constexpr uint16_t kHostNotResolved = 24;
constexpr uint16_t kServiceNotResolved = 25;
constexpr uint16_t kNetBiosNotLoaded = 32;
constexpr uint16_t kAddGroupNameFailed = 33;
constexpr uint16_t kAddServerNameFailed = 34;
constexpr uint16_t kAddClientNameFailed = 35;
constexpr uint16_t kAdapterMalfunction = 36;
constexpr uint16_t kCallingServer = 39;
constexpr uint16_t kQueryForServer = 40;
constexpr uint16_t kFoundNearestServer = 41;
constexpr uint16_t kServerNotFound = 42;

} // namespace TptMessage
