#include "toolkit/misc/mac_bin_header.h"

#include "platform/core/diagnostics.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/crc16.h"

#include <algorithm>

namespace {

/// A big-endian field of the block.
struct Field {
    size_t offset;
    size_t width;
};

constexpr Field kOldVersion{0, 1};
constexpr Field kNameLength{1, 1};
constexpr Field kName{2, 63};
constexpr Field kType{65, 4};
constexpr Field kCreator{69, 4};
constexpr Field kFinderFlagsHigh{73, 1};
constexpr Field kZeroFill{74, 1};
constexpr Field kDataForkLength{83, 4};
constexpr Field kResourceForkLength{87, 4};
constexpr Field kCreationDate{91, 4};
constexpr Field kModificationDate{95, 4};
constexpr Field kFinderFlagsLow{101, 1};
constexpr Field kWriterVersion{122, 1};
constexpr Field kReaderVersion{123, 1};
constexpr Field kCrc{124, 2};

constexpr uint8_t kFormatVersion = 129;

uint32_t Get(std::span<const uint8_t> block, Field field)
{
    uint32_t value = 0;
    for (const uint8_t byte : block.subspan(field.offset, field.width))
        value = value << 8 | byte;
    return value;
}

void Put(std::span<uint8_t> block, Field field, uint32_t value)
{
    for (size_t i = field.width; i-- > 0; value >>= 8)
        block[field.offset + i] = static_cast<uint8_t>(value);
}

uint32_t GetChecked(std::span<const uint8_t> block, bool valid, Field field)
{
    VT_ASSERT(valid);
    return Get(block, field);
}

} // namespace

bool CMacBinHeader::Parse(std::span<const uint8_t> block)
{
    m_valid = false;
    if (block.size() < kSize)
        return false;

    std::ranges::copy(block.first(kSize), m_block.begin());
    m_valid = Get(block, kCrc) == Crc16(block.first(kCrc.offset)) && Get(block, kNameLength) != 0 &&
              (Get(block, kDataForkLength) != 0 || Get(block, kResourceForkLength) != 0) &&
              Get(block, kOldVersion) == 0 && Get(block, kZeroFill) == 0;
    return m_valid;
}

bool CMacBinHeader::FromFile(const std::string& path)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    m_valid = status && status->size <= UINT32_MAX;
    if (!m_valid)
        return false;

    const std::string name = path.substr(0, kName.width);
    m_block = {};
    std::ranges::copy(name, m_block.begin() + kName.offset);
    Put(m_block, kNameLength, static_cast<uint32_t>(name.size()));
    Put(m_block, kDataForkLength, static_cast<uint32_t>(status->size));
    Put(m_block, kWriterVersion, kFormatVersion);
    Put(m_block, kReaderVersion, kFormatVersion);
    Put(m_block, kCrc, Crc16(std::span(m_block).first(kCrc.offset)));
    return true;
}

bool CMacBinHeader::Build(std::span<uint8_t> block) const
{
    if (!m_valid || block.size() < kSize)
        return false;
    std::ranges::copy(m_block, block.begin());
    return true;
}

uint32_t CMacBinHeader::GetDataForkLength() const
{
    return GetChecked(m_block, m_valid, kDataForkLength);
}

uint32_t CMacBinHeader::GetResourceForkLength() const
{
    return GetChecked(m_block, m_valid, kResourceForkLength);
}

uint32_t CMacBinHeader::GetType() const
{
    return GetChecked(m_block, m_valid, kType);
}

uint32_t CMacBinHeader::GetCreator() const
{
    return GetChecked(m_block, m_valid, kCreator);
}

uint16_t CMacBinHeader::GetFinderFlags() const
{
    return static_cast<uint16_t>(GetChecked(m_block, m_valid, kFinderFlagsHigh) << 8 | Get(m_block, kFinderFlagsLow));
}

uint32_t CMacBinHeader::GetCreationDate() const
{
    return GetChecked(m_block, m_valid, kCreationDate);
}

uint32_t CMacBinHeader::GetModificationDate() const
{
    return GetChecked(m_block, m_valid, kModificationDate);
}
