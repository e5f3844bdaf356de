#pragma once

#include "libs/tptspx/request_blocks.h"

#include <deque>

/// The connections of all registrations: calls, messages cut into packets and put together again, and hang-ups.
/// A `socket` is the SPX socket of the registration in `slot`.
///
/// The On... functions end with the notice they send, whose handler may deregister and so delete this.
class CSpxConnections {
public:
    CSpxConnections(CTransportFrame& frame, CRequestBlocks& blocks) : m_frame(frame), m_blocks(blocks) {}

    void SetWatchdog(bool watchdog) { m_watchdog = watchdog; }

    /// How much of a message is sent before the partner has to catch up. Returns the packets that makes.
    size_t SetSegmentSize(size_t bytes);

    void PostReceives(int slot, uint16_t socket, int count);
    void Listen(int slot, uint16_t socket);

    HCONNECTION Call(int slot, uint16_t socket, const IPXAddress& server);
    bool Send(int slot, uint16_t socket, HCONNECTION connection, std::span<const uint8_t> message, void* bracket);
    void Hangup(int slot, uint16_t socket, HCONNECTION connection);
    void Abort(HCONNECTION connection);

    /// For a registration whose socket has been closed.
    void ForgetAll(int slot);

    void OnSent(tagXECB& block);
    void OnReceived(tagXECB& block);

    /// The notify window's own WMU_HANGUP_RECEIVED.
    void OnEnding(HCONNECTION connection, HANGUPTYPE type);

private:
    struct tagSPXCB {
        int slot;

        /// As much of the current frame as has come.
        std::vector<uint8_t> frame{};

        /// Takes no more packets; the notice is waiting its turn.
        bool ended = false;
    };

    struct QueuedPacket {
        BlockId block;
        HCONNECTION connection;
        bool startsSegment;
    };

    bool AddConnection(int slot, uint16_t socket, HCONNECTION connection);
    void SendQueuedPackets();
    void WaitForSegment();
    void OnCall(tagXECB& block);
    void OnData(tagSPXCB& state, const tagXECB& block);
    void End(tagSPXCB& state, HCONNECTION connection, HANGUPTYPE type);
    void PostEnding(HCONNECTION connection, HANGUPTYPE type) const;

    static constexpr size_t kDefaultPacketsPerSegment = 12;

    CTransportFrame& m_frame;
    CRequestBlocks& m_blocks;
    bool m_watchdog = true;
    size_t m_packetsPerSegment = kDefaultPacketsPerSegment;
    std::map<HCONNECTION, tagSPXCB> m_connections;

    /// Not yet handed to the driver. A send from inside another's pause finishes that one first.
    std::deque<QueuedPacket> m_queued;
    BlockId m_lastHandedOver = 0;
};

/// Sets the last error for a completion code that has one. True when the block is of no more use.
bool NoteReceiveFailure(IpxCode code);
