#include "libs/tptspx/sap_packet.h"

#include <algorithm>

namespace {

constexpr uint16_t kServerType = 0x0575;
constexpr size_t kWordSize = 2;
constexpr size_t kAddressOffset = kWordSize + kMaxServerNameLength;
constexpr size_t kHopsOffset = kAddressOffset + IPXAddress::kSize;
constexpr size_t kEntrySize = kHopsOffset + kWordSize;

uint16_t ReadWord(std::span<const uint8_t> bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void AppendWord(std::vector<uint8_t>& bytes, uint16_t word)
{
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word));
}

SERVERID ReadEntry(std::span<const uint8_t> entry)
{
    const std::span<const uint8_t> name = entry.subspan(kWordSize, kMaxServerNameLength);
    return {{name.begin(), std::ranges::find(name, 0)},
            IPXAddress::Unpack(entry.subspan(kAddressOffset)),
            ReadWord(entry.subspan(kHopsOffset))};
}

std::vector<uint8_t> MakeResponse(SapType type, std::span<const SERVERID> servers, size_t room)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, static_cast<uint16_t>(type));
    for (const SERVERID& server : servers) {
        const size_t start = bytes.size();
        AppendWord(bytes, kServerType);
        bytes.insert(bytes.end(), server.name.begin(), server.name.end());
        bytes.resize(start + kAddressOffset);
        std::ranges::copy(server.address.Pack(), std::back_inserter(bytes));
        AppendWord(bytes, server.hops);
    }
    bytes.resize(kWordSize + room * kEntrySize);
    return bytes;
}

} // namespace

SapPacket ParseSapPacket(std::span<const uint8_t> data)
{
    if (data.size() < kWordSize)
        return {};
    SapPacket packet{SapType{ReadWord(data)}};
    data = data.subspan(kWordSize);
    if (packet.type == SapType::GeneralQuery || packet.type == SapType::NearestQuery) {
        packet.asksForUs = data.size() >= kWordSize && ReadWord(data) == kServerType;
        return packet;
    }
    while (packet.entries.size() < kMostSapEntries && data.size() >= kEntrySize && ReadWord(data) == kServerType) {
        packet.entries.push_back(ReadEntry(data));
        data = data.subspan(kEntrySize);
    }
    return packet;
}

std::vector<uint8_t> MakeSapQuery(SapType type)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, static_cast<uint16_t>(type));
    AppendWord(bytes, kServerType);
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
