/*
 * Wraps one transport connection so that destroying the object hangs it up, unless it never
 * connected or was marked as dropped.
 */
#include "net/net_call.h"

#include "libs/tptmgr/tptmgr.h"
#include "net/flat.h"

CNetCall::CNetCall(int rgstIdx, XCALLTYPE callType, const void* target)
    : m_rgstIdx(rgstIdx), m_connection(TptCall(rgstIdx, callType, target)), m_connected(m_connection != 0)
{
}

// For an incoming call this side is the server, which announces the version and does not wait for
// one, so it is set at once.
CNetCall::CNetCall(int rgstIdx, HCONNECTION connection)
    : m_rgstIdx(rgstIdx), m_connection(connection), m_connected(true), m_version(kNetProtocolVersion)
{
}

CNetCall::~CNetCall()
{
    if (m_connected)
        TptHangup(m_rgstIdx, m_connection);
}

bool CNetCall::Send(std::span<const uint8_t> packet, CRequestBracket* bracket) const
{
    return TptSend(m_rgstIdx, m_connection, packet.data(), static_cast<uint32_t>(packet.size()), bracket) != 0;
}

bool CNetCall::Send(ControlWord word, CRequestBracket* bracket) const
{
    return Send(CFlat().WriteU16(static_cast<uint16_t>(word)).GetBuffer(), bracket);
}
