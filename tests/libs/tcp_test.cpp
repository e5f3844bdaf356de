/*
 * Drives the TCP/IP transport over loopback sockets, with a raw peer that writes and reads hex at
 * one end and a registrant that turns notices into lines of text at the other. A frame is a
 * four-byte little-endian field, the message and one closing byte. The field counts itself and the
 * message but not the closing byte, so 05 00 00 00 01 EA carries the single byte 01. The Tcp and
 * TcpCall tests place calls from a client, while the TcpServer tests let a server accept them.
 */
#include "libs/tptmgr/registrants.h"
#include "platform/window/message_loop.h"
#include "tests/libs/registrant.h"
#include "tests/support/loopback.h"
#include "tests/support/socket_peer.h"

#include <list>
#include <numeric>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The values wrap from 255 back to 0, so a lost or swapped byte inside a long message shows up in
// a comparison.
std::vector<uint8_t> CountingBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

class Tcp : public testing::Test {
protected:
    // Members are built in this order: the listener must exist before the client calls its
    // address, and the peer is the far end of that call. This call takes the listener's first
    // place, so a test that calls again finds its next peer under GetPeer(1).
    CPeerListener listener;
    CRegistrant client;
    HCONNECTION connection = client.Call(listener.GetAddress());
    CSocketPeer& peer = listener.GetPeer();
};

} // namespace

TEST_F(Tcp, DeliversFramesThatArriveByteByByte)
{
    // Two frames, the second one empty (field 4). Settling after each byte makes the transport
    // assemble them from sixteen separate arrivals.
    for (const uint8_t byte : FromHex("09 00 00 00 7F 00 00 0B 01 EA 04 00 00 00 EA")) {
        peer.Write({&byte, 1});
        Settle();
    }
    EXPECT_EQ(client.Take(2), (Texts{"[7F 00 00 0B 01]", "[]"}));
    EXPECT_EQ(client.lastConnection, connection);
}

TEST_F(Tcp, DeliversSeveralFramesOfOneWriteAndKeepsTheRest)
{
    // Neither the field's high half nor the last byte is looked at.
    peer.WriteHex("05 00 00 00 01 EA  06 00 FF FF 02 03 00  05 00");
    EXPECT_EQ(client.Take(2), (Texts{"[01]", "[02 03]"}));
    // Completes the 05 00 left over from the first write: the field becomes 5 and the message is
    // 04.
    peer.WriteHex("00 00 04 EA");
    EXPECT_EQ(client.Take(1), Texts{"[04]"});
}

TEST_F(Tcp, CarriesTheLongestMessageBothWays)
{
    // 32762 bytes and the field's own four make 32766, or 7FFE. One byte more would need 7FFF,
    // which is refused both here by Send and on receipt as a bad length.
    const std::vector<uint8_t> longest = CountingBytes(32762);
    const std::string frame = "FE 7F 00 00 " + Hex(longest) + " EA";
    peer.WriteHex("05 00 00 00 01 EA" + frame + "05 00 00 00 02 EA");
    EXPECT_TRUE(client.Take(3) == (Texts{"[01]", "[" + Hex(longest) + "]", "[02]"}));

    char bracket[] = "never told";
    EXPECT_EQ(client.Send(connection, CountingBytes(32763)), 0);
    EXPECT_EQ(client.Send(connection, longest, bracket), 1);
    EXPECT_EQ(client.Send(connection, {}), 1);
    // 4 + 32762 + 1 bytes. The refused message before it must have left nothing on the wire.
    EXPECT_TRUE(peer.ReadHex(32767) == frame);
    EXPECT_EQ(peer.ReadHex(5), "04 00 00 00 EA");
    // Sending with a bracket gives no notice on this transport, so the text "never told" does not
    // come back.
    EXPECT_EQ(client.Take(0), Texts{});
}

TEST_F(Tcp, ABadLengthEndsTheConnectionWithOneNotice)
{
    size_t caller = 0;
    // 0 and 3 are smaller than the field itself, 7FFF is one above the longest length, and
    // FFFFFFFF is too long in its low half as well. The valid frame sent behind each of them must
    // not be delivered.
    for (const std::string field : {"00 00 00 00", "03 00 00 00", "FF 7F 00 00", "FF FF FF FF"}) {
        for (const bool afterAFrame : {false, true}) {
            client.Call(listener.GetAddress());
            CSocketPeer& liar = listener.GetPeer(++caller);
            liar.WriteHex((afterAFrame ? "05 00 00 00 01 EA" : "") + field + "05 00 00 00 02 EA");
            const Texts expected = afterAFrame ? Texts{"[01]", "hangup 3"} : Texts{"hangup 3"};
            EXPECT_EQ(client.Take(expected.size()), expected) << field;
            EXPECT_TRUE(liar.SeesClose()) << field;
        }
    }
}

TEST_F(Tcp, DeliversEveryWholeFrameBeforeTheHangup)
{
    size_t caller = 0;
    for (const auto end : {&CSocketPeer::Close, &CSocketPeer::Reset}) {
        // More than one receive takes, and half a frame at the end.
        Texts expected(1000, "[01]");
        std::string stream;
        // A thousand frames of six bytes, followed below by five bytes of a ten-byte frame. That
        // last piece never becomes a message, whether the peer closes or resets.
        for (size_t i = 0; i < expected.size(); ++i)
            stream += "05 00 00 00 01 EA";
        expected.push_back("hangup 3");

        const HCONNECTION ending = client.Call(listener.GetAddress());
        CSocketPeer& server = listener.GetPeer(++caller);
        server.WriteHex(stream + "09 00 00 00 7F");
        (server.*end)();
        EXPECT_EQ(client.Take(expected.size()), expected);
        EXPECT_EQ(client.Send(ending, {1}), 0);
    }
}

TEST_F(Tcp, AReadEventWithoutBytesOnlyWaits)
{
    peer.WriteHex("05 00");
    MSG event;
    while (!PeekMessage(event, kNoWindow, WMU_PACKET_RECEIVED, WMU_PACKET_RECEIVED))
        Yield();
    // The first dispatch reads the two waiting bytes and the second finds none. Finding nothing
    // must not be taken for the peer's close, or the rest of the frame would be lost.
    DispatchMessage(event);
    DispatchMessage(event);
    peer.WriteHex("00 00 01 EA");
    EXPECT_EQ(client.Take(1), Texts{"[01]"});
}

TEST_F(Tcp, OwnHangupGivesNoNoticeAndQueuedEventsReachNoNewConnection)
{
    peer.Close();
    MSG closeEvent;
    // PM_NOREMOVE leaves the close event queued, so it is still waiting when the connection is
    // hung up and the next call is made. It must neither produce a notice nor end the new
    // connection.
    while (!PeekMessage(closeEvent, kNoWindow, WMU_PACKET_RECEIVED, WMU_PACKET_RECEIVED, PM_NOREMOVE))
        Yield();
    TptHangup(client.index, connection);

    const HCONNECTION next = client.Call(listener.GetAddress());
    // A handle is not given out again at once, which keeps late events for the old connection
    // apart from the new one.
    EXPECT_NE(next, connection);
    listener.GetPeer(1).WriteHex("05 00 00 00 01 EA");
    EXPECT_EQ(client.Take(1), Texts{"[01]"});

    TptHangup(client.index, next);
    EXPECT_TRUE(listener.GetPeer(1).SeesClose());
    EXPECT_EQ(client.Take(0), Texts{});
}

TEST_F(Tcp, ASendToAStalledPeerGivesUpAndLeavesTheStreamWhole)
{
    const std::vector<uint8_t> message(30000);
    // Starts at 1 to count the send that fails: its frame has been begun, although Send returned
    // 0.
    size_t frames = 1;
    while (client.Send(connection, message))
        ++frames;
    EXPECT_TRUE(CRegistrant::log.back().starts_with("[TCP/IP] WRITE timeout:"));

    // Reads the frames whose sends succeeded, 30005 bytes each. The stalled frame then arrives
    // whole, ending in EA after its zeros, and the new message follows it. A timeout must
    // therefore not cut a frame short, since the peer could no longer find the next field.
    peer.Read((frames - 1) * 30005);
    EXPECT_EQ(client.Send(connection, {0x2A}), 1);
    EXPECT_EQ(peer.Read(30005).back(), 0xEA);
    EXPECT_EQ(peer.ReadHex(6), "05 00 00 00 2A EA");
}

TEST_F(Tcp, AClientHasTenConnections)
{
    // The fixture's call is the first, so nine more fill the table. The eleventh still reaches the
    // listener, as its peer number 10, and is closed there.
    for (int i = 1; i < 10; ++i)
        EXPECT_NE(client.Call(listener.GetAddress()), 0);
    EXPECT_EQ(client.Call(listener.GetAddress()), 0);
    EXPECT_TRUE(listener.GetPeer(10).SeesClose());
}

TEST_F(Tcp, AFaultEndsTheConnectionsThatAreLeft)
{
    // The next descriptor goes to the next connection, and once that has ended, to a socket of this test's own.
    const int next = open("/dev/null", O_RDONLY);
    // POSIX hands out the lowest free descriptor, so closing this one reserves its number for the
    // next socket. The assertions below stop the test if the number went elsewhere.
    close(next);
    const HCONNECTION ended = client.Call(listener.GetAddress());
    struct stat status {};
    ASSERT_TRUE(fstat(next, &status) == 0 && S_ISSOCK(status.st_mode));
    TptHangup(client.index, ended);
    int others[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, others), 0);
    ASSERT_EQ(others[0], next);

    DropPeerConnectionsInAChild();
    EXPECT_TRUE(peer.SeesClose());
    char byte = 0;
    // recv would return 0 if the other end had been closed. -1 means that it is still open with
    // nothing to read, so the fault did not touch a descriptor that the ended connection no longer
    // owns.
    EXPECT_EQ(recv(others[1], &byte, 1, MSG_DONTWAIT), -1);
    close(others[0]);
    close(others[1]);
}

TEST(TcpCall, GoesToThePortOfTheRegistration)
{
    const CPeerListener listener({}, 1457);
    // The listener waits on 1457, which this registrant was not given, so its call fails. The
    // client below passes the port when it registers and gets through.
    EXPECT_EQ(CRegistrant().Call(listener.GetAddress()), 0);
    EXPECT_EQ(TptGetLastErr(), TptError::Failed);

    const CRegistrant client(PROTOCOLTYPE::TcpIp, APPTYPE::Client, {}, 1457);
    EXPECT_NE(TptCall(client.index, XCALLTYPE::Name, listener.GetAddress().c_str()), 0);
}

TEST(TcpCall, AnUnresolvedNameIsReportedAndCallsNobody)
{
    CMessageBoxes boxes;
    const CRegistrant client;

    // No name server is asked about a name with an empty label.
    EXPECT_EQ(TptCall(client.index, XCALLTYPE::Name, "no..%s"), 0);
    EXPECT_EQ(TptGetLastErr(), TptError::HostNotFound);
    // The %s in the host name has to survive into both box and log, so the name must never serve
    // as a format string.
    const std::string text =
        "Zarvo18: Could not resolve host name no..%s from DOMAIN SERVER or local HOSTS file, rc=11001";
    EXPECT_EQ(boxes.Take(), Texts{text});
    EXPECT_EQ(boxes.All().at(0).caption, "TPTTCP Error");
    EXPECT_EQ(CRegistrant::log.back(), text);

    EXPECT_EQ(client.Call(""), 0);
    EXPECT_EQ(TptGetLastErr(), TptError::HostNotFound);
}

TEST(TcpServer, BindsItsStationNameOnce)
{
    const std::string address = UniqueLoopbackAddress();
    CRegistrant server(PROTOCOLTYPE::TcpIp, APPTYPE::Server, address);
    ASSERT_EQ(TptGetSrcAddrLength(server.index), 16u);
    // The start of an IPv4 socket address: family 2 in little-endian order, port 05B0 (1456) in
    // network order, then 127 as the first byte of the loopback address.
    EXPECT_EQ(Hex({TptGetSrcAddr(server.index), 5}), "02 00 05 B0 7F");
    EXPECT_EQ(TptGetSrcName(server.index), address);
    EXPECT_EQ(TptListen(server.index), 1);

    // The second registration fails because the address is taken. The first one must go on
    // accepting callers afterwards.
    EXPECT_EQ(CRegistrant(PROTOCOLTYPE::TcpIp, APPTYPE::Server, address).result, -1);
    EXPECT_TRUE(CRegistrant::log.back().ends_with("failed, rc=10048"));

    CSocketPeer caller(address);
    caller.WriteHex("05 00 00 00 01 EA");
    EXPECT_EQ(server.Take(2), (Texts{"call NoName", "[01]"}));
}

TEST(TcpServer, AFullTableDropsOnlyThatCaller)
{
    const std::string address = UniqueLoopbackAddress();
    CRegistrant server(PROTOCOLTYPE::TcpIp, APPTYPE::Server, address);
    std::list<CSocketPeer> callers;
    // Waiting for each call notice makes sure that the caller holds its slot before the next one
    // connects. The table takes 351; the caller after that is closed.
    while (callers.size() < 351) {
        callers.emplace_back(address);
        ASSERT_EQ(server.Take(1), Texts{"call NoName"});
    }
    EXPECT_TRUE(CSocketPeer(address).SeesClose());

    callers.pop_front();
    EXPECT_EQ(server.Take(1), Texts{"hangup 3"});
    callers.emplace_back(address);
    EXPECT_EQ(server.Take(1), Texts{"call NoName"});
}

TEST(TcpServer, AFailedAcceptDropsOnlyThatCaller)
{
    const std::string address = UniqueLoopbackAddress();
    CRegistrant server(PROTOCOLTYPE::TcpIp, APPTYPE::Server, address);
    const CSocketPeer first(address);
    EXPECT_EQ(server.Take(1), Texts{"call NoName"});

    CSocketPeer unlucky(address);
    rlimit usual{};
    getrlimit(RLIMIT_NOFILE, &usual);
    // dup returns the lowest free number. With the limit set to that number no further descriptor
    // can be opened, so accepting the waiting caller fails. The caller itself connects earlier
    // because its socket needs a descriptor too.
    const int lowestFree = dup(STDERR_FILENO);
    close(lowestFree);
    const rlimit noneLeft{static_cast<rlim_t>(lowestFree), usual.rlim_max};
    setrlimit(RLIMIT_NOFILE, &noneLeft);
    // The result is kept and the usual limit restored before anything is checked, so a failure
    // cannot leave the process without descriptors.
    const bool turnedAway = unlucky.SeesClose();
    setrlimit(RLIMIT_NOFILE, &usual);
    EXPECT_TRUE(turnedAway);

    const CSocketPeer next(address);
    EXPECT_EQ(server.Take(1), Texts{"call NoName"});
}
