#pragma once

#include <cstddef>
#include <cstdint>

/// A connection as its transport numbers it. 0 is none.
using HCONNECTION = uint16_t;

enum class APPTYPE : int16_t { Invalid = -1, Server = 0, Client = 1 };

/// How a session's bytes travel. The modem link and AppleTalk have no transport library.
enum class PROTOCOLTYPE : int16_t { IpxSpx = 0, NetBios = 1, TcpIp = 2, Modem = 3, AppleTalk = 4, Vin = 6, None = 7 };

enum class QUERYTYPE : int16_t { Nearest = 0, Specific = 1, General = 2 };

/// What the target of a call is: a NUL-terminated name, or an address in the transport's own form.
enum class XCALLTYPE : int16_t { Name = 0, Address = 1 };

enum class HANGUPTYPE : int16_t {
    hangupWatchdog = 0,
    hangupSndNoRsp = 1,
    hangupLocal = 2,
    hangupRemote = 3,
    hangupNoServerSlots = 4,
};

enum class TptLogKind : int16_t { Log = 0, Detail = 1, Status = 2 };
using LOGTRACEPROC = void (*)(TptLogKind kind, const char* text);

/// The transport layer's last error.
enum class TptError : uint32_t {
    None = 0,
    InvalidFunction = 1,
    Failed = 2,
    AccessDenied = 5,
    TooManyRegistrants = 7,
    NoResources = 8,
    InvalidBlock = 9,
    OutOfMemory = 11,
    Cancelled = 12,
    InvalidConnection = 48,
    HostNotFound = 50,
    BadName = 51,
    ConnectionLost = 54,
};

/// Must match exactly between the program, the manager and the transports.
constexpr uint16_t kTptVersion = 0x010B;

constexpr int kMaxRegistrants = 12;
constexpr int kNoRegistration = -1;

/// The longest message that any transport carries.
constexpr size_t kMaxTptMessageLength = 32762;
