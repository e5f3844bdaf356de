#include "async/async_session.h"

#include "async/async_protocol.h"
#include "async/link_trace.h"
#include "async/win/win_async_channel.h"
#include "net/flat.h"
#include "platform/core/diagnostics.h"

namespace {

bool Succeeded(std::string_view operation, LinkResult result)
{
    if (result != LinkResult::Success)
        ReportResult(operation, result);
    return result == LinkResult::Success;
}

} // namespace

CAsyncSession::CAsyncSession(const CAsyncChannelParams& params)
    : m_channel(std::make_unique<CWinAsyncChannel>(params)),
      m_protocol(std::make_unique<CAsyncProtocol>(*this, *m_channel))
{
    if (GetAsyncSetting("LocalMode", false))
        m_channel->SetLocalMode();
}

CAsyncSession::~CAsyncSession() = default;

bool CAsyncSession::Send(const CFlat& message, CRequestBracket* bracket)
{
    return SendEx(kSubSession, message, bracket);
}

bool CAsyncSession::SendEx(int subSession, const CFlat& message, CRequestBracket* bracket)
{
    return Succeeded("send", m_protocol->QueueMessage(message.GetBuffer(), bracket, subSession));
}

void CAsyncSession::Hangup()
{
    m_protocol->Hangup();
}

HCONNECTION CAsyncSession::GetConnectionId() const
{
    return m_channel->GetParams().port;
}

LinkResult CAsyncSession::GetLastResult() const
{
    return m_protocol->GetLastResult();
}

int CAsyncClientSession::Call()
{
    return Succeeded("call", GetProtocol().BeginCall()) ? 0 : -1;
}

bool CAsyncServerSession::Listen()
{
    if (!Succeeded("listen", GetProtocol().WaitForCall()))
        return false;
    TraceInfo("Listening on port %u", GetConnectionId());
    return true;
}

int CAsyncServerSession::Call()
{
    VT_ASSERT(false);
    return 1;
}
