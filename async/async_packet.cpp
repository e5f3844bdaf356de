#include "async/async_packet.h"

#include "async/link_trace.h"
#include "platform/core/byte_order.h"
#include "toolkit/misc/crc16.h"

#include <utility>

namespace {

constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, DLE = 0x10, XON = 0x11, XOFF = 0x13;
constexpr char kStuffedXon = 0x51, kStuffedXoff = 0x53;

constexpr size_t kCrcSize = 2;
constexpr size_t kSequenceHeaderSize = 4;
constexpr size_t kLongestFrame = 524;

uint16_t GetCrc(std::string_view bytes)
{
    return Crc16(AsBytes(bytes));
}

void AppendStuffed(std::string& frame, std::string_view bytes)
{
    for (const char byte : bytes) {
        if (byte == DLE || byte == XON || byte == XOFF)
            frame += DLE;
        frame += byte == XON ? kStuffedXon : byte == XOFF ? kStuffedXoff : byte;
    }
}

bool IsSequenced(PacketType type)
{
    return type == PacketType::Data || type == PacketType::Ack || type == PacketType::Nak || type == PacketType::Sync;
}

std::string_view Skip(std::string_view bytes, size_t count)
{
    return bytes.substr(std::min(count, bytes.size()));
}

} // namespace

std::string CAsyncPacket::Encode() const
{
    std::string body(1, static_cast<char>(type));
    if (IsSequenced(type))
        body += static_cast<char>(subSession);
    if (IsSequenced(type) || type == PacketType::Call)
        AppendBigEndian(body, number);
    body += data;
    std::string crc;
    AppendBigEndian(crc, GetCrc(body));

    std::string frame{DLE, STX};
    AppendStuffed(frame, body);
    frame += {DLE, ETX};
    AppendStuffed(frame, crc);
    return frame += {DLE, EOT};
}

std::optional<CAsyncPacket> CAsyncPacket::Parse(std::string_view body)
{
    CAsyncPacket packet{PacketType{body.front()}};
    if (IsSequenced(packet.type)) {
        packet.subSession = body.size() > 1 ? body[1] : 0;
        packet.number = GetBigEndian<uint16_t>(Skip(body, 2));
    } else if (packet.type == PacketType::Call) {
        packet.number = GetBigEndian<uint16_t>(Skip(body, 1));
    } else if (packet.type != PacketType::Accept && packet.type != PacketType::Reject &&
               packet.type != PacketType::Hangup) {
        TraceError("Invalid packet type=%c", packet.type);
        return std::nullopt;
    }

    if (packet.type == PacketType::Data)
        packet.data = Skip(body, kSequenceHeaderSize);
    return packet.data.size() <= kMaxData ? std::optional(std::move(packet)) : std::nullopt;
}

LinkResult CFrameDecoder::Take(char byte, std::string& body)
{
    if (!std::exchange(m_afterDle, false)) {
        m_afterDle = byte == DLE;
        return m_afterDle ? LinkResult::NoData : Append(byte);
    }

    if (byte == STX) {
        m_frame.clear();
        m_state = State::Body;
        return LinkResult::NoData;
    }
    if (byte == ETX && m_state == State::Body) {
        m_state = State::Trailer;
        return LinkResult::NoData;
    }
    if (byte == EOT && m_state == State::Trailer)
        return Finish(body);
    // A mark in the wrong place goes in as a byte that spoils the CRC.
    if (byte == ETX || byte == EOT)
        return Append(static_cast<char>(-byte));
    return Append(byte == kStuffedXon ? XON : byte == kStuffedXoff ? XOFF : byte);
}

LinkResult CFrameDecoder::Append(char byte)
{
    if (m_state == State::Hunting)
        return LinkResult::NoData;
    if (m_frame.size() == kLongestFrame) {
        m_state = State::Hunting;
        return LinkResult::FrameTooLong;
    }
    m_frame += byte;
    return LinkResult::NoData;
}

LinkResult CFrameDecoder::Finish(std::string& body)
{
    m_state = State::Hunting;
    if (m_frame.size() <= kCrcSize)
        return LinkResult::FrameTooShort;
    body = m_frame.substr(0, m_frame.size() - kCrcSize);
    return GetBigEndian<uint16_t>(Skip(m_frame, body.size())) == GetCrc(body) ? LinkResult::Success
                                                                              : LinkResult::BadCrc;
}
