/*
 * Gives tests a raw TCP counterpart, either calling a server or accepting callers on a loopback
 * address. Reads never block on the socket: they take what is there and pump the message loop
 * between tries, so that code in the same process can go on producing it. The listener accepts
 * from a descriptor watch, greets each caller and keeps it as a peer, which tests fetch by order
 * of arrival.
 */
#include "tests/support/socket_peer.h"

#include "tests/support/hex.h"
#include "tests/support/loopback.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace {

int OpenTcpSocket()
{
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

sockaddr_in MakeAddress(const std::string& address, uint16_t port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {inet_addr(address.c_str())}};
}

void Enable(int descriptor, int level, int option)
{
    const int on = 1;
    setsockopt(descriptor, level, option, &on, sizeof on);
}

} // namespace

CSocketPeer::CSocketPeer(int descriptor) : m_descriptor(descriptor)
{
    // Without this, small writes could be held back to be merged with later ones.
    Enable(m_descriptor, IPPROTO_TCP, TCP_NODELAY);
}

CSocketPeer::CSocketPeer(const std::string& address, uint16_t port) : CSocketPeer(OpenTcpSocket())
{
    const sockaddr_in server = MakeAddress(address, port);
    EXPECT_EQ(connect(m_descriptor, reinterpret_cast<const sockaddr*>(&server), sizeof server), 0) << address;
}

void CSocketPeer::Write(std::span<const uint8_t> bytes)
{
    // With MSG_NOSIGNAL, writing to a closed connection fails the expectation instead of killing
    // the process with SIGPIPE.
    EXPECT_EQ(send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
}

void CSocketPeer::WriteHex(std::string_view hex)
{
    Write(FromHex(hex));
}

bool CSocketPeer::ReadWaiting(std::vector<uint8_t>& bytes, size_t limit)
{
    while (bytes.size() < limit) {
        uint8_t piece[65536];
        // Asks for no more than is missing, so later bytes stay in the socket for the next read:
        // with a limit of 10 and 4 bytes in hand, at most 6 are taken.
        const ssize_t count = recv(m_descriptor, piece, std::min(sizeof piece, limit - bytes.size()), MSG_DONTWAIT);
        // Zero is an orderly end. EAGAIN means only that nothing waits yet; another error, such as
        // a reset, counts as the end too.
        if (count <= 0)
            return count < 0 && errno == EAGAIN;
        bytes.insert(bytes.end(), piece, piece + count);
    }
    return true;
}

std::vector<uint8_t> CSocketPeer::Read(size_t count)
{
    std::vector<uint8_t> bytes;
    // A stream that ends early stops the wait as well, and the result is then shorter than
    // `count`.
    EXPECT_TRUE(PumpUntil([&] { return !ReadWaiting(bytes, count) || bytes.size() == count; }));
    return bytes;
}

std::string CSocketPeer::ReadHex(size_t count)
{
    return Hex(Read(count));
}

std::string CSocketPeer::ReadWaitingHex()
{
    std::vector<uint8_t> bytes;
    ReadWaiting(bytes, SIZE_MAX);
    return Hex(bytes);
}

bool CSocketPeer::SeesClose()
{
    std::vector<uint8_t> bytes;
    // One byte is enough to show that the other side sent something before closing.
    return PumpUntil([&] { return !ReadWaiting(bytes, 1) || !bytes.empty(); }) && bytes.empty();
}

void CSocketPeer::Close()
{
    // The descriptor becomes -1, so the destructor can follow an explicit Close or Reset without
    // closing a number that has since been reused.
    if (m_descriptor >= 0)
        close(std::exchange(m_descriptor, -1));
}

void CSocketPeer::Reset()
{
    // Lingering for zero seconds makes close drop unsent data and send a reset in place of the
    // normal end of stream.
    const linger atOnce{.l_onoff = 1, .l_linger = 0};
    setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    Close();
}

CPeerListener::CPeerListener(std::string greeting, uint16_t port)
    : m_address(UniqueLoopbackAddress()), m_greeting(std::move(greeting)), m_descriptor(OpenTcpSocket())
{
    const sockaddr_in local = MakeAddress(m_address, port);
    // Has to precede bind, which could otherwise refuse a port with connections still in
    // TIME_WAIT.
    Enable(m_descriptor, SOL_SOCKET, SO_REUSEADDR);
    EXPECT_EQ(bind(m_descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0) << m_address;
    EXPECT_EQ(listen(m_descriptor, SOMAXCONN), 0);
    m_watch =
        std::make_unique<CDescriptorWatch>(m_descriptor, CDescriptorWatch::Readable, [this](unsigned) { Accept(); });
}

CPeerListener::~CPeerListener()
{
    m_watch.reset();
    close(m_descriptor);
}

CSocketPeer& CPeerListener::GetPeer(size_t index)
{
    EXPECT_TRUE(PumpUntil([&] { return index < m_peers.size(); }));
    // Peers are held by pointer, so this reference stays valid when later callers make the vector
    // grow.
    return *m_peers.at(index);
}

void CPeerListener::Accept()
{
    m_peers.push_back(std::make_unique<CSocketPeer>(accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC)));
    m_peers.back()->WriteHex(m_greeting);
    if (m_closeAfterGreeting)
        m_peers.back()->Close();
}
