#pragma once

#include "libs/tptspx/service_advertising.h"
#include "libs/tptspx/spx_connections.h"

/// The IPX/SPX transport: its registrations and their sockets. One a process, from LibMain to WEP.
class CSpxTransport {
public:
    explicit CSpxTransport(WNDPROC windowProc);

    bool CreateNotifyWindow() { return m_frame.CreateNotifyWindow(); }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The service routines, which must not do more than count and post.
    void OnSendCompleted(const tagXECB& block) const;
    void OnReceiveCompleted(const tagXECB& block) const;
    void OnAdvertisingBlockCompleted() { m_advertising.OnAdvertisingBlockCompleted(); }

    int Init(int rgstIdx, const std::string& stationName, LOGTRACEPROC logTrace);
    int Shutdown(int rgstIdx);
    void Abort(int rgstIdx, HCONNECTION connection);
    bool ServerQuery(int rgstIdx, QUERYTYPE type);
    HCONNECTION Call(int rgstIdx, XCALLTYPE callType, const void* target);
    bool Listen(int rgstIdx);
    bool Send(int rgstIdx, HCONNECTION connection, const uint8_t* data, size_t length, void* bracket);
    void Hangup(int rgstIdx, HCONNECTION connection);
    bool SendDatagram(int rgstIdx, const void* target, std::span<const uint8_t> data);

private:
    /// A socket is 0 unless it is open. The servers share the SAP socket, and only the first has an SPX socket.
    struct Registrant {
        bool isServer = false;
        uint16_t ipxSocket = 0;
        uint16_t spxSocket = 0;
    };

    /// The slot of a registration for which the driver is running, or kNoSlot.
    int FindStartedSlot(int rgstIdx) const;
    uint16_t GetServerSpxSocket(int slot) const;
    int ReadSettings(int slot);
    bool StartDriver(int slot);
    bool OpenSocket(int slot, const char* protocol, uint16_t number, uint16_t& opened);
    int StartReceiving(int slot, const std::string& stationName, int receiveBlocks);
    void CloseIpxSocket(int slot);
    void CloseSpxSocket(int slot);
    void Terminate(int slot);
    std::optional<IPXAddress> FindServer(int slot, XCALLTYPE callType, const void* target);
    void OnDatagram(tagXECB& block);

    CTransportFrame m_frame;
    CRequestBlocks m_blocks{m_frame};
    CServiceAdvertising m_advertising{m_frame, m_blocks};
    CSpxConnections m_connections{m_frame, m_blocks};
    Registrant m_registrants[kMaxRegistrants];
    bool m_driverStarted = false;
    bool m_abortClosedSocket = false;
};
