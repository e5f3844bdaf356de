#include "libs/tptmgr/entry_points.h"
#include "libs/tptspx/spx_transport.h"

#include <utility>

namespace {

/// Lives from LibMain to WEP. No static object, as a program may still deregister while its own are destroyed.
CSpxTransport* g_transport = nullptr;

} // namespace

VT_EXPORT LRESULT IPXWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_transport ? g_transport->WindowProc(window, message, wParam, lParam)
                       : DefWindowProc(window, message, wParam, lParam);
}

VT_EXPORT int LibMain(HMODULE)
{
    auto transport = std::make_unique<CSpxTransport>(IPXWndProc);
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

VT_EXPORT void _NetworkDependentYield()
{
    IPXRelinquishControl();
}

void IPXSentEventServiceRoutine(ECB& block)
{
    g_transport->OnSendCompleted(static_cast<tagXECB&>(block));
}

void IPXReceivedEventServiceRoutine(ECB& block)
{
    g_transport->OnReceiveCompleted(static_cast<tagXECB&>(block));
}

void IPXSAPPeriodicServiceRoutine(ECB&)
{
    g_transport->OnAdvertisingBlockCompleted();
}

int _TptInit(int rgstIdx, const char* stationName, const char* /*signature*/, LOGTRACEPROC logTrace)
{
    return g_transport->Init(rgstIdx, stationName ? stationName : "", logTrace);
}

int _TptShutdown(int rgstIdx)
{
    return g_transport->Shutdown(rgstIdx);
}

void _TptAbort(int rgstIdx, HCONNECTION connection)
{
    g_transport->Abort(rgstIdx, connection);
}

int _TptServerQuery(int rgstIdx, QUERYTYPE queryType)
{
    return g_transport->ServerQuery(rgstIdx, queryType);
}

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE callType, const void* target)
{
    return g_transport->Call(rgstIdx, callType, target);
}

int _TptListen(int rgstIdx)
{
    return g_transport->Listen(rgstIdx);
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket)
{
    return g_transport->Send(rgstIdx, connection, static_cast<const uint8_t*>(data), length, bracket);
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    g_transport->Hangup(rgstIdx, connection);
}

int _TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length)
{
    return g_transport->SendDatagram(rgstIdx, target, {static_cast<const uint8_t*>(data), length});
}
