#pragma once

#include "libs/tpttcp/tcp_connection.h"

/// The TCP/IP transport: the registrations with their listening and connected sockets. A connection's handle is its
/// socket. The public operations are the library's entry points.
class CTcpTransport {
public:
    explicit CTcpTransport(WNDPROC windowProc);

    bool CreateNotifyWindow() { return m_frame.CreateNotifyWindow(); }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int Init(int rgstIdx, const char* stationName, LOGTRACEPROC logTrace);
    int Shutdown(int rgstIdx);
    void Abort(int rgstIdx, HCONNECTION connection);

    HCONNECTION Call(int rgstIdx, XCALLTYPE callType, const std::string& target);
    bool Listen(int rgstIdx);
    bool Send(int rgstIdx, HCONNECTION connection, std::span<const uint8_t> message);
    void Hangup(int rgstIdx, HCONNECTION connection);

private:
    struct tagTCPClients {
        bool socketsStarted = false;
        size_t maxConnections = 0;
        SOCKET listener = kNoSocket;
        std::map<SOCKET, CTcpConnection> connections;
    };

    int FindSlot(int rgstIdx) const;
    bool StartSockets(int slot);
    int StartServer(int slot, const std::string& stationName);
    void ReleaseSlot(int slot);

    uint16_t GetPort(int slot) const;
    std::optional<SocketAddress> GetHostAddress(int slot, XCALLTYPE callType, const std::string& host) const;

    /// Makes a connected socket a connection, or closes it.
    bool AddConnection(int slot, SOCKET socket);

    void OnSocketEvent(SOCKET socket, int event);
    void HandleAccept(int slot);

    CTransportFrame m_frame;
    tagTCPClients m_registrants[kMaxRegistrants];
};
