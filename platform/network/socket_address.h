#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// An IPv4 address and port, both in the machine's own byte order. Host 0 is any local address.
struct SocketAddress {
    uint32_t host = 0;
    uint16_t port = 0;
};

/// The first address of a host, which may be given in dotted form. Blocks. WSAGetLastError tells why there is none.
std::optional<uint32_t> ResolveHostName(const std::string& name);

std::optional<uint32_t> ParseDottedAddress(const std::string& text);
std::string FormatDottedAddress(uint32_t host);
