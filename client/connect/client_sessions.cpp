#include "client/connect/client_sessions.h"

#include "async/async_session.h"
#include "client/base/busy_cursor.h"
#include "client/base/notice_dlg.h"
#include "client/connect/transport_registry.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "net/client_net_wnd.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr uint16_t kLinkLostText = 1031;
constexpr uint16_t kServerClosedText = 1032;
constexpr uint16_t kNoServerSlotsText = 1039;
constexpr uint16_t kSendUnansweredText = 1044;
constexpr uint16_t kNoNetBiosText = 1047;
constexpr uint16_t kNoAppleTalkText = 1191;
constexpr uint16_t kNoTcpText = 1051;
constexpr uint16_t kNetworkErrorText = 1056;
constexpr uint16_t kUnreachableText = 1057;
constexpr uint16_t kNoLocalSlotsText = 1058;
constexpr uint16_t kNetBiosErrorText = 1093;
/// One of the server's own errors, among which it is defined.
constexpr uint16_t kClientTooOldText = 1042;

const CStringTable kStrings{
    {kLinkLostText, "Connection to server has been lost."},
    {kServerClosedText, "The server has closed the connection."},
    {kNoServerSlotsText, "No more server connection slots available."},
    {kSendUnansweredText, "Connection to server was lost (no response to send)."},
    {kNoNetBiosText, "An error occurred initializing the NETBIOS transport."},
    {kNoAppleTalkText, "An error occurred initializing the AppleTalk transport."},
    {kNoTcpText, "An error occurred initializing the TCP/IP transport."},
    {kNetworkErrorText, "Network error %d has occurred."},
    {kUnreachableText, "The Vantrell server could not be reached.  Please try again later."},
    {kNoLocalSlotsText,
     "No more local network connection slots are available.  This may mean that too many connections "
     "are open.  Try closing some connections, or try restarting Windows and running Vantrell again."},
    {kNetBiosErrorText, "NETBIOS error %d have occurred."},
};

constexpr UINT IDD_NO_SPX = 1055;

// clang-format off
const CDialogTemplate kNoSpxLayout{IDD_NO_SPX, "Vantrell", {200, 59}, {
    LText("Vantrell could not initialize SPX.  Ensure that your NetWare drivers are loaded and up-to-date.",
          7, 7, 186, 24),
    OkButton(48, 38), HelpButton(102, 38),
}};
// clang-format on

constexpr int kFirstNetBiosResult = 256;
constexpr int kLastNetBiosResult = 511;

void ShowRegistrationFailure(PROTOCOLTYPE protocol)
{
    if (protocol == PROTOCOLTYPE::IpxSpx)
        CNoticeDlg(IDD_NO_SPX).DoModal();
    else if (protocol == PROTOCOLTYPE::TcpIp)
        ShowErrorBoxID(kNoTcpText);
    else
        ShowErrorBoxID(protocol == PROTOCOLTYPE::AppleTalk ? kNoAppleTalkText : kNoNetBiosText);
}

void ShowCallResult(int code)
{
    if (code == static_cast<int>(CallResult::NoAnswer))
        ShowErrorBoxID(kUnreachableText);
    else if (code == static_cast<int>(CallResult::NoFreeSlot))
        ShowErrorBoxID(kNoLocalSlotsText);
    else if (code == static_cast<int>(CallResult::ServerFull))
        ShowErrorBoxID(kNoServerSlotsText);
    else if (code == static_cast<int>(CallResult::WrongVersion))
        ShowErrorBoxID(kClientTooOldText);
    else if (code >= kFirstNetBiosResult && code <= kLastNetBiosResult)
        ShowErrorBox(FormatString(kNetBiosErrorText, code - kFirstNetBiosResult));
    else
        ShowErrorBox(FormatString(kNetworkErrorText, code));
}

void PostHangupNotice(HangupReason reason)
{
    switch (reason) {
    case HangupReason::Local:
        return;
    case HangupReason::Remote:
        return PostNotice(kServerClosedText);
    case HangupReason::SendUnanswered:
        return PostNotice(kSendUnansweredText);
    case HangupReason::NoServerSlots:
        return PostNotice(kNoServerSlotsText);
    case HangupReason::LinkLost:
        return PostNotice(kLinkLostText);
    case HangupReason::None:
        VT_ASSERT(false);
        return PostNotice(0, FormatString(kNetworkErrorText, reason));
    }
}

void ReportHangup(HangupReason reason, CEnvelope* receiver)
{
    PostHangupNotice(reason);
    const WeakRef<CClientConnection> connection =
        receiver ? dynamic_cast<CClientConnection*>(&receiver->GetOwner()) : nullptr;
    if (connection)
        connection->SetState(reason);
    if (connection && reason != HangupReason::Local)
        connection->DetachSession();
}

template <class Session>
class CClientSession : public Session {
public:
    template <class... Arguments>
    CClientSession(CTransportRegistry& registry, CSessionObserver* observer, const Arguments&... arguments)
        : Session(arguments...), m_observer(observer), m_registry(registry)
    {
    }

    void OnHangup(HangupReason reason) override
    {
        const WeakRef<CSession> self = this;
        if (m_observer)
            m_observer->OnSessionEnded(*this);
        ReportHangup(reason, self ? this->GetReceiver() : nullptr);
        if (self)
            Delete();
    }

    void Delete() { m_registry.DeleteSession(*this); }

protected:
    WeakRef<CSessionObserver> m_observer;

private:
    CTransportRegistry& m_registry;
};

using CClientRemoteSession = CClientSession<CRemoteSession>;

class CClientAsyncSession : public CClientSession<CAsyncClientSession> {
public:
    using CClientSession::CClientSession;

    void SetStatusWindow(CWnd* window) { m_statusWindow = window; }

    void OnConnectResult(bool connected) override
    {
        const WeakRef<CSession> self = this;
        if (m_observer)
            m_observer->OnCallEnded(*this, connected);
        if (self && !connected)
            Delete();
    }

    void OnStatus(std::string_view text) override
    {
        if (m_statusWindow)
            m_statusWindow->SetWindowText(text);
    }

private:
    WeakRef<CWnd> m_statusWindow;
};

template <class Session>
CSession* KeepIfCalled(const WeakRef<Session>& session, int result)
{
    if (result == 0)
        return session.Get();
    if (session)
        session->Delete();
    ShowCallResult(result);
    return nullptr;
}

CallResult CallServer(CClientNetWnd& window, CRemoteSession& session, const void* target, XCALLTYPE callType,
                      CWnd* capture)
{
    const CBusyCursor busy(capture);
    return window.call(session, target, callType);
}

} // namespace

CSession* OpenRemoteSession(PROTOCOLTYPE protocol, uint16_t wordParam, const void* target, XCALLTYPE callType,
                            const Caller& caller)
{
    CClientNetWnd* const window = CTransportRegistry::Get().GetNetWindow(protocol, wordParam);
    if (!window) {
        ShowRegistrationFailure(protocol);
        return nullptr;
    }

    const WeakRef session = &CTransportRegistry::Get().AddSession<CClientRemoteSession>(caller.observer);
    const CallResult result = CallServer(*window, *session, target, callType, caller.window);
    CSession* const opened = KeepIfCalled(session, static_cast<int>(result));
    VT_ASSERT(!opened || opened->GetConnectionId() != 0);
    return opened;
}

CSession* OpenAsyncSession(const CAsyncChannelParams& params, const Caller& caller)
{
    const WeakRef session = &CTransportRegistry::Get().AddSession<CClientAsyncSession>(caller.observer, params);
    session->SetStatusWindow(caller.statusWindow);
    return KeepIfCalled(session, session->Call());
}

void SetSessionStatusWindow(CSession& session, CWnd* window)
{
    if (auto* modem = dynamic_cast<CClientAsyncSession*>(&session))
        modem->SetStatusWindow(window);
}
