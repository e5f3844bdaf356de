#pragma once

#include "async/link_result.h"

#include <optional>
#include <string_view>

enum class PacketType : char {
    Call = 'C',
    Accept = 'A',
    Reject = 'R',
    Hangup = 'H',
    Data = 'D',
    Ack = '+',
    Nak = '-',
    Sync = 'S',
};

/// A packet of the link. Unlike everywhere else in the system, its numbers travel high byte first.
///
/// On the line it is the frame DLE STX, body, DLE ETX, CRC-16 of the body, DLE EOT. In the body and the CRC a DLE, XON
/// or XOFF travels as DLE and a harmless byte, which leaves software flow control usable.
struct CAsyncPacket {
    static constexpr size_t kMaxData = 512;

    std::string Encode() const;
    /// Fields that the body lacks read as 0. Nothing for an unknown type or too much data.
    static std::optional<CAsyncPacket> Parse(std::string_view body);

    PacketType type;
    /// The protocol version of a call; the sequence number of data, an ACK, a NAK or a sync.
    uint16_t number = 0;
    uint8_t subSession = 0;
    std::string data;
};

/// Finds the frames in the bytes of the line.
class CFrameDecoder {
public:
    /// NoData until a frame ends; then Success, with its body in `body`, or why it was dropped.
    LinkResult Take(char byte, std::string& body);

private:
    enum class State { Hunting, Body, Trailer };

    LinkResult Append(char byte);
    LinkResult Finish(std::string& body);

    State m_state = State::Hunting;
    bool m_afterDle = false;
    std::string m_frame;
};
