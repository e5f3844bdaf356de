#pragma once

#include "platform/network/internal/ipx_packet.h"
#include "platform/network/stations.h"

/// The station's UDP socket, which stands for its network adapter.
class CIpxLink {
public:
    explicit CIpxLink(Stations stations);
    CIpxLink(const CIpxLink&) = delete;
    CIpxLink& operator=(const CIpxLink&) = delete;
    ~CIpxLink();

    SpxInitResult Open();
    int GetDescriptor() const { return m_descriptor; }
    IPXAddress GetAddress(uint16_t socket) const;

    /// False when `node` can be no station's. Nothing tells whether the packet arrived.
    bool Send(const IpxPacket& packet, const IpxNode& node) const;

    /// What has arrived for this station from the station that it names as its source. Does not block.
    std::vector<IpxPacket> Receive() const;

    /// Waits in real time.
    void WaitForPackets(int milliseconds) const;

private:
    void SendTo(uint32_t host, std::span<const uint8_t> bytes) const;

    Stations m_stations;
    int m_descriptor = -1;
};
