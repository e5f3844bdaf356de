#pragma once

#include "libs/frame/transport_frame.h"
#include "platform/network/ipx.h"
#include "platform/system/library.h"

// What the driver runs when a block completes.
VT_EXPORT void IPXSentEventServiceRoutine(ECB& block);
VT_EXPORT void IPXReceivedEventServiceRoutine(ECB& block);
VT_EXPORT void IPXSAPPeriodicServiceRoutine(ECB& block);

constexpr uint16_t kSapSocket = 0x0452;
constexpr size_t kMaxDatagramLength = 512;
constexpr size_t kSpxReceiveSize = 576;

enum class BlockCommand : uint8_t {
    IpxSend = 3,
    IpxListen = 4,
    SpxEstablish = 17,
    SpxListenForConnection = 18,
    SpxTerminate = 19,
    SpxSend = 22,
    SpxListen = 23,
};

/// Never used twice, so that a completion still in the queue cannot name a later block.
using BlockId = LPARAM;

/// One request to the driver.
struct tagXECB : ECB {
    static void* operator new(size_t size);
    static void operator delete(void* block);

    BlockId id = 0;
    int slot = kNoSlot;
    BlockCommand byCommand = BlockCommand::IpxSend;
    void* lpBracket = nullptr;
};

/// Owns the request blocks of all registrations. Releasing one cancels it.
class CRequestBlocks {
public:
    explicit CRequestBlocks(const CTransportFrame& frame) : m_frame(frame) {}

    /// With the packet type and service routine that go with the command. `purpose` is for the trace.
    tagXECB& Add(int slot, BlockCommand command, uint16_t socket, const char* purpose, size_t dataLength = 0);

    /// Null once released.
    tagXECB* Find(BlockId id) const;
    void Release(const tagXECB& block);

    /// Releases a receive or listen that is not to be posted again.
    void Retire(const tagXECB& block);

    /// Releases the socket's receives or listens.
    void CancelAll(int slot, uint16_t socket, BlockCommand command);
    void ReleaseAll(uint16_t socket);

    /// The completion releases the block.
    void SendDatagram(int slot, uint16_t socket, const IPXAddress& destination, std::span<const uint8_t> data,
                      const char* purpose);

private:
    const CTransportFrame& m_frame;
    std::map<BlockId, std::unique_ptr<tagXECB>> m_blocks;
    BlockId m_lastId = 0;
};

/// The SAP socket of every station.
constexpr IPXAddress kSapBroadcast{.node = kIpxBroadcastNode, .socket = kSapSocket};

/// "network:node:socket" in hexadecimal.
std::string FormatIpxAddress(const IPXAddress& address);

/// Opens a socket, a dynamic one for 0, or tells why not. `role` is for that message.
bool OpenIpxSocket(const CTransportFrame& frame, int slot, uint16_t& socket, const char* role);
