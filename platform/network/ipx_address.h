#pragma once

#include <array>
#include <cstdint>
#include <span>

using IpxNode = std::array<uint8_t, 6>;

inline constexpr IpxNode kIpxBroadcastNode{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// A station's node is two zero bytes and its IP address, on network 0.
struct IPXAddress {
    static constexpr size_t kSize = 12;

    /// From the wire form. What `bytes` lacks of it is 0.
    static IPXAddress Unpack(std::span<const uint8_t> bytes);
    std::array<uint8_t, kSize> Pack() const;

    bool operator==(const IPXAddress&) const = default;

    std::array<uint8_t, 4> network{};
    IpxNode node{};
    uint16_t socket = 0; ///< In the machine's own byte order.
};
