/*
 * Converts between SERVERID records and the bytes of SAP packets, with numbers in big-endian
 * order. A packet starts with its type; a query adds the wanted kind of server, and a response
 * adds entries of fixed size. Both response makers share MakeResponse, which differs for them only
 * in the number of entries it leaves room for.
 */
#include "libs/tptspx/sap_packet.h"

#include "platform/core/byte_order.h"

#include <algorithm>

namespace {

constexpr uint16_t kServerType = 0x0575;
constexpr size_t kWordSize = 2;
// An entry is kind, name, address and hops. With a 12-byte address, the address starts at 50 and
// the hops at 62, and the entry takes 64 bytes.
constexpr size_t kAddressOffset = kWordSize + kMaxServerNameLength;
constexpr size_t kHopsOffset = kAddressOffset + IPXAddress::kSize;
constexpr size_t kEntrySize = kHopsOffset + kWordSize;

SERVERID ReadEntry(std::span<const uint8_t> entry)
{
    const std::span<const uint8_t> name = entry.subspan(kWordSize, kMaxServerNameLength);
    // The name ends at its first zero, or fills all 48 bytes without one.
    return {{name.begin(), std::ranges::find(name, 0)},
            IPXAddress::Unpack(entry.subspan(kAddressOffset)),
            GetBigEndian<uint16_t>(entry.subspan(kHopsOffset))};
}

std::vector<uint8_t> MakeResponse(SapType type, std::span<const SERVERID> servers, size_t room)
{
    std::vector<uint8_t> bytes;
    AppendBigEndian(bytes, static_cast<uint16_t>(type));
    for (const SERVERID& server : servers) {
        const size_t start = bytes.size();
        AppendBigEndian(bytes, kServerType);
        bytes.insert(bytes.end(), server.name.begin(), server.name.end());
        // Pads a short name with zeros and cuts a longer one, so the address lands at its fixed
        // offset.
        bytes.resize(start + kAddressOffset);
        std::ranges::copy(server.address.Pack(), std::back_inserter(bytes));
        AppendBigEndian(bytes, server.hops);
    }
    // Unused entries become zeros, whose kind is not kServerType, so ParseSapPacket stops there.
    // Room for 7 makes 2 + 7 * 64 = 450 bytes. More servers than room would be cut off.
    bytes.resize(kWordSize + room * kEntrySize);
    return bytes;
}

} // namespace

SapPacket ParseSapPacket(std::span<const uint8_t> data)
{
    // Too short for a type: the result has type 0, which is neither a query nor a response.
    if (data.size() < kWordSize)
        return {};
    SapPacket packet{SapType{GetBigEndian<uint16_t>(data)}};
    data = data.subspan(kWordSize);
    if (packet.type == SapType::GeneralQuery || packet.type == SapType::NearestQuery) {
        packet.asksForUs = data.size() >= kWordSize && GetBigEndian<uint16_t>(data) == kServerType;
        return packet;
    }
    while (packet.entries.size() < kMostSapEntries && data.size() >= kEntrySize &&
           GetBigEndian<uint16_t>(data) == kServerType) {
        packet.entries.push_back(ReadEntry(data));
        data = data.subspan(kEntrySize);
    }
    return packet;
}

std::vector<uint8_t> MakeSapQuery(SapType type)
{
    std::vector<uint8_t> bytes;
    AppendBigEndian(bytes, static_cast<uint16_t>(type));
    AppendBigEndian(bytes, kServerType);
    return bytes;
}

std::vector<uint8_t> MakeSapSingle(const SERVERID& server)
{
    return MakeResponse(SapType::GeneralResponse, {&server, 1}, 1);
}

std::vector<uint8_t> MakeSapMultiple(SapType type, std::span<const SERVERID> servers)
{
    return MakeResponse(type, servers, kMostSapEntries);
}
