#pragma once

// The IPX/SPX driver: IPX packets in UDP, as RFC 1234 lays them out, between the stations of stations.h. It works
// during every pump. Nothing but SPXInitialize may be called unless that has succeeded.

#include "platform/network/ipx_address.h"

#include <vector>

/// Results, and the completion codes of blocks.
enum class IpxCode : uint8_t {
    Success = 0x00,
    Terminated = 0xEC, ///< The connection ended before the packet was acknowledged.
    NoAnswer = 0xED,
    InvalidConnection = 0xEE,
    ConnectionTableFull = 0xEF,
    Cancelled = 0xFC,
    Overflow = 0xFD, ///< The packet did not fit into the block.
    Undeliverable = 0xFE,
    BadSocket = 0xFF, ///< Not open or, for IPXOpenSocket, open already.
};

enum class IpxPacketType : uint8_t { Unknown = 0, Exchange = 4, Spx = 5 };

enum class SpxStreamType : uint8_t { Data = 0, Terminate = 0xFE, TerminateAcknowledge = 0xFF };

// Bits of the connection control byte.
inline constexpr uint8_t kSpxEndOfMessage = 0x10;
inline constexpr uint8_t kSpxAcknowledgeRequest = 0x40;
inline constexpr uint8_t kSpxSystemPacket = 0x80;

/// The checksum, length and hop count exist only on the wire.
struct IPXHeader {
    IpxPacketType packetType = IpxPacketType::Unknown;
    IPXAddress destination;
    IPXAddress source;
};

struct SPXHeader : IPXHeader {
    uint8_t connectionControl = 0;
    SpxStreamType dataStreamType = SpxStreamType::Data;
    uint16_t sourceConnectionID = 0;
    uint16_t destConnectionID = 0;
    uint16_t sequenceNumber = 0;
    uint16_t acknowledgeNumber = 0;
    uint16_t allocationNumber = 0;
};

/// An event control block: one request. It stays its caller's, and is cancelled when it is destroyed.
struct ECB {
    ECB() = default;
    ECB(const ECB&) = delete;
    ECB& operator=(const ECB&) = delete;
    ~ECB();

    /// Runs on completion, like an interrupt: it may post messages, and send or schedule its own block.
    void (*ESRAddress)(ECB&) = nullptr;
    bool inUse = false;
    IpxCode completionCode = IpxCode::Success;
    uint16_t socketNumber = 0;
    IpxNode immediateAddress{};

    /// Every SPX completion names its connection, and that of a listen also the caller.
    uint16_t connection = 0;
    IPXAddress caller;

    SPXHeader header;
    std::vector<uint8_t> data;
    size_t room = 0; ///< The most data that a receive takes.
};

enum class SpxInitResult : uint8_t {
    NotInstalled = 0x00,
    NoResources = 0xF2,
    AccessDenied = 0xF5, ///< The station's address or port is not to be had.
    AlreadyInitialized = 0xF6,
    Installed = 0xFF,
};

struct SpxDriverInfo {
    int majorVersion = 0;
    int minorVersion = 0;
    int maxConnections = 0;
    int availableConnections = 0;
};

/// SPX packets with more data than `maxPacketSize` are ignored.
SpxInitResult SPXInitialize(size_t maxPacketSize, SpxDriverInfo& info);

/// Closes every socket.
IpxCode IPXSPXDeinit();

/// Socket 0 asks for a dynamic one, which is stored there.
IpxCode IPXOpenSocket(uint16_t& socket);

/// Cancels the socket's blocks and drops its connections. Those being terminated get up to a second to finish.
void IPXCloseSocket(uint16_t socket);

/// This station, with socket 0.
IPXAddress IPXGetInternetworkAddress();

/// The node through which a packet reaches `destination`.
IpxNode IPXGetLocalTarget(const IPXAddress& destination);

/// Counts about 18.2 ticks a second.
uint16_t IPXGetIntervalMarker();

void IPXRelinquishControl();

/// Completes inside the call.
void IPXSendPacket(ECB& block);

/// A packet that finds no block waiting is lost.
void IPXListenForPacket(ECB& block);

void IPXScheduleIPXEvent(uint16_t ticks, ECB& block);

/// The driver forgets the block and does not run its service routine. A call in progress is given up; data already
/// taken for sending still goes.
void IPXCancelEvent(ECB& block);

/// Calls the block's destination. Connection numbers are never 0, and come round only after all others. With
/// `watchdog`, a partner that stays silent for half a minute completes a receive with NoAnswer.
IpxCode SPXEstablishConnection(bool watchdog, uint16_t& connection, ECB& block);
void SPXListenForConnection(bool watchdog, ECB& block);

/// Receives for any connection of the block's socket. Packets are held while no block waits.
void SPXListenForSequencedPacket(ECB& block);

/// Completes when the partner has acknowledged the packet.
void SPXSendSequencedPacket(uint16_t connection, ECB& block);

/// Follows the pending sends. Nothing more is received on the connection.
void SPXTerminateConnection(uint16_t connection, ECB& block);

/// Drops the connection without telling the partner.
void SPXAbortConnection(uint16_t connection);
