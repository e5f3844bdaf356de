/*
 * Converts between IPv4 text or host names and 32-bit numbers, swapping the byte order at each
 * system call.
 */
#include "platform/network/socket_address.h"

#include "platform/network/socket_error.h"

#include <arpa/inet.h>
#include <netdb.h>

std::optional<uint32_t> ResolveHostName(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found)) {
        WSASetLastError(error == EAI_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND);
        return std::nullopt;
    }
    // AF_INET in the hints makes the cast valid. Only the first result is used, read before the
    // list is freed.
    const uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return host;
}

std::optional<uint32_t> ParseDottedAddress(const std::string& text)
{
    in_addr address{};
    if (!inet_aton(text.c_str(), &address))
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::string FormatDottedAddress(uint32_t host)
{
    const in_addr address{htonl(host)};
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text);
}
