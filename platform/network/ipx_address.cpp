/*
 * Converts an IPX address between its 12 wire bytes, which are network, node and socket in that
 * order, and the struct.
 */
#include "platform/network/ipx_address.h"

#include "platform/core/byte_order.h"

#include <algorithm>

IPXAddress IPXAddress::Unpack(std::span<const uint8_t> bytes)
{
    std::array<uint8_t, kSize> whole{};
    // Input of 10 bytes gives a network and a node with socket 0, and whatever follows the twelfth
    // byte is ignored.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), whole.begin());

    IPXAddress address;
    std::copy_n(whole.begin(), address.network.size(), address.network.begin());
    std::copy_n(whole.begin() + address.network.size(), address.node.size(), address.node.begin());
    address.socket = GetBigEndian<uint16_t>(std::span(whole).last(sizeof address.socket));
    return address;
}

std::array<uint8_t, IPXAddress::kSize> IPXAddress::Pack() const
{
    std::array<uint8_t, kSize> bytes{};
    std::ranges::copy(node, std::ranges::copy(network, bytes.begin()).out);
    WriteBigEndian(std::span(bytes).last(sizeof socket), socket);
    return bytes;
}
