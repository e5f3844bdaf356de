/*
 * Turns IPX and SPX packets into bytes and back, and hands finished ECBs back. Decode and Encode
 * must keep the same big-endian field order, with the SPX fields behind the common header for that
 * type alone. A received packet goes through FillBlock, which moves it into the block and ends in
 * CompleteBlock.
 */
#include "platform/network/internal/ipx_packet.h"

#include "platform/core/byte_order.h"

namespace {

constexpr size_t kIpxHeaderSize = 30;
// The common 30 bytes and 12 for the SPX fields: two single bytes and five words.
constexpr size_t kSpxHeaderSize = 42;
constexpr uint16_t kNoChecksum = 0xFFFF;

/// Reads fields in network byte order from bytes that are known to suffice.
class CFieldReader {
public:
    explicit CFieldReader(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    uint8_t Byte() { return Take(1)[0]; }
    IPXAddress Address() { return IPXAddress::Unpack(Take(IPXAddress::kSize)); }

    uint16_t Word() { return GetBigEndian<uint16_t>(Take(sizeof(uint16_t))); }

private:
    // Moves on by `count`, so fields must be read in the order of the packet. Decode checks the
    // size beforehand, as first() must not reach beyond the end.
    std::span<const uint8_t> Take(size_t count)
    {
        const std::span<const uint8_t> field = m_rest.first(count);
        m_rest = m_rest.subspan(count);
        return field;
    }

    std::span<const uint8_t> m_rest;
};

size_t GetHeaderSize(IpxPacketType type)
{
    return type == IpxPacketType::Spx ? kSpxHeaderSize : kIpxHeaderSize;
}

void Append(std::vector<uint8_t>& bytes, std::span<const uint8_t> more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

} // namespace

std::optional<IpxPacket> IpxPacket::Decode(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kIpxHeaderSize)
        return std::nullopt;

    IpxPacket packet;
    SPXHeader& header = packet.header;
    CFieldReader fields(bytes);
    fields.Word(); // UDP has a checksum of its own.
    const size_t length = fields.Word();
    fields.Byte(); // There are no routers to count.
    header.packetType = IpxPacketType{fields.Byte()};
    header.destination = fields.Address();
    header.source = fields.Address();

    const size_t headerSize = GetHeaderSize(header.packetType);
    // The check for 30 bytes came before the type was known. An SPX packet needs 42, and a length
    // field larger than what came means a cut-off packet.
    if (length < headerSize || length > bytes.size())
        return std::nullopt;
    if (header.packetType == IpxPacketType::Spx) {
        header.connectionControl = fields.Byte();
        header.dataStreamType = SpxStreamType{fields.Byte()};
        header.sourceConnectionID = fields.Word();
        header.destConnectionID = fields.Word();
        header.sequenceNumber = fields.Word();
        header.acknowledgeNumber = fields.Word();
        header.allocationNumber = fields.Word();
    }
    // Bytes beyond the length field are ignored: with a length of 46, an SPX packet has 4 bytes of
    // data even if 60 came.
    Append(packet.data, bytes.first(length).subspan(headerSize));
    return packet;
}

std::vector<uint8_t> IpxPacket::Encode() const
{
    std::vector<uint8_t> bytes;
    AppendBigEndian(bytes, kNoChecksum);
    AppendBigEndian(bytes, static_cast<uint16_t>(GetHeaderSize(header.packetType) + data.size()));
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(header.packetType));
    Append(bytes, header.destination.Pack());
    Append(bytes, header.source.Pack());
    if (header.packetType == IpxPacketType::Spx) {
        bytes.push_back(header.connectionControl);
        bytes.push_back(static_cast<uint8_t>(header.dataStreamType));
        AppendBigEndian(bytes, header.sourceConnectionID);
        AppendBigEndian(bytes, header.destConnectionID);
        AppendBigEndian(bytes, header.sequenceNumber);
        AppendBigEndian(bytes, header.acknowledgeNumber);
        AppendBigEndian(bytes, header.allocationNumber);
    }
    Append(bytes, data);
    return bytes;
}

void CompleteBlock(ECB* block, IpxCode code)
{
    if (!block)
        return;
    // The block is marked free and its result stored before the routine runs, so the routine can
    // look at both.
    block->inUse = false;
    block->completionCode = code;
    if (block->ESRAddress)
        block->ESRAddress(*block);
}

void CancelBlock(ECB* block)
{
    if (!block)
        return;
    block->inUse = false;
    block->completionCode = IpxCode::Cancelled;
}

void FillBlock(ECB& block, IpxPacket packet, IpxCode code)
{
    block.header = packet.header;
    block.immediateAddress = packet.header.source.node;
    block.data = std::move(packet.data);
    // With room for 100 bytes, a packet of 150 leaves its first 100, and Overflow replaces the
    // code that was passed in.
    if (block.data.size() > block.room) {
        block.data.resize(block.room);
        code = IpxCode::Overflow;
    }
    CompleteBlock(&block, code);
}
