#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// The network on which the IPX/SPX and NetBIOS drivers work. One process is one station. Addresses are IPv4, in the
/// machine's own byte order; the ports are the same on every station.
struct Stations {
    uint32_t address = 0;

    /// A broadcast is one copy to each. Holds no address twice, and never this station's own.
    std::vector<uint32_t> others;

    uint16_t ipxPort = 21300;
    uint16_t netBiosPort = 21390;
};

/// From the section [Stations] of the program's profile: `Address`, `Others` (with commas between), `IpxPort` and
/// `NetBiosPort`. Nothing without a dotted `Address`, and then the drivers are absent.
std::optional<Stations> ReadStations();
