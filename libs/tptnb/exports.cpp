#include "libs/tptmgr/entry_points.h"
#include "libs/tptnb/nb_transport.h"

#include <utility>

namespace {

/// Lives from LibMain to WEP. No static object, as a program may still deregister while its own are destroyed.
CNetBiosTransport* g_transport = nullptr;

} // namespace

VT_EXPORT LRESULT NBWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_transport ? g_transport->WindowProc(window, message, wParam, lParam)
                       : DefWindowProc(window, message, wParam, lParam);
}

VT_EXPORT void NetBIOSReceivedPostRoutine(tagNCB* block)
{
    g_transport->PostBlock(WMU_PACKET_RECEIVED, *block);
}

VT_EXPORT void NetBIOSSentPostRoutine(tagNCB* block)
{
    g_transport->PostBlock(WMU_PACKET_SENT, *block);
}

VT_EXPORT int LibMain(HMODULE)
{
    auto transport = std::make_unique<CNetBiosTransport>(NBWndProc, NetBIOSReceivedPostRoutine, NetBIOSSentPostRoutine);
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

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE /*callType*/, const void* target)
{
    const auto registrant = g_transport->Find(rgstIdx);
    return registrant ? registrant->Call(static_cast<const char*>(target)) : 0;
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket)
{
    const auto registrant = g_transport->Find(rgstIdx);
    return registrant && registrant->Send(connection, static_cast<const uint8_t*>(data), length, bracket);
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    if (const auto registrant = g_transport->Find(rgstIdx))
        registrant->Hangup(connection);
}

int _TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length)
{
    const auto registrant = g_transport->Find(rgstIdx);
    return registrant &&
           registrant->SendDatagram(static_cast<const char*>(target), {static_cast<const uint8_t*>(data), length});
}
