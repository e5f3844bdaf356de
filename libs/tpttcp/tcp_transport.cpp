#include "libs/tpttcp/tcp_transport.h"

#include "libs/tptmgr/registrants.h"
#include "libs/tptres/message_ids.h"
#include "platform/core/byte_order.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/input.h"

#include <array>

namespace {

enum InitError {
    kNoFreeSlot = -1,
    kTooManyRegistrants = -5,
    kStartupFailed = -11,
    kNoListenSocket = -12,
    kBindFailed = -13,
    kNoListenAddress = -14,
    kListenFailed = -15,
};

constexpr uint16_t kSocketsVersion = 0x0101;
constexpr uint16_t kDefaultPort = 1456;
constexpr int kMaxServedRegistrants = 11;
constexpr size_t kMaxClientConnections = 10;
constexpr size_t kMaxServerConnections = 351;
constexpr int kBacklog = 5;
constexpr uint8_t kInternetFamily = 2;

/// The host name that asks for port 0.
constexpr std::string_view kPortlessHost = "localhosts";

/// The address as other stations get to see it: family, port and host, the last two in network order.
std::array<uint8_t, 16> PackAddress(SocketAddress address)
{
    std::array<uint8_t, 16> packed{kInternetFamily};
    WriteBigEndian(std::span(packed).subspan(2, sizeof address.port), address.port);
    WriteBigEndian(std::span(packed).subspan(4, sizeof address.host), address.host);
    return packed;
}

} // namespace

CTcpTransport::CTcpTransport(WNDPROC windowProc)
    : m_frame({.className = "WinSockNotify",
               .windowTitle = "Windows Sockets Window",
               .windowProc = windowProc,
               .reusesSlots = true,
               .postsNotices = true})
{
}

LRESULT CTcpTransport::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WMU_PACKET_RECEIVED)
        return m_frame.WindowProc(window, message, wParam, lParam);
    OnSocketEvent(static_cast<SOCKET>(wParam), LowPart(lParam));
    return 0;
}

int CTcpTransport::Init(int rgstIdx, const char* stationName, LOGTRACEPROC logTrace)
{
    const int slot = m_frame.OpenSlot(rgstIdx, logTrace);
    if (slot == kNoSlot) {
        OutputDebugString(Format("[TCP/IP] open:TCPIdx unavailable for rgstIdx=%d\n", rgstIdx));
        return kNoFreeSlot;
    }
    if (!StartSockets(slot))
        return kStartupFailed;
    if (slot >= kMaxServedRegistrants) {
        m_frame.Log(slot, "[TCP/IP] err:max registrants");
        TptSetLastErr(TptError::TooManyRegistrants);
        return kTooManyRegistrants;
    }

    const bool isServer = TptGetAppType(rgstIdx) == APPTYPE::Server;
    m_registrants[slot].maxConnections = isServer ? kMaxServerConnections : kMaxClientConnections;
    return isServer ? StartServer(slot, stationName ? stationName : "") : kTptVersion;
}

bool CTcpTransport::StartSockets(int slot)
{
    WSADATA data;
    const int error = WSAStartup(kSocketsVersion, data);
    const auto dotted = [](uint16_t version) { return Format("%x.%x", version & 0xFF, version >> 8); };
    m_frame.Detail(slot, "[TCP/IP] WSAStartup:rc=%d ver req=%s high=%s agree=%s IP framesize=0", error,
                   dotted(kSocketsVersion), dotted(data.wHighVersion), dotted(data.wVersion));
    return m_registrants[slot].socketsStarted = error == 0;
}

int CTcpTransport::StartServer(int slot, const std::string& stationName)
{
    const SOCKET listener = m_registrants[slot].listener = OpenSocket();
    if (listener == kNoSocket) {
        m_frame.Log(slot, "[TCP/IP] open listen socket %X failed, rc=%d", listener, WSAGetLastError());
        TptSetLastErr(TptError::Failed);
        return kNoListenSocket;
    }

    const std::optional<SocketAddress> address =
        stationName.empty() ? SocketAddress{0, GetPort(slot)} : GetHostAddress(slot, XCALLTYPE::Name, stationName);
    if (!address) {
        m_frame.Log(slot, "[TCP/IP] err:set specific addr");
        TptSetLastErr(TptError::BadName);
        return kNoListenAddress;
    }
    if (!Bind(listener, *address)) {
        m_frame.Log(slot, "[TCP/IP] bind socket %X failed, rc=%d", listener, WSAGetLastError());
        TptSetLastErr(TptError::Failed);
        return kBindFailed;
    }

    const int rgstIdx = m_frame.FindUpper(slot);
    if (!Listen(rgstIdx))
        return kListenFailed;
    m_frame.Log(slot, "[TCP/IP] listen socket %X opened/bound to %s%s", listener, FormatDottedAddress(address->host),
                address->host == 0 ? " (all TCP-configured adapters)" : "");
    const auto source = PackAddress(*address);
    TptAddSrcToList(rgstIdx, source.size(), source.data(), stationName.size(), stationName.data());
    return kTptVersion;
}

int CTcpTransport::Shutdown(int rgstIdx)
{
    const int slot = FindSlot(rgstIdx);
    if (slot == kNoSlot)
        return kNoSlot;
    ReleaseSlot(slot);
    m_frame.Detail(slot, "TptShutdown:TCPIdx=%d,registrants=%d TCPServers=%d", slot,
                   m_frame.CountRegistrations(APPTYPE::Client), m_frame.CountRegistrations(APPTYPE::Server));
    return slot;
}

void CTcpTransport::Abort(int rgstIdx, HCONNECTION connection)
{
    MessageBeep();
    if (rgstIdx != kNoRegistration)
        return Hangup(rgstIdx, connection);
    for (int slot = 0; slot < kMaxRegistrants; ++slot) {
        if (m_frame.FindUpper(slot) != kNoRegistration)
            ReleaseSlot(slot);
    }
}

void CTcpTransport::ReleaseSlot(int slot)
{
    tagTCPClients& registrant = m_registrants[slot];
    CloseSocket(registrant.listener);
    registrant.connections.clear();
    if (registrant.socketsStarted)
        WSACleanup();
    registrant = {};

    m_frame.CloseSlot(slot);
    if (!m_frame.HasRegistrations())
        m_frame.DestroyNotifyWindow();
}

HCONNECTION CTcpTransport::Call(int rgstIdx, XCALLTYPE callType, const std::string& target)
{
    const int slot = FindSlot(rgstIdx);
    if (slot == kNoSlot)
        return kNoSocket;
    const std::optional<SocketAddress> address = GetHostAddress(slot, callType, target);
    if (!address) {
        TptSetLastErr(TptError::HostNotFound);
        return kNoSocket;
    }

    const SOCKET socket = OpenSocket();
    if (socket == kNoSocket) {
        m_frame.Log(slot, "Failed to open CALL socket=%X rc=%d", socket, WSAGetLastError());
        TptSetLastErr(TptError::Failed);
        return kNoSocket;
    }
    if (!Connect(socket, *address)) {
        m_frame.Log(slot, "Failed to connect to %s, rc=%d", target, WSAGetLastError());
        TptSetLastErr(TptError::Failed);
        CloseSocket(socket);
        return kNoSocket;
    }
    m_frame.Detail(slot, "connected to %s", target);
    return AddConnection(slot, socket) ? socket : kNoSocket;
}

bool CTcpTransport::Listen(int rgstIdx)
{
    const int slot = FindSlot(rgstIdx);
    if (slot == kNoSlot)
        return false;
    const SOCKET listener = m_registrants[slot].listener;
    if (IsListening(listener))
        return true;

    if (!WSAAsyncSelect(listener, m_frame.GetNotifyWindow(), WMU_PACKET_RECEIVED, FD_ACCEPT)) {
        m_frame.Detail(slot, "listen err:%d", WSAGetLastError());
        TptSetLastErr(TptError::Failed);
        return false;
    }
    if (!::Listen(listener, kBacklog)) {
        m_frame.Log(slot, "[TCP/IP] listen failed, rc=%d", WSAGetLastError());
        return false;
    }
    return true;
}

bool CTcpTransport::Send(int rgstIdx, HCONNECTION connection, std::span<const uint8_t> message)
{
    const int slot = FindSlot(rgstIdx);
    if (slot == kNoSlot)
        return false;
    if (message.size() > kMaxTptMessageLength) {
        m_frame.Log(slot, "[TCP/IP] WRITE Err:msgLen %ld exceeds max!", message.size());
        return false;
    }
    auto& connections = m_registrants[slot].connections;
    const auto found = connections.find(connection);
    if (found == connections.end()) {
        m_frame.Log(slot, "[TCP/IP] WRITE:connID=0x%X CB not found!", connection);
        return false;
    }
    return found->second.Send(message);
}

void CTcpTransport::Hangup(int rgstIdx, HCONNECTION connection)
{
    const int slot = FindSlot(rgstIdx);
    if (slot == kNoSlot)
        return;
    m_frame.Detail(slot, "[TCP/IP] hangup socket %X", connection);
    m_registrants[slot].connections.erase(connection);
}

int CTcpTransport::FindSlot(int rgstIdx) const
{
    const int slot = m_frame.FindLower(rgstIdx);
    if (slot == kNoSlot)
        OutputDebugString(Format("[TCP/IP] findlower:TCPIdx not found for rgstIdx=%d\n", rgstIdx));
    return slot;
}

uint16_t CTcpTransport::GetPort(int slot) const
{
    const uint16_t port = TptGetWordParam(m_frame.FindUpper(slot));
    return port ? port : kDefaultPort;
}

std::optional<SocketAddress> CTcpTransport::GetHostAddress(int slot, XCALLTYPE callType, const std::string& host) const
{
    const bool byName = callType == XCALLTYPE::Name;
    if (const std::optional<uint32_t> address = byName ? ResolveHostName(host) : ParseDottedAddress(host))
        return SocketAddress{*address, host == kPortlessHost ? uint16_t{0} : GetPort(slot)};

    if (byName) {
        const std::string text = Format(m_frame.LoadMessage(TptMessage::kHostNotResolved), host, WSAGetLastError());
        m_frame.Log(slot, "%s", text);
        MessageBox(nullptr, text, "TPTTCP Error", MB_ICONHAND);
    }
    return std::nullopt;
}

bool CTcpTransport::AddConnection(int slot, SOCKET socket)
{
    const HWND window = m_frame.GetNotifyWindow();
    if (!WSAAsyncSelect(socket, window, WMU_PACKET_RECEIVED, FD_READ | FD_CLOSE)) {
        m_frame.Detail(slot, "[TCP/IP]:socket %X err %d on req notify %X", socket, WSAGetLastError(), window);
        TptSetLastErr(TptError::Failed);
        CloseSocket(socket);
        return false;
    }

    tagTCPClients& registrant = m_registrants[slot];
    if (registrant.connections.size() >= registrant.maxConnections) {
        CloseSocket(socket);
        return false;
    }
    registrant.connections.try_emplace(socket, m_frame, slot, socket);
    m_frame.Detail(slot, "socket %X rcvsize=%d sndsize=%d", socket, GetReceiveBufferSize(socket),
                   GetSendBufferSize(socket));
    return true;
}

void CTcpTransport::OnSocketEvent(SOCKET socket, int event)
{
    for (int slot = 0; slot < kMaxRegistrants; ++slot) {
        tagTCPClients& registrant = m_registrants[slot];
        if (socket == registrant.listener)
            return HandleAccept(slot);

        const auto found = registrant.connections.find(socket);
        if (found == registrant.connections.end())
            continue;

        // The close event comes after the last byte, so every whole frame has been posted by then.
        if (event == FD_CLOSE || !found->second.HandleRead()) {
            registrant.connections.erase(found);
            m_frame.NotifyHangup(slot, socket, HANGUPTYPE::hangupRemote);
        }
        return;
    }
}

void CTcpTransport::HandleAccept(int slot)
{
    const SOCKET socket = Accept(m_registrants[slot].listener);
    if (socket != kNoSocket && AddConnection(slot, socket))
        m_frame.NotifyCall(slot, socket, "NoName");
}
