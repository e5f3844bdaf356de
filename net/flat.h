#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CFile;

using ByteSpan = std::span<const uint8_t>;

/// The byte encoding of every message and of the read-marks file: little-endian fields, written and then read in the
/// same order.
///
/// No read leaves the buffer. One whose bytes are missing consumes nothing, gives 0 or an empty value and marks the
/// flat as failed, so a reader takes a whole record and asks `HasFailed` before it applies any of it.
class CFlat {
public:
    /// The longest counted field, and the longest packet that is taken in. What is sent is held to the shorter
    /// kMaxMessageLength of the batch.
    static constexpr size_t kMaxLength = 32767;

    CFlat() = default;
    /// A flat that holds a copy of a received message.
    explicit CFlat(ByteSpan bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    /// Back to an empty flat that has not failed.
    void Reset();
    /// Hands over the written bytes and resets the flat.
    std::vector<uint8_t> Detach();

    /// Everything written, whatever was read of it. Like every span handed out, valid until the next write.
    ByteSpan GetBuffer() const { return m_bytes; }
    size_t GetLength() const { return m_bytes.size(); }
    /// Such a flat can be stored, but is not taken in as a packet.
    bool IsTooLong() const { return m_bytes.size() > kMaxLength; }

    CFlat& WriteU8(uint8_t value);
    CFlat& WriteU16(uint16_t value);
    CFlat& WriteU32(uint32_t value);
    /// One byte for 0 to 254, else 0xFF and the 16-bit value.
    CFlat& WriteCompact(int16_t value);
    CFlat& WriteString(std::string_view text);
    /// Seconds since 1970, in 32 bits. A time that is implausibly early is reported and raised.
    CFlat& WriteTime(int64_t time);
    /// The compact length of all that `inner` holds, then those bytes.
    CFlat& WriteFlat(const CFlat& inner);
    CFlat& WriteCounted(ByteSpan bytes);
    CFlat& WriteBytes(ByteSpan bytes);
    CFlat& AppendFlat(const CFlat& other);
    /// Appends `count` zero bytes for the caller to fill.
    std::span<uint8_t> Reserve(size_t count);
    /// Makes room for `length` bytes in all, so that what is written up to there moves nothing already written.
    CFlat& ReserveCapacity(size_t length);

    /// Leaves a 16-bit field open, for `EndLength` or `PatchLength` to fill. One at a time.
    CFlat& BeginLength();
    /// Fills the open field with the number of bytes written after it.
    CFlat& EndLength();
    CFlat& PatchLength(uint16_t value);
    /// Checks that no field was left open, and gives the finished message.
    ByteSpan EndWrite() const;

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int16_t ReadCompact();
    std::string ReadString();
    /// Fills `buffer` with a string and zeros after it. Gives its length; 0 when it is missing or does not fit, which
    /// both fail the flat.
    size_t ReadFixedString(std::span<char> buffer);
    int64_t ReadTime();
    /// A nested flat; when it is missing, the result has failed as well.
    CFlat ReadFlat();
    /// A compact length, then that many bytes.
    ByteSpan ReadCounted();
    bool ReadBytes(std::span<uint8_t> destination);
    /// Consumes the next `count` bytes.
    ByteSpan Take(size_t count);
    /// The unread byte at `index`, which is not consumed.
    uint8_t PeekAt(size_t index) const;

    ByteSpan GetUnread() const { return GetBuffer().subspan(m_read); }
    size_t GetReadRemaining() const { return m_bytes.size() - m_read; }
    /// The number of bytes read so far, for `SeekRead`.
    size_t GetReadBase() const { return m_read; }
    /// An offset past the end fails the flat. Neither this nor `Rewind` takes a failure back.
    void SeekRead(size_t offset);
    void Rewind() { m_read = 0; }

    bool HasFailed() const { return m_failed; }
    /// For a reader that finds a count or a code impossible.
    void SetFailed() { m_failed = true; }

    /// Stores the flat under the header "FLAT" and its 32-bit length. False on a file error.
    bool Write(CFile& file) const;
    /// False, with the flat untouched, on a file error, a wrong header or a short body.
    bool Read(CFile& file);
    /// Stores the unread bytes, or loads the flat. Throws the archive's end-of-file exception where `Read` would fail.
    void Serialize(CArchive& archive);

private:
    uint32_t ReadLittleEndian(size_t width);
    CFlat& WriteLittleEndian(uint32_t value, size_t width);

    std::vector<uint8_t> m_bytes;
    size_t m_read = 0;
    std::optional<size_t> m_openField;
    bool m_failed = false;
};
