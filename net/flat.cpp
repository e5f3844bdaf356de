#include "net/flat.h"

#include "platform/core/byte_order.h"
#include "platform/core/diagnostics.h"
#include "platform/system/archive.h"
#include "platform/window/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr uint8_t kCompactEscape = 0xFF;
constexpr int32_t kEarliestTime = 0x02000000;
constexpr size_t kLengthFieldSize = 2;

constexpr std::array<uint8_t, 4> kStoredMagic{'F', 'L', 'A', 'T'};
constexpr size_t kStoredHeaderSize = 8;
constexpr size_t kStoredReadStep = 16 * 1024;

template <class Sink>
void Store(Sink& sink, ByteSpan bytes)
{
    CFlat stored;
    stored.WriteBytes(kStoredMagic).WriteU32(static_cast<uint32_t>(bytes.size())).WriteBytes(bytes);
    sink.Write(stored.GetBuffer().data(), stored.GetLength());
}

/// Grows only as the bytes arrive, so that a damaged length cannot ask for all memory.
template <class Source>
bool LoadBytes(Source& source, size_t count, CFlat& flat)
{
    while (count > 0) {
        const std::span<uint8_t> piece = flat.Reserve(std::min(count, kStoredReadStep));
        if (source.Read(piece.data(), piece.size()) != piece.size())
            return false;
        count -= piece.size();
    }
    return true;
}

template <class Source>
bool Load(Source& source, CFlat& flat)
{
    CFlat header;
    if (!LoadBytes(source, kStoredHeaderSize, header) ||
        !std::ranges::equal(header.Take(kStoredMagic.size()), kStoredMagic))
        return false;

    CFlat body;
    if (!LoadBytes(source, header.ReadU32(), body))
        return false;
    flat = std::move(body);
    return true;
}

} // namespace

void CFlat::Reset()
{
    *this = CFlat();
}

std::vector<uint8_t> CFlat::Detach()
{
    return std::exchange(*this, CFlat()).m_bytes;
}

CFlat& CFlat::WriteLittleEndian(uint32_t value, size_t width)
{
    ::WriteLittleEndian(Reserve(width), value);
    return *this;
}

CFlat& CFlat::WriteU8(uint8_t value)
{
    return WriteLittleEndian(value, sizeof value);
}

CFlat& CFlat::WriteU16(uint16_t value)
{
    return WriteLittleEndian(value, sizeof value);
}

CFlat& CFlat::WriteU32(uint32_t value)
{
    return WriteLittleEndian(value, sizeof value);
}

CFlat& CFlat::WriteCompact(int16_t value)
{
    if (value >= 0 && value < kCompactEscape)
        return WriteU8(static_cast<uint8_t>(value));
    return WriteU8(kCompactEscape).WriteU16(static_cast<uint16_t>(value));
}

CFlat& CFlat::WriteString(std::string_view text)
{
    return WriteCounted(AsBytes(text));
}

CFlat& CFlat::WriteTime(int64_t time)
{
    auto seconds = static_cast<int32_t>(time);
    if (seconds < kEarliestTime) {
        MessageBeep();
        MessageBeep();
        DebugTrace(Format("Bad time_t = %lx\n", seconds));
        seconds = kEarliestTime;
    }
    return WriteU32(static_cast<uint32_t>(seconds));
}

CFlat& CFlat::WriteFlat(const CFlat& inner)
{
    return WriteCounted(inner.GetBuffer());
}

CFlat& CFlat::WriteCounted(ByteSpan bytes)
{
    // A field beyond the limit gets a count that no reader accepts, and leaves the flat too long to be sent.
    return WriteCompact(bytes.size() <= kMaxLength ? static_cast<int16_t>(bytes.size()) : int16_t{-1})
        .WriteBytes(bytes);
}

CFlat& CFlat::WriteBytes(ByteSpan bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CFlat& CFlat::AppendFlat(const CFlat& other)
{
    return WriteBytes(other.GetBuffer());
}

std::span<uint8_t> CFlat::Reserve(size_t count)
{
    m_bytes.resize(m_bytes.size() + count);
    return std::span(m_bytes).last(count);
}

CFlat& CFlat::ReserveCapacity(size_t length)
{
    m_bytes.reserve(length);
    return *this;
}

CFlat& CFlat::BeginLength()
{
    VT_ASSERT(!m_openField);
    m_openField = m_bytes.size();
    return WriteU16(0);
}

CFlat& CFlat::EndLength()
{
    return PatchLength(static_cast<uint16_t>(m_bytes.size() - m_openField.value_or(0) - kLengthFieldSize));
}

CFlat& CFlat::PatchLength(uint16_t value)
{
    if (VT_ASSERT(m_openField)) {
        ::WriteLittleEndian(std::span(m_bytes).subspan(*m_openField, kLengthFieldSize), value);
        m_openField.reset();
    }
    return *this;
}

ByteSpan CFlat::EndWrite() const
{
    VT_ASSERT(!m_openField);
    return m_bytes;
}

ByteSpan CFlat::Take(size_t count)
{
    if (count > GetReadRemaining()) {
        m_failed = true;
        return {};
    }
    const ByteSpan taken = GetUnread().first(count);
    m_read += count;
    return taken;
}

uint32_t CFlat::ReadLittleEndian(size_t width)
{
    return static_cast<uint32_t>(::ReadLittleEndian(Take(width)));
}

uint8_t CFlat::ReadU8()
{
    return static_cast<uint8_t>(ReadLittleEndian(sizeof(uint8_t)));
}

uint16_t CFlat::ReadU16()
{
    return static_cast<uint16_t>(ReadLittleEndian(sizeof(uint16_t)));
}

uint32_t CFlat::ReadU32()
{
    return ReadLittleEndian(sizeof(uint32_t));
}

int16_t CFlat::ReadCompact()
{
    const uint8_t first = ReadU8();
    return static_cast<int16_t>(first == kCompactEscape ? ReadU16() : first);
}

ByteSpan CFlat::ReadCounted()
{
    const int16_t count = ReadCompact();
    if (count < 0) {
        m_failed = true;
        return {};
    }
    return Take(static_cast<size_t>(count));
}

std::string CFlat::ReadString()
{
    const ByteSpan bytes = ReadCounted();
    return {bytes.begin(), bytes.end()};
}

size_t CFlat::ReadFixedString(std::span<char> buffer)
{
    ByteSpan bytes = ReadCounted();
    if (bytes.size() > buffer.size()) {
        m_failed = true;
        bytes = {};
    }
    std::fill(std::copy(bytes.begin(), bytes.end(), buffer.begin()), buffer.end(), '\0');
    return bytes.size();
}

int64_t CFlat::ReadTime()
{
    return static_cast<int32_t>(ReadU32());
}

CFlat CFlat::ReadFlat()
{
    CFlat inner(ReadCounted());
    inner.m_failed = m_failed;
    return inner;
}

bool CFlat::ReadBytes(std::span<uint8_t> destination)
{
    const ByteSpan bytes = Take(destination.size());
    // Not ranges::copy, which copies a span byte by byte.
    std::copy(bytes.begin(), bytes.end(), destination.begin());
    return bytes.size() == destination.size();
}

uint8_t CFlat::PeekAt(size_t index) const
{
    return VT_ASSERT(index < GetReadRemaining()) ? m_bytes[m_read + index] : 0;
}

void CFlat::SeekRead(size_t offset)
{
    if (offset > m_bytes.size())
        m_failed = true;
    m_read = std::min(offset, m_bytes.size());
}

bool CFlat::Write(CFile& file) const
{
    try {
        Store(file, GetBuffer());
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool CFlat::Read(CFile& file)
{
    try {
        return Load(file, *this);
    } catch (const CFileException&) {
        return false;
    }
}

void CFlat::Serialize(CArchive& archive)
{
    if (archive.IsStoring())
        Store(archive, GetUnread());
    else if (!Load(archive, *this))
        throw CArchiveException();
}
