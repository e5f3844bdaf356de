/*
 * Joins registrations to the IPX/SPX driver. Init opens a slot, starts the driver if it is not
 * running, opens the sockets and posts the blocks that receive. The driver's completions are only
 * posted as block ids to the notify window, whose WindowProc passes them on to the connections or
 * the advertising. Requests from above first go through FindStartedSlot, which turns away a
 * registration that has no open slot, driver or IPX socket. Shutdown and Abort close the sockets,
 * and with the last registration the driver and the window go too.
 */
#include "libs/tptspx/spx_transport.h"

#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/targets.h"
#include "libs/tptres/message_ids.h"
#include "libs/tptspx/waiting.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Init returns one of these in place of kTptVersion.
enum InitError {
    kNoFreeSlot = -1,
    kDriverFailed = -17,
    kSocketFailed = -18,
    kNameInUse = -19,
};

/// A setting and its bounds.
struct Setting {
    // Values outside the bounds are moved to the nearest one: with bounds 4 and 32, 100 becomes 32
    // and 1 becomes 4.
    int Read() const { return std::clamp(CProfile(file).GetInt(section, key, fallback), least, most); }

    const char* file;
    const char* section;
    const char* key;
    int fallback;
    int least;
    int most;
};

// The fallback is also the upper bound here and for servers, so the setting can only lower the
// number.
constexpr Setting kClientReceiveBlocks{"ZARVO.INI", "SPX", "NUMCLIENTNETCBS", 32, 4, 32};
constexpr Setting kServerReceiveBlocks{"ZARVO.INI", "SPX", "NUMSERVERNETCBS", 64, 24, 64};
// The lower bound of 2 KB makes 4 packets of 512 bytes, which keeps the segment size that Send
// divides by above zero.
constexpr Setting kSegmentKilobytes{kProgramProfile, "Vantrell", "BlockSize", 6, 2, 32};

constexpr uint16_t kDefaultServerSocket = 0x864F;
// Zero asks IPX to pick a free socket number.
constexpr uint16_t kDynamicSocket = 0;
constexpr int kClientRequestBlocks = 52;
constexpr int kServerRequestBlocks = 104;
constexpr int kClientDatagramBlocks = 4;
constexpr int kServerDatagramBlocks = 20;
constexpr int kListens = 4;
// Four bytes of network and six of node, without the socket.
constexpr size_t kNetworkAndNodeSize = 10;

TptError ToError(SpxInitResult result)
{
    if (result == SpxInitResult::NoResources)
        return TptError::OutOfMemory;
    return result == SpxInitResult::AccessDenied ? TptError::AccessDenied : TptError::InvalidFunction;
}

IPXAddress GetOwnAddress(uint16_t socket)
{
    IPXAddress address = IPXGetInternetworkAddress();
    address.socket = socket;
    return address;
}

} // namespace

// Notices are sent, not posted, so they can overtake messages in the queue; CSpxConnections orders
// its hang-ups with that in mind.
CSpxTransport::CSpxTransport(WNDPROC windowProc)
    : m_frame({.className = "IPXNotify",
               .windowTitle = "IPX Window",
               .windowProc = windowProc,
               .reusesSlots = false,
               .postsNotices = false})
{
}

LRESULT CSpxTransport::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WMU_HANGUP_RECEIVED) {
        m_connections.OnEnding(static_cast<HCONNECTION>(wParam), static_cast<HANGUPTYPE>(lParam));
    } else if (message != WMU_PACKET_SENT && message != WMU_PACKET_RECEIVED) {
        return m_frame.WindowProc(window, message, wParam, lParam);
    } else if (tagXECB* block = m_blocks.Find(lParam)) {
        // The lookup by id has already dropped messages whose block was released while they were
        // waiting in the queue.
        if (message == WMU_PACKET_SENT)
            m_connections.OnSent(*block);
        else if (block->byCommand == BlockCommand::IpxListen)
            OnDatagram(*block);
        else
            m_connections.OnReceived(*block);
    }
    return 0;
}

// Posts the id instead of a pointer, because the block may be released before the message is
// handled.
void CSpxTransport::OnSendCompleted(const tagXECB& block) const
{
    PostMessage(m_frame.GetNotifyWindow(), WMU_PACKET_SENT, 0, block.id);
}

void CSpxTransport::OnReceiveCompleted(const tagXECB& block) const
{
    // SPX packets count as in use from here until CSpxConnections takes the block back. Datagrams
    // are not counted.
    if (block.header.packetType == IpxPacketType::Spx)
        TptIncrementCBInUse(m_frame.FindUpper(block.slot));
    PostMessage(m_frame.GetNotifyWindow(), WMU_PACKET_RECEIVED, 0, block.id);
}

// Empty or failed datagrams are not passed on, but their block listens again unless the code says
// that it is of no more use.
void CSpxTransport::OnDatagram(tagXECB& block)
{
    if (block.completionCode == IpxCode::Success && !block.data.empty())
        m_advertising.OnPacket(block);
    if (NoteReceiveFailure(block.completionCode))
        m_blocks.Retire(block);
    else
        IPXListenForPacket(block);
}

int CSpxTransport::Init(int rgstIdx, const std::string& stationName, LOGTRACEPROC logTrace)
{
    const int slot = m_frame.OpenSlot(rgstIdx, logTrace);
    if (slot == kNoSlot)
        return kNoFreeSlot;
    // Filled in before the settings are read and the driver is started, because both look up the
    // role here.
    Registrant& registrant = m_registrants[slot] = {TptGetAppType(rgstIdx) == APPTYPE::Server};
    const int receiveBlocks = ReadSettings(slot);
    if (!m_driverStarted && !StartDriver(slot))
        return kDriverFailed;

    const bool isServer = registrant.isServer;
    // The slot just opened is counted too, so more than one means that another server came first.
    // Servers share the one service socket: a further server only notes its number and opens no
    // SPX socket, posts no receives and doesn't advertise.
    if (isServer && m_frame.CountRegistrations(APPTYPE::Server) > 1) {
        registrant.ipxSocket = kSapSocket;
        return kTptVersion;
    }
    if (!OpenSocket(slot, "IPX", isServer ? kSapSocket : kDynamicSocket, registrant.ipxSocket) ||
        !OpenSocket(slot, "SPX", isServer ? GetServerSpxSocket(slot) : kDynamicSocket, registrant.spxSocket))
        return kSocketFailed;

    // The registration is listed under its station name with the SPX socket in its address, so
    // this has to wait until that socket is open.
    const auto source = GetOwnAddress(registrant.spxSocket).Pack();
    TptAddSrcToList(rgstIdx, source.size(), source.data(), stationName.size(), stationName.data());
    return StartReceiving(slot, stationName, receiveBlocks);
}

/// Returns how many SPX receive blocks to start with.
int CSpxTransport::ReadSettings(int slot)
{
    const bool isServer = m_registrants[slot].isServer;
    if (!isServer) {
        const size_t segmentSize = kSegmentKilobytes.Read() * size_t{1024};
        // The segment size is set by an argument of this log call, so the call can't be removed on
        // its own. With the default of 6 KB it is 6144 / 512 = 12 packets. The value is shared by
        // all connections, and only clients set it.
        m_frame.Log(slot, "blocksize=%u pkts per=%u", segmentSize, m_connections.SetSegmentSize(segmentSize));
    }
    const int receiveBlocks = (isServer ? kServerReceiveBlocks : kClientReceiveBlocks).Read();
    m_frame.SetReceiveBlocks(slot, receiveBlocks);
    m_frame.Log(slot, "SPXClients=%d,SPXServers=%d,nECBs=%d", m_frame.CountRegistrations(APPTYPE::Client),
                m_frame.CountRegistrations(APPTYPE::Server), receiveBlocks);
    return receiveBlocks;
}

bool CSpxTransport::StartDriver(int slot)
{
    const int watchdog = CProfile("TPT.INI").GetInt("SPX", "WATCHDOG", 1);
    m_frame.Log(slot, "watchdog=%d", watchdog);
    m_connections.SetWatchdog(watchdog != 0);

    SpxDriverInfo info;
    // Given the same size as the blocks that PostReceives adds.
    const SpxInitResult result = SPXInitialize(kSpxReceiveSize, info);
    m_frame.Log(slot, "SPX init, V.%d.%d, ecb max=%d ,conn max=%d avail=%d, rc=0x%x", info.majorVersion,
                info.minorVersion, m_registrants[slot].isServer ? kServerRequestBlocks : kClientRequestBlocks,
                info.maxConnections, info.availableConnections, result);
    // A driver that was already initialized serves as well as one just installed.
    m_driverStarted = result == SpxInitResult::Installed || result == SpxInitResult::AlreadyInitialized;
    if (!m_driverStarted) {
        TptSetLastErr(ToError(result));
        m_frame.Log(slot, m_frame.LoadMessage(TptMessage::kIpxInitFailed), result);
    }
    return m_driverStarted;
}

// Writes the number to `opened` only on success. Otherwise the registrant's socket stays as it
// was, and closing skips it if it is zero.
bool CSpxTransport::OpenSocket(int slot, const char* protocol, uint16_t number, uint16_t& opened)
{
    const bool isServer = m_registrants[slot].isServer;
    if (!OpenIpxSocket(m_frame, slot, number, Format("%s %s", isServer ? "SERVER" : "CLIENT", protocol).c_str()))
        return false;
    opened = number;
    m_frame.Log(slot, "opened %s's %s socket, %X", isServer ? "server" : "client", protocol, number);
    m_frame.Detail(slot, "%s%sAddress %s", isServer ? "Server" : "Client", protocol,
                   FormatIpxAddress(GetOwnAddress(number)));
    return true;
}

int CSpxTransport::StartReceiving(int slot, const std::string& stationName, int receiveBlocks)
{
    // Copies, which stay valid if the registrant is reset while advertising waits.
    const auto [isServer, ipxSocket, spxSocket] = m_registrants[slot];
    const int rgstIdx = m_frame.FindUpper(slot);
    const int datagramBlocks = isServer ? kServerDatagramBlocks : kClientDatagramBlocks;
    // Posted before advertising, which has to hear on these blocks whether another server has the
    // name.
    for (int i = 0; i < datagramBlocks; ++i)
        IPXListenForPacket(m_blocks.Add(slot, BlockCommand::IpxListen, ipxSocket, "rcvdg", kMaxDatagramLength));
    m_frame.Log(slot, "rgstIdx=%d,SPXIdx=%d, %d rcv datagrams posted!", rgstIdx, slot, datagramBlocks);

    if (isServer && !m_advertising.netServerAdvertise(slot, stationName, spxSocket)) {
        const std::string text = Format(m_frame.LoadMessage(TptMessage::kServerNameInUse), stationName);
        m_frame.Log(slot, "%s", text);
        MessageBox(nullptr, text, "Tpt Error", MB_ICONERROR);
        return kNameInUse;
    }
    // Advertising waits, and the registration may have ended meanwhile.
    if (m_frame.FindUpper(slot) != rgstIdx)
        return kNoFreeSlot;

    // Receives and listens come after the advertisement, so a server whose name is taken accepts
    // no calls.
    m_connections.PostReceives(slot, spxSocket, receiveBlocks);
    m_frame.Log(slot, "RgstIdx=%d,SPXIdx=%d, %d Receives posted!", rgstIdx, slot, receiveBlocks);
    if (isServer) {
        for (int i = 0; i < kListens; ++i)
            m_connections.Listen(slot, spxSocket);
        m_frame.Log(slot, "rgstIdx=%d,SPXIdx=%d, %d Listens posted!", rgstIdx, slot, kListens);
    }
    return kTptVersion;
}

int CSpxTransport::Shutdown(int rgstIdx)
{
    const int slot = m_frame.FindLower(rgstIdx);
    if (slot == kNoSlot)
        return kNoSlot;
    m_frame.CloseSlot(slot);
    // The target list points to names that the advertising owns, so it is emptied before Terminate
    // can clear them.
    TptClearTgtList(rgstIdx);

    const bool isServer = m_registrants[slot].isServer;
    // This slot is already closed and no longer counted. A client has an IPX socket of its own and
    // closes it, while the servers' shared one stays open until the last server leaves.
    if (!isServer || m_frame.CountRegistrations(APPTYPE::Server) == 0) {
        CloseIpxSocket(slot);
        if (isServer)
            m_advertising.AnnounceShutdown(slot);
    }
    CloseSpxSocket(slot);
    m_registrants[slot] = {};
    TptClearSrcList(rgstIdx);
    if (!m_frame.HasRegistrations())
        Terminate(slot);
    m_frame.Detail(slot, "TptShutdown:SPXIdx=%d,SPXClients=%d SPXServers=%d", slot,
                   m_frame.CountRegistrations(APPTYPE::Client), m_frame.CountRegistrations(APPTYPE::Server));
    return slot;
}

void CSpxTransport::CloseIpxSocket(int slot)
{
    // Taken out first, so that FindStartedSlot refuses the slot from here on and a second close
    // does nothing.
    const uint16_t socket = std::exchange(m_registrants[slot].ipxSocket, 0);
    if (socket == 0)
        return;
    // Cancel, close, release: the driver may still write to a pending block, so its memory is
    // given up last.
    m_blocks.CancelAll(slot, socket, BlockCommand::IpxListen);
    IPXCloseSocket(socket);
    m_blocks.ReleaseAll(socket);
    m_frame.Log(slot, "closed %s's IPX socket %X", m_registrants[slot].isServer ? "server" : "client", socket);
}

void CSpxTransport::CloseSpxSocket(int slot)
{
    // Zero for a further server, for an Init that failed before opening it, and after an earlier
    // Abort.
    const uint16_t socket = std::exchange(m_registrants[slot].spxSocket, 0);
    if (socket == 0)
        return;
    if (m_registrants[slot].isServer)
        m_blocks.CancelAll(slot, socket, BlockCommand::SpxListenForConnection);
    m_blocks.CancelAll(slot, socket, BlockCommand::SpxListen);
    IPXCloseSocket(socket);
    m_blocks.ReleaseAll(socket);
    // Drops the connections without hang-up notices.
    m_connections.ForgetAll(slot);
    m_frame.Log(slot, "closed SPX socket %X", socket);
}

// Clearing the servers and stopping the driver both happen in arguments of log calls, which
// therefore can't be dropped. The driver is stopped only if it was started, and the next Init
// starts it again.
void CSpxTransport::Terminate(int slot)
{
    m_frame.Log(slot, "SPXIdx=%d, %d SAPNodes freed!", slot, m_advertising.Clear());
    if (std::exchange(m_driverStarted, false))
        m_frame.Log(slot, "SPX deinit, rc=0x%x", IPXSPXDeinit());
    m_frame.DestroyNotifyWindow();
}

// With a registration, aborts one connection. Without one, closes everything and, unlike Shutdown,
// tells the network nothing.
void CSpxTransport::Abort(int rgstIdx, HCONNECTION connection)
{
    MessageBeep();
    if (rgstIdx != kNoRegistration) {
        const int slot = FindStartedSlot(rgstIdx);
        if (slot == kNoSlot)
            return;
        // The first such call closes the whole SPX socket, and later ones, for whichever
        // registration, only abort their connection until a full abort resets the flag.
        if (!std::exchange(m_abortClosedSocket, true))
            CloseSpxSocket(slot);
        return m_connections.Abort(connection);
    }

    m_abortClosedSocket = false;
    for (int slot = 0; slot < kMaxRegistrants; ++slot) {
        if (m_frame.FindUpper(slot) == kNoRegistration)
            continue;
        TptClearTgtList(m_frame.FindUpper(slot));
        CloseIpxSocket(slot);
        CloseSpxSocket(slot);
        m_frame.CloseSlot(slot);
        // The driver and window go as soon as the last open slot is closed, inside the loop. The
        // slots after it are unused and skipped.
        if (!m_frame.HasRegistrations())
            Terminate(slot);
    }
}

bool CSpxTransport::ServerQuery(int rgstIdx, QUERYTYPE type)
{
    const int slot = FindStartedSlot(rgstIdx);
    return slot != kNoSlot && m_advertising.Query(slot, m_registrants[slot].ipxSocket, type);
}

// Returns 0 when the server is not found or the call fails. Blocks until then, though messages are
// handled meanwhile.
HCONNECTION CSpxTransport::Call(int rgstIdx, XCALLTYPE callType, const void* target)
{
    const int slot = FindStartedSlot(rgstIdx);
    if (slot == kNoSlot)
        return 0;
    const CursorId cursor = SetCursor(IDC_WAIT);
    HCONNECTION connection = 0;
    std::optional<IPXAddress> server = FindServer(slot, callType, target);
    // Looking up a name may wait for answers, and the registration can end during that time, so it
    // is checked again.
    if (server && FindStartedSlot(rgstIdx) == slot) {
        // Replaces the socket in either case, because a target given as an address has none.
        // Client and server therefore need the same word parameter, or both the default.
        server->socket = GetServerSpxSocket(slot);
        connection = m_connections.Call(slot, m_registrants[slot].spxSocket, *server);
    }
    SetCursor(cursor);
    return connection;
}

std::optional<IPXAddress> CSpxTransport::FindServer(int slot, XCALLTYPE callType, const void* target)
{
    // A target that is not a name is raw bytes and must hold at least the ten read here.
    if (callType != XCALLTYPE::Name)
        return IPXAddress::Unpack({static_cast<const uint8_t*>(target), kNetworkAndNodeSize});

    const std::string name = static_cast<const char*>(target);
    ShowProgress(m_frame.FindUpper(slot), Format(m_frame.LoadMessage(TptMessage::kQueryForServer), name));
    const std::optional<IPXAddress> server = m_advertising.addrOfServerName(slot, m_registrants[slot].ipxSocket, name);
    if (!server)
        ShowProgress(m_frame.FindUpper(slot), Format(m_frame.LoadMessage(TptMessage::kServerNotFound), name));
    return server;
}

bool CSpxTransport::Listen(int rgstIdx)
{
    const int slot = FindStartedSlot(rgstIdx);
    // FindStartedSlot looks at the IPX socket only, so the SPX socket is checked here; a further
    // server has none.
    if (slot == kNoSlot || m_registrants[slot].spxSocket == 0)
        return false;
    m_connections.Listen(slot, m_registrants[slot].spxSocket);
    return true;
}

bool CSpxTransport::Send(int rgstIdx, HCONNECTION connection, const uint8_t* data, size_t length, void* bracket)
{
    const int slot = FindStartedSlot(rgstIdx);
    if (slot == kNoSlot || m_registrants[slot].spxSocket == 0)
        return false;
    // An empty message is allowed, a null pointer is not, even with length 0. The limit is the one
    // OnData applies on arrival, where a longer message would end the connection.
    if (!data || length > kMaxTptMessageLength) {
        m_frame.Detail(slot, data ? "Invalid send msg length(>32767)!" : "NULL send msg!");
        return false;
    }
    return m_connections.Send(slot, m_registrants[slot].spxSocket, connection, {data, length}, bracket);
}

void CSpxTransport::Hangup(int rgstIdx, HCONNECTION connection)
{
    // Without a registration there is no socket to send a hang-up on, so the connection is cut off
    // at once.
    if (rgstIdx == kNoRegistration && m_driverStarted)
        return m_connections.Abort(connection);
    const int slot = FindStartedSlot(rgstIdx);
    // Zero is what a failed Call returns, so hanging that up does nothing.
    if (slot != kNoSlot && connection != 0 && m_registrants[slot].spxSocket != 0)
        m_connections.Hangup(slot, m_registrants[slot].spxSocket, connection);
}

bool CSpxTransport::SendDatagram(int rgstIdx, const void* target, std::span<const uint8_t> data)
{
    const int slot = FindStartedSlot(rgstIdx);
    if (slot == kNoSlot)
        return false;
    // The posted datagram blocks are this long, so more would not fit at the receiving end.
    if (data.size() > kMaxDatagramLength) {
        TptSetLastErr(TptError::InvalidFunction);
        return false;
    }
    // The target is either the broadcast text or a packed address with its socket. The text is
    // tested first, since anything else is read as raw bytes.
    const bool broadcast =
        std::strncmp(static_cast<const char*>(target), kBroadcastTarget, sizeof kBroadcastTarget) == 0;
    const IPXAddress destination =
        broadcast ? kSapBroadcast : IPXAddress::Unpack({static_cast<const uint8_t*>(target), IPXAddress::kSize});
    m_blocks.SendDatagram(slot, m_registrants[slot].ipxSocket, destination, data, "snddg");
    m_frame.Detail(slot, "snd dgm to %s", FormatIpxAddress(destination));
    return true;
}

int CSpxTransport::FindStartedSlot(int rgstIdx) const
{
    const int slot = m_frame.FindLower(rgstIdx);
    return slot != kNoSlot && m_driverStarted && m_registrants[slot].ipxSocket != 0 ? slot : kNoSlot;
}

// Used for the socket a server opens as well as for the one a client calls, which keeps the two
// alike when neither sets a parameter.
uint16_t CSpxTransport::GetServerSpxSocket(int slot) const
{
    const uint16_t socket = TptGetWordParam(m_frame.FindUpper(slot));
    return socket ? socket : kDefaultServerSocket;
}
