#include "libs/tptmgr/entry_points.h"
#include "libs/tpttcp/tcp_transport.h"

#include <utility>

namespace {

/// Lives from LibMain to WEP. No static object, as a program may still deregister while its own are destroyed.
CTcpTransport* g_transport = nullptr;

} // namespace

VT_EXPORT LRESULT WinSockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_transport ? g_transport->WindowProc(window, message, wParam, lParam)
                       : DefWindowProc(window, message, wParam, lParam);
}

VT_EXPORT int LibMain(HMODULE)
{
    auto transport = std::make_unique<CTcpTransport>(WinSockWndProc);
    if (!transport->CreateNotifyWindow())
        return 0;
    g_transport = transport.release();
    return 1;
}

VT_EXPORT int WEP(int)
{
    delete std::exchange(g_transport, nullptr);
    return 1;
}

int _TptInit(int rgstIdx, const char* stationName, const char* /*signature*/, LOGTRACEPROC logTrace)
{
    return g_transport->Init(rgstIdx, stationName, logTrace);
}

int _TptShutdown(int rgstIdx)
{
    return g_transport->Shutdown(rgstIdx);
}

void _TptAbort(int rgstIdx, HCONNECTION connection)
{
    g_transport->Abort(rgstIdx, connection);
}

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE callType, const void* target)
{
    return g_transport->Call(rgstIdx, callType, static_cast<const char*>(target));
}

int _TptListen(int rgstIdx)
{
    return g_transport->Listen(rgstIdx);
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* /*bracket*/)
{
    return g_transport->Send(rgstIdx, connection, {static_cast<const uint8_t*>(data), length});
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    g_transport->Hangup(rgstIdx, connection);
}

/// TCP/IP carries no datagrams.
int _TptSendDatagram(int /*rgstIdx*/, const void* /*target*/, const void* /*data*/, uint16_t /*length*/)
{
    return 0;
}
