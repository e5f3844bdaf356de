/*
 * Carries IPX packets in UDP datagrams between stations that are known by their IPv4 addresses.
 * Open must succeed before packets can pass. Send then encodes a packet for one station or for all
 * the others, and Receive decodes what has come, dropping what is not for this station or names
 * another source than the datagram's sender. The stations share one UDP port; the IPX socket
 * number travels inside the packet.
 */
#include "platform/network/internal/ipx_link.h"

#include "platform/core/byte_order.h"
#include "platform/system/internal/peer_descriptors.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kLargestDatagram = 1500;

/// So that a flood cannot keep a pump from its messages.
constexpr int kMostDatagramsAtOnce = 128;

/// A station's IPv4 address fills the low bytes of its node.
IpxNode ToNode(uint32_t host)
{
    // Host 0x01020304 gives the bytes 00 00 01 02 03 04.
    IpxNode node{};
    WriteBigEndian(std::span(node).last(sizeof host), host);
    return node;
}

sockaddr_in ToSystemAddress(uint32_t host, uint16_t port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(host)}};
}

} // namespace

CIpxLink::CIpxLink(Stations stations) : m_stations(std::move(stations)) {}

CIpxLink::~CIpxLink()
{
    if (m_descriptor >= 0) {
        ForgetPeerDescriptor(m_descriptor);
        close(m_descriptor);
    }
}

SpxInitResult CIpxLink::Open()
{
    m_descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (m_descriptor < 0)
        return SpxInitResult::NoResources;
    NotePeerDescriptor(m_descriptor);
    const sockaddr_in local = ToSystemAddress(m_stations.address, m_stations.ipxPort);
    const bool bound = bind(m_descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    return bound ? SpxInitResult::Installed : SpxInitResult::AccessDenied;
}

IPXAddress CIpxLink::GetAddress(uint16_t socket) const
{
    return {.node = ToNode(m_stations.address), .socket = socket};
}

bool CIpxLink::Send(const IpxPacket& packet, const IpxNode& node) const
{
    const std::vector<uint8_t> bytes = packet.Encode();
    if (node == kIpxBroadcastNode) {
        // Each other station gets a datagram of its own; this one gets none.
        for (const uint32_t other : m_stations.others)
            SendTo(other, bytes);
        return true;
    }

    const auto host = static_cast<uint32_t>(ReadBigEndian(node));
    // The cast keeps the low four bytes, and turning them back into a node shows whether the upper
    // ones were zero. Node 00 01 01 02 03 04 is refused.
    if (host == 0 || ToNode(host) != node)
        return false;
    SendTo(host, bytes);
    return true;
}

std::vector<IpxPacket> CIpxLink::Receive() const
{
    std::vector<IpxPacket> packets;
    for (int i = 0; i < kMostDatagramsAtOnce; ++i) {
        uint8_t bytes[kLargestDatagram];
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        // A longer datagram is cut off at the buffer's end, and Decode then refuses it if its
        // length field reaches past the cut.
        const ssize_t count =
            recvfrom(m_descriptor, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        // An empty socket gives EAGAIN here instead of blocking.
        if (count < 0)
            break;

        std::optional<IpxPacket> packet = IpxPacket::Decode({bytes, static_cast<size_t>(count)});
        if (!packet || packet->header.source.node != ToNode(ntohl(sender.sin_addr.s_addr)))
            continue;
        const IpxNode& destination = packet->header.destination.node;
        if (destination == kIpxBroadcastNode || destination == ToNode(m_stations.address))
            packets.push_back(std::move(*packet));
    }
    return packets;
}

void CIpxLink::WaitForPackets(int milliseconds) const
{
    pollfd wanted{.fd = m_descriptor, .events = POLLIN};
    poll(&wanted, 1, milliseconds);
}

void CIpxLink::SendTo(uint32_t host, std::span<const uint8_t> bytes) const
{
    const sockaddr_in peer = ToSystemAddress(host, m_stations.ipxPort);
    sendto(m_descriptor, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}
