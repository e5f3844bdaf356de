/*
 * Connects the transport interface and the NetBIOS completion callbacks to the registrants of this
 * library. Entry points look up the registrant by index and give 0 when there is none, while the
 * callbacks just post the finished block as a message.
 */
#include "libs/frame/transport_library.h"
#include "libs/tptnb/nb_transport.h"

namespace {

using Library = CTransportLibrary<CNetBiosTransport>;

} // namespace

VT_EXPORT void NetBIOSReceivedPostRoutine(tagNCB* block)
{
    Library::Get()->PostBlock(WMU_PACKET_RECEIVED, *block);
}

// Its address also marks a block as a send: CNetBiosRegistrant::OnCompleted compares lpCallback
// with it.
VT_EXPORT void NetBIOSSentPostRoutine(tagNCB* block)
{
    Library::Get()->PostBlock(WMU_PACKET_SENT, *block);
}

VT_TRANSPORT_LIBRARY(CNetBiosTransport, NBWndProc, NetBIOSReceivedPostRoutine, NetBIOSSentPostRoutine)

HCONNECTION _TptCall(int rgstIdx, XCALLTYPE /*callType*/, const void* target)
{
    const auto registrant = Library::Get()->Find(rgstIdx);
    // The target is read as a NUL-terminated name whatever the call type says, so it must not be
    // null.
    return registrant ? registrant->Call(static_cast<const char*>(target)) : 0;
}

int _TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket)
{
    const auto registrant = Library::Get()->Find(rgstIdx);
    return registrant && registrant->Send(connection, static_cast<const uint8_t*>(data), length, bracket);
}

void _TptHangup(int rgstIdx, HCONNECTION connection)
{
    if (const auto registrant = Library::Get()->Find(rgstIdx))
        registrant->Hangup(connection);
}

int _TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length)
{
    const auto registrant = Library::Get()->Find(rgstIdx);
    return registrant &&
           registrant->SendDatagram(static_cast<const char*>(target), {static_cast<const uint8_t*>(data), length});
}
