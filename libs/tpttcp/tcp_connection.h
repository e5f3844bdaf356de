#pragma once

#include "libs/frame/message_frame.h"
#include "libs/frame/transport_frame.h"
#include "platform/network/socket.h"

#include <deque>

/// Reads and writes the frames of one connected socket, and closes it when destroyed. Owned by its registration.
class CTcpConnection {
public:
    CTcpConnection(CTransportFrame& frame, int slot, SOCKET socket);
    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;
    ~CTcpConnection();

    /// Receives once and posts every message that is whole then. False when the connection is over.
    bool HandleRead();

    /// Writes the message without dispatching anything. What a failed write has left goes out first, since the peer
    /// may hold half of that frame.
    bool Send(std::span<const uint8_t> message);

private:
    struct tagSendMsg {
        std::vector<uint8_t> frame;
        size_t written = 0;
    };

    bool ReceiveBytes();
    bool getMsgLen();
    void sendUpstairs();
    NETSTATUS HandleWrite();

    CTransportFrame& m_frame;
    int m_slot;
    SOCKET m_socket;
    CFrameReader m_reader;
    std::deque<tagSendMsg> m_writeQueue;
};
