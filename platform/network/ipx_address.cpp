#include "platform/network/ipx_address.h"

#include <algorithm>

IPXAddress IPXAddress::Unpack(std::span<const uint8_t> bytes)
{
    std::array<uint8_t, kSize> whole{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), whole.begin());

    IPXAddress address;
    std::copy_n(whole.begin(), address.network.size(), address.network.begin());
    std::copy_n(whole.begin() + address.network.size(), address.node.size(), address.node.begin());
    address.socket = static_cast<uint16_t>(whole[kSize - 2] << 8 | whole[kSize - 1]);
    return address;
}

std::array<uint8_t, IPXAddress::kSize> IPXAddress::Pack() const
{
    std::array<uint8_t, kSize> bytes{};
    std::ranges::copy(node, std::ranges::copy(network, bytes.begin()).out);
    bytes[kSize - 2] = static_cast<uint8_t>(socket >> 8);
    bytes[kSize - 1] = static_cast<uint8_t>(socket);
    return bytes;
}
