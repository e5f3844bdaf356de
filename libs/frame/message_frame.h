#pragma once

// Every transport wraps a message of n bytes alike: n + 4 as a little-endian 32-bit number, the message, 0xEA.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr uint8_t kFrameEndMark = 0xEA;

std::vector<uint8_t> MakeMessageFrame(std::span<const uint8_t> message);
/// What goes before the message: its length field.
std::array<uint8_t, 4> MakeFrameHead(size_t messageLength);

/// Puts the messages of one connection together again from the pieces in which they arrive.
class CFrameReader {
public:
    /// Where the next bytes go: room for the rest of this frame and some of the next ones.
    std::span<uint8_t> GetRoom();

    /// Counts the first bytes of the room as received.
    void Commit(size_t count) { m_count += count; }

    /// Whether a length field is complete and has yet to be taken.
    bool IsLengthDue() const;

    /// Grows the buffer to the frame if need be. False for a length that no sender produces; the stream is lost then.
    bool TakeLength();

    bool HasMessage() const { return m_frameLength != 0 && m_count >= m_frameLength; }
    std::span<const uint8_t> GetMessage() const;
    void DropMessage();

    /// 0 while unknown.
    size_t GetFrameLength() const { return m_frameLength; }
    size_t GetCount() const { return m_count; }
    size_t GetBufferSize() const { return m_buffer.size(); }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_count = 0;
    size_t m_frameLength = 0;
};
