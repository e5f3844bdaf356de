#include "libs/frame/transport_library.h"
#include "libs/tpttcp/tcp_transport.h"

namespace {

using Library = CTransportLibrary<CTcpTransport>;

} // namespace

VT_TRANSPORT_LIBRARY(CTcpTransport, WinSockWndProc)

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE callType, const void* target)
{
    return Library::Get()->Call(rgstIdx, callType, static_cast<const char*>(target));
}

int _TptListen(int rgstIdx)
{
    return Library::Get()->Listen(rgstIdx);
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* /*bracket*/)
{
    return Library::Get()->Send(rgstIdx, connection, {static_cast<const uint8_t*>(data), length});
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    Library::Get()->Hangup(rgstIdx, connection);
}

/// TCP/IP carries no datagrams.
int _TptSendDatagram(int /*rgstIdx*/, const void* /*target*/, const void* /*data*/, uint16_t /*length*/)
{
    return 0;
}
