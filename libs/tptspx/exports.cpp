/*
 * Passes the library's exported calls and the driver's service routines on to the CSpxTransport
 * that Library::Get() gives. No state is kept here; pointers are only cast to the types the
 * transport expects.
 */
#include "libs/frame/transport_library.h"
#include "libs/tptspx/spx_transport.h"

namespace {

using Library = CTransportLibrary<CSpxTransport>;

} // namespace

VT_TRANSPORT_LIBRARY(CSpxTransport, IPXWndProc)

VT_EXPORT void _NetworkDependentYield()
{
    IPXRelinquishControl();
}

void IPXSentEventServiceRoutine(ECB& block)
{
    // The downcast holds because CRequestBlocks::Add sets this routine only on blocks it made as
    // tagXECB.
    Library::Get()->OnSendCompleted(static_cast<tagXECB&>(block));
}

void IPXReceivedEventServiceRoutine(ECB& block)
{
    Library::Get()->OnReceiveCompleted(static_cast<tagXECB&>(block));
}

// The advertisement is a plain ECB outside CRequestBlocks, so it must not be cast to tagXECB. The
// transport keeps it itself and needs no argument.
void IPXSAPPeriodicServiceRoutine(ECB&)
{
    Library::Get()->OnAdvertisingBlockCompleted();
}

int _TptServerQuery(int rgstIdx, QUERYTYPE queryType)
{
    return Library::Get()->ServerQuery(rgstIdx, queryType);
}

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE callType, const void* target)
{
    return Library::Get()->Call(rgstIdx, callType, target);
}

int _TptListen(int rgstIdx)
{
    return Library::Get()->Listen(rgstIdx);
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket)
{
    return Library::Get()->Send(rgstIdx, connection, static_cast<const uint8_t*>(data), length, bracket);
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    Library::Get()->Hangup(rgstIdx, connection);
}

int _TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length)
{
    return Library::Get()->SendDatagram(rgstIdx, target, {static_cast<const uint8_t*>(data), length});
}
