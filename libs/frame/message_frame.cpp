#include "libs/frame/message_frame.h"

#include "libs/tptmgr/tpt_types.h"
#include "platform/core/byte_order.h"

#include <algorithm>

namespace {

constexpr size_t kFieldLength = 4;
constexpr size_t kOverhead = kFieldLength + 1;
/// Room for several chunks of a file, so that the frames that follow closely need no read of their own.
constexpr size_t kReadAhead = 16384;
/// A buffer that a long frame has grown beyond this goes with that frame.
constexpr size_t kKeptBufferSize = 2 * kReadAhead;

} // namespace

std::vector<uint8_t> MakeMessageFrame(std::span<const uint8_t> message)
{
    const std::array<uint8_t, kFieldLength> head = MakeFrameHead(message.size());
    std::vector<uint8_t> frame;
    frame.reserve(message.size() + kOverhead);
    frame.assign(head.begin(), head.end());
    frame.insert(frame.end(), message.begin(), message.end());
    frame.push_back(kFrameEndMark);
    return frame;
}

std::array<uint8_t, 4> MakeFrameHead(size_t messageLength)
{
    std::array<uint8_t, kFieldLength> head{};
    WriteLittleEndian(std::span(head), messageLength + kFieldLength);
    return head;
}

std::span<uint8_t> CFrameReader::GetRoom()
{
    if (m_buffer.size() < m_count + kReadAhead)
        m_buffer.resize(m_count + kReadAhead);
    return std::span(m_buffer).subspan(m_count);
}

bool CFrameReader::IsLengthDue() const
{
    return m_frameLength == 0 && m_count >= kFieldLength;
}

bool CFrameReader::TakeLength()
{
    // Only the low half of the field counts.
    const size_t length = size_t{GetLittleEndian<uint16_t>(m_buffer)} + 1;
    if (length < kOverhead || length > kMaxTptMessageLength + kOverhead)
        return false;
    m_frameLength = length;
    m_buffer.resize(std::max(m_buffer.size(), length));
    return true;
}

std::span<const uint8_t> CFrameReader::GetMessage() const
{
    return std::span(m_buffer).subspan(kFieldLength, m_frameLength - kOverhead);
}

void CFrameReader::DropMessage()
{
    std::copy(m_buffer.begin() + m_frameLength, m_buffer.begin() + m_count, m_buffer.begin());
    m_count -= m_frameLength;
    m_frameLength = 0;
    if (m_count == 0 && m_buffer.size() > kKeptBufferSize)
        m_buffer = std::vector<uint8_t>();
}
