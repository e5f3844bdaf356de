/*
 * Listens through the transport manager: a listener owns a net window, which makes a session with
 * its own peer through the factory given to it. ListenOnTcp passes only loopback addresses on to
 * ListenOnNetwork, which the other transports share.
 */
#include "net/server_net_wnd.h"
#include "platform/network/socket_address.h"
#include "tests/server/peer.h"
#include "tests/server/transports/transport.h"

namespace {

constexpr char kServiceName[] = "QBServer";
constexpr uint16_t kTcpPort = 1456;
constexpr uint32_t kLoopbackNetwork = 127;

class CNetworkSession : public CRemoteSession {
public:
    explicit CNetworkSession(CServer& server) : m_peer(server, *this) {}

    /// The net window deletes the session next.
    void OnHangup(HangupReason) override {}

private:
    CPeer m_peer;
};

struct CNetworkListener : CListener {
    explicit CNetworkListener(CServer& server) : window([&server] { return std::make_unique<CNetworkSession>(server); })
    {
    }

    CServerNetWnd window;
};

/// The sample's passwords are no secret, so no other machine may call.
std::unique_ptr<CListener> ListenOnTcp(CServer& server, const std::string& address)
{
    if (ParseDottedAddress(address).value_or(0) >> 24 != kLoopbackNetwork)
        return nullptr;
    return ListenOnNetwork(server, PROTOCOLTYPE::TcpIp, address, kTcpPort);
}

const CTransportTable kTransports{{"tcp", ListenOnTcp}};

} // namespace

std::unique_ptr<CListener> ListenOnNetwork(CServer& server, PROTOCOLTYPE protocol, const std::string& station,
                                           uint16_t wordParam)
{
    auto listener = std::make_unique<CNetworkListener>(server);
    // When registration fails, the listener and its window are destroyed here.
    if (!listener->window.Register(station, kServiceName, wordParam, protocol))
        return nullptr;
    return listener;
}
