/*
 * Tests the IPX/SPX transport in two ways: against an echo server in a process of its own, and
 * against a plain UDP socket that plays the other station byte by byte. Packets are written and
 * compared as hexadecimal text, which `NodeOf`, `Zeros` and `Entry` put together. The wire tests
 * run on a test clock, so waits and timeouts pass without real time, while received packets and
 * notices are drained by pumping this process's events.
 */
#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/targets.h"
#include "platform/controls/list_box.h"
#include "platform/core/clock.h"
#include "platform/network/socket_address.h"
#include "platform/network/stations.h"
#include "platform/window/event_sources.h"
#include "tests/libs/registrant.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback.h"
#include "tests/support/station.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr auto kSpx = PROTOCOLTYPE::IpxSpx;
constexpr int kGenerousSeconds = 30;
// Offsets of the four bytes that hold the IP address, within the destination and source nodes of
// the IPX header. A node has six bytes, of which the first two are zero here.
constexpr size_t kDestinationHost = 12;
constexpr size_t kSourceHost = 24;
constexpr size_t kIpxHeaderSize = 30;
constexpr char kEveryNode[] = "00 00 00 00 FF FF FF FF FF FF";

/// The network and node of the station with that IP address.
std::string NodeOf(const std::string& address)
{
    const uint32_t host = *ParseDottedAddress(address);
    return Format("00 00 00 00 00 00 %02X %02X %02X %02X", host >> 24, host >> 16 & 255, host >> 8 & 255, host & 255);
}

std::string Zeros(size_t count)
{
    return Hex(Bytes(count));
}

Bytes CountingBytes(size_t count)
{
    // The period of 251 does not divide the packet size: byte 512 is 10 and not 0, so a packet
    // lost, doubled or out of place changes the message.
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

/// A station that is nothing but a UDP socket.
class CPlainStation {
public:
    CPlainStation()
    {
        const sockaddr_in own = ToSystemAddress(address);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own), 0);
        // The handler is looked up at each packet, so a test may replace `onPacket` at any time. A
        // failed read gives -1, which becomes an empty packet.
        m_watch.emplace(m_socket, CDescriptorWatch::Readable, [this](unsigned) {
            Bytes packet(1500);
            packet.resize(std::max<ssize_t>(recv(m_socket, packet.data(), packet.size(), MSG_DONTWAIT), 0));
            onPacket(std::move(packet));
        });
    }

    ~CPlainStation()
    {
        // The watch goes first, since it must not outlive the descriptor it watches.
        m_watch.reset();
        close(m_socket);
    }

    void Send(const std::string& to, const Bytes& packet) const
    {
        const sockaddr_in peer = ToSystemAddress(to);
        sendto(m_socket, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    }

    /// From the socket 0x0452. The destination and what follows the IPX header are in hexadecimal.
    void Send(const std::string& to, int type, const std::string& destination, const std::string& rest) const
    {
        // The length counts the header: the four bytes "00 01 05 75" give 34, written 0022.
        // `destination` must hold network, node and socket, twelve bytes in all.
        const size_t length = kIpxHeaderSize + FromHex(rest).size();
        Send(to, FromHex(Format("FFFF %04X 00 %02X %s %s 0452 %s", length, type, destination, NodeOf(address), rest)));
    }

    Bytes Take()
    {
        // On a timeout a packet of 60 zero bytes stands in, long enough for `TakeData` to cut off
        // the 90 characters of the header, so the comparison fails without an exception.
        if (!PumpUntil([&] { return !received.empty(); }))
            return Bytes(2 * kIpxHeaderSize);
        const Bytes first = received.front();
        received.erase(received.begin());
        return first;
    }

    /// What follows the IPX header of the next packet.
    std::string TakeData() { return Hex(Take()).substr(3 * kIpxHeaderSize); }

    const std::string address = UniqueLoopbackAddress();
    std::vector<Bytes> received;
    std::function<void(Bytes)> onPacket = [this](Bytes packet) { received.push_back(std::move(packet)); };

private:
    static sockaddr_in ToSystemAddress(const std::string& host)
    {
        // All stations share one port and differ in their address alone.
        return {.sin_family = AF_INET,
                .sin_port = htons(Stations().ipxPort),
                .sin_addr = {htonl(*ParseDottedAddress(host))}};
    }

    int m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::optional<CDescriptorWatch> m_watch;
};

/// How often the process has waited since it started.
long CountWaits(int processId)
{
    // The kernel's count of voluntary context switches serves as the measure. The result is -1 if
    // the process or the line is not there.
    std::ifstream status(Format("/proc/%d/status", processId));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("voluntary_ctxt_switches:"))
            return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

/// A client here, and the echo server in a process of its own.
class SpxBetweenProcesses : public testing::Test {
protected:
    void SetUp() override
    {
        // The station is set twice: first for the child, then for the client. Waiting for
        // "listening" in between ensures that the server has registered before the setting
        // changes.
        SetStation(serverAddress);
        server.emplace("spx_echo");
        ASSERT_EQ(server->ReadLine(), "listening");
        SetStation(clientAddress, serverAddress, kGenerousSeconds);
        client.emplace(kSpx);
        ASSERT_EQ(client->result, 1);
    }

    /// Expects the greeting, which follows the answer at once.
    HCONNECTION Greeted(HCONNECTION connection)
    {
        // Takes the greeting out of the list, so that later calls of `Take` see the echoes alone.
        EXPECT_NE(connection, 0);
        EXPECT_EQ(client->Take(1), Texts{"[01]"});
        return connection;
    }

    HCONNECTION Call(const std::string& address)
    {
        return Greeted(TptCall(client->index, XCALLTYPE::Address, FromHex(NodeOf(address)).data()));
    }

    void ExpectEchoes(HCONNECTION connection)
    {
        // A message travels with four length bytes in front and EA behind, so 507 bytes fill one
        // packet of 512 and 508 need a second one.
        for (const size_t length : {1, 507, 508, 20000, 32762}) {
            const Bytes message = CountingBytes(length);
            ASSERT_EQ(client->Send(connection, message), 1);
            ASSERT_TRUE(client->Take(1) == Texts{"[" + Hex(message) + "]"}) << length;
        }
    }

    const std::string serverAddress = UniqueLoopbackAddress();
    const std::string clientAddress = UniqueLoopbackAddress();
    std::optional<CChildProcess> server;
    std::optional<CRegistrant> client;
};

/// The server "A" here, and a plain station. Time stands still, so nothing is sent again.
class SpxOnTheWire : public testing::Test {
protected:
    /// A server entry with a name of one letter, for the plain station.
    std::string Entry(char name, int hops = 1) const
    {
        // An entry has 64 bytes: 2 of type, 48 of name, 12 of address and socket, and 2 of hops. A
        // hop count of 16 marks a server that goes down.
        return Format("05 75 %02X %s %s 86 4F 00 %02X", name, Zeros(47), NodeOf(peer.address), hops);
    }

    std::string OwnEntry(int hops = 1) const { return ReplaceAll(Entry('A', hops), NodeOf(peer.address), NodeOf(own)); }
    // The datagram goes to this one station; just the IPX destination inside it names every node.
    void Broadcast(const std::string& data) const { peer.Send(own, 0, std::string(kEveryNode) + "0452", data); }
    void SendSpx(const std::string& rest) const { peer.Send(own, 5, NodeOf(own) + "864F", rest); }

    void StartServer()
    {
        SetStation(own, peer.address);
        server.emplace(kSpx, APPTYPE::Server, "A");
        // Registering sends a query first and the server's own entry second. Both are taken here,
        // so a test starts with nothing received.
        EXPECT_EQ(Hex(peer.Take()), Format("FF FF 00 22 00 00 %s 04 52 %s 04 52 00 01 05 75", kEveryNode, NodeOf(own)));
        EXPECT_EQ(peer.TakeData(), "00 02 " + OwnEntry());
    }

    /// Calls as connection 0x0007.
    HCONNECTION Connect()
    {
        StartServer();
        // The caller gives its own number, 0007, and FFFF for the one it does not know yet. The
        // answer carries the server's number first and 0007 second.
        SendSpx("C0 00 0007 FFFF 0000 0000 00FF");
        EXPECT_EQ(server->Take(1), Texts{"call "});
        const HCONNECTION connection = server->lastConnection;
        EXPECT_EQ(FromHex(peer.TakeData()), FromHex(Format("80 00 %04X 0007 0000 0000 00FF", connection)));
        return connection;
    }

    void SendPacket(HCONNECTION connection, int sequence, const std::string& data, int streamType = 0) const
    {
        // The sequence has to count up from 0 on a new connection. The stream type is 0 for data
        // and 0xFE for the end of the connection.
        SendSpx(Format("00 %02X 0007 %04X %04X 0000 00FF %s", streamType, connection, sequence, data));
    }

    // Members are destroyed in reverse order, so the server deregisters while the clock and the
    // peer still exist.
    CTestClock clock;
    CPlainStation peer;
    const std::string own = UniqueLoopbackAddress();
    std::optional<CRegistrant> server;
};

} // namespace

TEST_F(SpxBetweenProcesses, AnIdleConnectionLetsTheServerSleep)
{
    Call(serverAddress);
    const long before = CountWaits(server->GetProcessId());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long waits = CountWaits(server->GetProcessId()) - before;

    // Its pump looks around every 50 milliseconds when nothing wakes it, and the driver every 100.
    EXPECT_GE(before, 0);
    // Those two rates make about 20 and 10 waits in the measured second, so 100 leaves room for a
    // busy machine but not for a loop that spins.
    EXPECT_LT(waits, 100);
}

TEST_F(SpxBetweenProcesses, ACallByNameCarriesMessagesOfEverySize)
{
    const HCONNECTION connection = Greeted(TptCall(client->index, XCALLTYPE::Name, "ECHO"));
    ExpectEchoes(connection);
    EXPECT_EQ(client->Send(connection, CountingBytes(32763)), 0);

    TptHangup(client->index, connection);
    // The registration goes right after the hangup, so the server has to learn of it without
    // further help from this client.
    client.reset();
    EXPECT_EQ(server->ReadLine(), "hangup");
}

TEST_F(SpxBetweenProcesses, ACallByAddressOutlastsLostPackets)
{
    CPlainStation relay;
    std::minstd_rand dice;
    int dropped = 0;
    relay.onPacket = [&](Bytes packet) {
        const auto hostOf = [](const std::string& address) { return FromHex(NodeOf(address).substr(18)); };
        // The direction is read from the source address, so this must come before that address is
        // overwritten.
        const bool outward = std::ranges::equal(std::span(packet).subspan(kSourceHost, 4), hostOf(clientAddress));
        const std::string& to = outward ? serverAddress : clientAddress;
        std::ranges::copy(hostOf(to), packet.begin() + kDestinationHost);
        // Each end sees the relay as its peer and so sends its replies back through it.
        std::ranges::copy(hostOf(relay.address), packet.begin() + kSourceHost);
        // The first packet is lost in any case, which makes the call itself repeat. After that
        // about one in ten goes, in the same order on each run, as the generator has its default
        // seed.
        if (dropped == 0 || dice() % 10 == 0)
            ++dropped;
        else
            relay.Send(to, packet);
    };
    ExpectEchoes(Call(relay.address));
    EXPECT_GT(dropped, 20);
}

TEST_F(SpxBetweenProcesses, AKilledPeerGivesOneHangupOnEachConnection)
{
    // One connection has messages under way when the server dies and the other is idle, so both
    // ways of noticing the loss are covered.
    const HCONNECTION sending = Call(serverAddress);
    Call(serverAddress);
    server->Kill();

    CTestClock clock;
    char bracket[] = "in vain";
    client->Send(sending, {1});
    client->Send(sending, {2}, bracket);
    const auto wait = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // Time moves in steps of a second with the queue settled after each, so that whatever
            // falls due runs before the next step.
            clock.Advance(1000);
            Settle();
        }
    };
    wait(10);
    EXPECT_EQ(client->Take(0), Texts{});
    wait(60);
    // The bracket comes back although its message was not delivered, and ahead of the hangups. The
    // first message had none and so gives no notice.
    EXPECT_EQ(client->Take(3), (Texts{"sent in vain", "hangup 1", "hangup 0"}));
    EXPECT_EQ(TptGetLastErr(), TptError::ConnectionLost);
}

TEST_F(SpxOnTheWire, CutsAMessageIntoPacketsAndMarksTheSegments)
{
    const HCONNECTION connection = Connect();
    const int64_t start = GetTickCount();
    clock.SetIdleStep(1000);
    // 6140 bytes and the four length bytes make 12 * 512 = 6144, and the closing EA spills into a
    // thirteenth packet, with sequence 12.
    server->Send(connection, Bytes(12 * 512 - 4, 0x55));
    clock.SetIdleStep(0);
    EXPECT_EQ(GetTickCount() - start, 5000) << "one pause, as nothing is acknowledged";

    // An acknowledgement opens the window again, which the retries have narrowed.
    SendSpx(Format("80 00 0007 %04X 0000 0001 00FF", connection));
    ASSERT_TRUE(PumpUntil([&] { return !peer.received.empty() && peer.received.back()[37] == 12; }));

    // Packets that were sent again fall together under their sequence number. Byte 37 is its low
    // byte, which is enough for 13 packets.
    std::map<int, Bytes> bySequence;
    for (const Bytes& packet : peer.received)
        bySequence[packet[37]] = packet;
    std::string marks;
    // Bit 0x10 of the first SPX byte ends a segment: packets 0 to 10 form the first one, 11 and 12
    // the second.
    for (const auto& [sequence, packet] : bySequence)
        marks += packet[30] & 0x10 ? 'E' : '.';
    ASSERT_EQ(marks, "..........E.E");
    // The data starts after 30 bytes of IPX and 12 of SPX header. The length 00 18 00 00 is
    // little-endian for 6144 and leaves out the EA.
    EXPECT_EQ(Hex(std::span(bySequence[0]).subspan(42, 5)), "00 18 00 00 55");
    EXPECT_EQ(bySequence[0].size(), 554u);
    EXPECT_EQ(Hex(std::span(bySequence[12]).subspan(42)), "EA");
}

TEST_F(SpxOnTheWire, TheLastMessagesComeBeforeTheHangupEvenWhenBlocksRunOut)
{
    const HCONNECTION connection = Connect();
    Texts expected;
    for (int i = 0; i < 100; ++i) {
        SendPacket(connection, i, Format("05000000 %02X EA", i));
        expected.push_back(Format("[%02X]", i));
    }
    // The end follows the data without a pause, so the hangup notice must wait behind a hundred
    // messages.
    SendPacket(connection, 100, "", 0xFE);
    expected.push_back("hangup 3");
    EXPECT_EQ(server->Take(101), expected);
    EXPECT_GT(TptGetCBPosted(server->index), 64);
}

TEST_F(SpxOnTheWire, ABadLengthEndsTheConnectionOnBothSides)
{
    const HCONNECTION connection = Connect();
    // A length of 4 covers just itself and gives an empty message. The 3 after it ends the
    // connection, so the valid third packet gives no notice.
    SendPacket(connection, 0, "04000000 EA");
    SendPacket(connection, 1, "03000000 EA");
    SendPacket(connection, 2, "04000000 EA");
    EXPECT_EQ(server->Take(2), (Texts{"[]", "hangup 3"}));
    EXPECT_EQ(peer.TakeData().substr(0, 5), "40 FE");
}

TEST_F(SpxOnTheWire, AServerAnswersFromItsListAndKeepsItUpToDate)
{
    StartServer();
    std::string firstSeven = "00 02 " + OwnEntry();
    for (char name = 'B'; name <= 'I'; ++name) {
        Broadcast("00 02" + Entry(name));
        firstSeven += name <= 'G' ? " " + Entry(name) : "";
    }
    // None of these three changes the list: an entry one byte short, one that follows an entry of
    // another type, and a goodbye for B sent to this node instead of broadcast.
    Broadcast("00 02" + Entry('X').substr(0, 3 * 63));
    Broadcast("00 02 00 04" + Zeros(62) + Entry('Y'));
    peer.Send(own, 0, NodeOf(own) + "0452", "00 02" + Entry('B', 16));
    // The datagrams reach the driver through the pump's looks at its socket, which a settled queue may not yet have.
    ASSERT_TRUE(PumpUntil([&] { return peer.received.size() >= 28; }));
    Settle();
    EXPECT_EQ(TptNumTgts(server->index), 9);
    // The eight newcomers find 0 to 7 others listed before them, and 0 + 1 + ... + 7 is 28.
    EXPECT_EQ(std::exchange(peer.received, {}).size(), 28u) << "each newcomer is passed on to those before it";

    Broadcast("00 01 05 75");
    EXPECT_EQ(peer.TakeData(), firstSeven);
    // The second reply is filled up with zeros to seven entries, as is the reply to 00 03, which
    // names this server alone.
    EXPECT_EQ(peer.TakeData(), Format("00 02 %s %s %s", Entry('H'), Entry('I'), Zeros(5 * 64)));
    Broadcast("00 03 05 75");
    EXPECT_EQ(peer.TakeData(), Format("00 04 %s %s", OwnEntry(), Zeros(6 * 64)));

    // The same goodbye does count as a broadcast: B leaves the list and C follows A.
    Broadcast("00 02" + Entry('B', 16));
    Settle();
    EXPECT_STREQ(TptGetTgtListNext(server->index, "A"), "C");
}

TEST_F(SpxOnTheWire, AServerAdvertisesEveryMinuteAndSaysGoodbye)
{
    StartServer();
    // One second short of the minute nothing may be sent; the next second brings the entry.
    clock.Advance(59'000);
    Settle();
    EXPECT_TRUE(peer.received.empty());
    clock.Advance(1000);
    EXPECT_EQ(peer.TakeData(), "00 02 " + OwnEntry());
    server.reset();
    EXPECT_EQ(peer.TakeData(), "00 02 " + OwnEntry(16));
}

TEST_F(SpxOnTheWire, AServerWhoseNameIsTakenDoesNotStart)
{
    // The peer claims the name with an entry that carries its own node, in answer to the query
    // that comes before the server starts.
    peer.onPacket = [&](Bytes) { peer.Send(own, 0, NodeOf(own) + "0452", "00 02" + Entry('A')); };
    SetStation(own, peer.address, 5);
    clock.SetIdleStep(100);
    CMessageBoxes boxes;
    EXPECT_EQ(CRegistrant(kSpx, APPTYPE::Server, "A").result, -1);
    EXPECT_EQ(boxes.Take(), Texts{"Zarvo12: Server 'A' is already in use on the network!"});
}

TEST_F(SpxOnTheWire, AMessageThatArrivesWithTheAnswerIsKept)
{
    SetStation(own);
    CRegistrant client(kSpx);

    // The wait serves the driver at several places, and the answer is to reach each of them.
    for (int delay = 0; delay < 4; ++delay) {
        peer.received.clear();
        int turns = 0;
        // Turns count from the moment the call has reached the peer, so the hook answers once in
        // each round, at the turn that `delay` names.
        const CPollHook answer([&] {
            if (peer.received.empty() || turns++ != delay)
                return;
            // The answer swaps the ends of the call: its source address, bytes 18 to 29, becomes
            // the destination, and its connection number, bytes 32 and 33, the destination number.
            const std::span<const uint8_t> call = peer.received.front();
            const std::string head = Format("00 05 %s %s 864F", Hex(call.subspan(18, 12)), NodeOf(peer.address));
            const std::string tail = Format("00 0007 %s 0000 0000 00FF", Hex(call.subspan(32, 2)));
            // Both packets leave together, so the data may be read before the call has returned.
            // The lengths are 0x2A = 42 for the headers alone and 0x30 = 48 with the six bytes of
            // the message.
            peer.Send(own, FromHex(Format("FFFF 002A %s 80 %s", head, tail)));
            peer.Send(own, FromHex(Format("FFFF 0030 %s 10 %s 05000000 2A EA", head, tail)));
        });
        ASSERT_NE(TptCall(client.index, XCALLTYPE::Address, FromHex(NodeOf(peer.address)).data()), 0);
        ASSERT_EQ(client.Take(1), Texts{"[2A]"}) << delay;
    }
}

TEST_F(SpxOnTheWire, AQueryListsEachServerThatAnswersOnce)
{
    SetStation(own, peer.address, 1);
    CRegistrant client(kSpx);
    CWnd owner;
    owner.CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD, {0, 0, 100, 100}, &owner, 1));
    TptSetServerListCtrlHandle(client.index, list.GetSafeHwnd());
    clock.SetIdleStep(100);

    peer.onPacket = [&](Bytes query) {
        const std::string querier = Hex(std::span(query).subspan(18, 12));
        // Zeroing the first byte of the name, 42 for 'B', leaves an entry whose name is empty.
        const std::string unnamed = ReplaceAll(Entry('B'), "05 75 42", "05 75 00");
        peer.Send(own, 0, querier, "00 02" + Entry('B') + " " + Entry('C') + " " + Entry('B') + " " + unnamed);
        peer.Send(own, 0, querier, "00 02" + Entry('D', 16));
    };
    EXPECT_EQ(TptServerQuery(client.index, QUERYTYPE::General), 1);
    Texts listed;
    for (int i = 0; i < list.GetCount(); ++i)
        listed.push_back(list.GetText(i));
    EXPECT_EQ(listed, (Texts{"B", "C"})) << "a name comes once, and neither an empty one nor one that goes down";
}

TEST_F(SpxOnTheWire, CallsThatNobodyAnswersFailInTime)
{
    SetStation(own, peer.address, 5);
    CRegistrant client(kSpx);
    CWnd statusBar;
    statusBar.CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});
    TptSetStatusBarCtrlHandle(client.index, statusBar.GetSafeHwnd());
    // The waits end just because an idle pump moves the clock by 100 milliseconds. The same steps
    // explain the tolerance of 500 below.
    clock.SetIdleStep(100);

    const int64_t start = GetTickCount();
    EXPECT_EQ(TptCall(client.index, XCALLTYPE::Name, "B"), 0);
    EXPECT_EQ(statusBar.GetWindowText(), "Zarvo2A: Server B not found");
    EXPECT_EQ(peer.TakeData(), "00 03 05 75");
    EXPECT_EQ(TptCall(client.index, XCALLTYPE::Address, FromHex(NodeOf(peer.address)).data()), 0);
    EXPECT_NEAR(GetTickCount() - start, 20'000, 500);

    EXPECT_EQ(TptSendDatagram(client.index, kBroadcastTarget, Bytes(513).data(), 513), 0);
    EXPECT_EQ(TptGetLastErr(), TptError::InvalidFunction);
}

TEST_F(SpxOnTheWire, ASecondServerSharesTheSocketsAndAnAbortEndsAll)
{
    const HCONNECTION connection = Connect();
    CProfile("ZARVO.INI").WriteInt("SPX", "NUMCLIENTNETCBS", 100);
    CRegistrant second(kSpx, APPTYPE::Server, "B");
    CRegistrant client(kSpx);
    EXPECT_EQ(second.result, 1);
    // With 100 in the profile, a client still has 32 posted.
    EXPECT_EQ(TptGetCBPosted(client.index), 32);

    TptAbort(server->index, connection, false);
    // The second abort ends the whole transport, so the module is gone although two other
    // registrants still stand. `aborted` keeps the server's destructor from deregistering.
    TptAbort(server->index, 0, true);
    server->aborted = true;
    EXPECT_EQ(server->Take(0), Texts{});
    EXPECT_TRUE(peer.received.empty());
    EXPECT_EQ(GetModuleHandle("tptspx"), HMODULE::None);
}

TEST_F(SpxOnTheWire, AHandlerMayEndTheLastRegistration)
{
    struct CQuitter : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WMU_HANGUP_RECEIVED)
                server->reset();
            return CWnd::WindowProc(message, wParam, lParam);
        }

        std::optional<CRegistrant>* server = nullptr;
    } quitter;
    quitter.server = &server;
    quitter.CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});

    const HCONNECTION connection = Connect();
    // Sends the notices to a window that does not belong to the registrant, so the handler's own
    // window outlives the reset.
    TptSetWinHandle(server->index, quitter.GetSafeHwnd());
    SendPacket(connection, 0, "", 0xFE);
    EXPECT_TRUE(PumpUntil([] { return GetModuleHandle("tptspx") == HMODULE::None; }));
}

TEST(Spx, IsAbsentWithoutAStation)
{
    CRegistrant client(kSpx);
    EXPECT_EQ(client.result, -1);
    EXPECT_EQ(TptGetLastErr(), TptError::InvalidFunction);
    // The log is shared by all registrants of the process, so a count of one needs this failure to
    // be the first of its kind in the run.
    EXPECT_EQ(std::ranges::count(CRegistrant::log, "Zarvo10: IPX init failed, rc=0x0"), 1);
}
