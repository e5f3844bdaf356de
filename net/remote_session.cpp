/*
 * Passes sends, hang-ups and queries on to the call and net window that a session holds, and
 * answers with false, None or 0 when it has none.
 */
#include "net/remote_session.h"

#include "net/flat.h"
#include "net/net_call.h"
#include "net/net_wnd.h"

CRemoteSession::CRemoteSession() = default;

CRemoteSession::~CRemoteSession()
{
    // Hanging up may pump.
    RevokeWeakRefs();
    // The window may have gone first, which leaves nothing to detach from.
    if (m_netWnd)
        m_netWnd->DetachCall(*this);
}

bool CRemoteSession::Send(const CFlat& message, CRequestBracket* bracket)
{
    return m_call && m_call->Send(message.GetBuffer(), bracket);
}

void CRemoteSession::Hangup()
{
    if (m_netWnd && m_call)
        m_netWnd->hangup(*this, HANGUPTYPE::hangupLocal);
}

PROTOCOLTYPE CRemoteSession::GetTransportType() const
{
    return m_netWnd ? m_netWnd->GetProtocol() : PROTOCOLTYPE::None;
}

HCONNECTION CRemoteSession::GetConnectionId() const
{
    return m_call ? m_call->GetHandle() : 0;
}
