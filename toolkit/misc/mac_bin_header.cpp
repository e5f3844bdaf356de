/*
 * Holds one header as raw bytes and decodes a big-endian field only when it is asked for. Parse
 * takes the bytes from a received block, while FromFile composes them from a path and the file's
 * size. Both set the validity flag, which Build checks and the getters assert, so one of them must
 * have succeeded before a field is read.
 */
#include "toolkit/misc/mac_bin_header.h"

#include "platform/core/diagnostics.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/byte_fields.h"
#include "toolkit/misc/crc16.h"

#include <algorithm>

namespace {

constexpr ByteField kOldVersion{0, 1};
constexpr ByteField kNameLength{1, 1};
constexpr ByteField kName{2, 63};
constexpr ByteField kType{65, 4};
constexpr ByteField kCreator{69, 4};
// The Finder flags lie in two separate bytes, this one and the one at offset 101; GetFinderFlags
// joins them.
constexpr ByteField kFinderFlagsHigh{73, 1};
constexpr ByteField kZeroFill{74, 1};
constexpr ByteField kDataForkLength{83, 4};
constexpr ByteField kResourceForkLength{87, 4};
constexpr ByteField kCreationDate{91, 4};
constexpr ByteField kModificationDate{95, 4};
constexpr ByteField kFinderFlagsLow{101, 1};
constexpr ByteField kWriterVersion{122, 1};
constexpr ByteField kReaderVersion{123, 1};
constexpr ByteField kCrc{124, 2};

constexpr uint8_t kFormatVersion = 129;

uint32_t GetChecked(std::span<const uint8_t> block, bool valid, ByteField field)
{
    VT_ASSERT(valid);
    return ReadBigEndian(block, field);
}

} // namespace

bool CMacBinHeader::Parse(std::span<const uint8_t> block)
{
    m_valid = false;
    if (block.size() < kSize)
        return false;

    // The copy comes before the checks, so a refused block still replaces the earlier bytes,
    // whereas one that is too short leaves them and only clears the flag.
    std::ranges::copy(block.first(kSize), m_block.begin());
    // The checksum covers the 124 bytes in front of it. Beyond that, a header needs a name, at
    // least one fork that is not empty, and zeros at offsets 0 and 74.
    m_valid = ReadBigEndian(block, kCrc) == Crc16(block.first(kCrc.offset)) && ReadBigEndian(block, kNameLength) != 0 &&
              (ReadBigEndian(block, kDataForkLength) != 0 || ReadBigEndian(block, kResourceForkLength) != 0) &&
              ReadBigEndian(block, kOldVersion) == 0 && ReadBigEndian(block, kZeroFill) == 0;
    return m_valid;
}

bool CMacBinHeader::FromFile(const std::string& path)
{
    const std::optional<FileStatus> status = GetFileStatus(path);
    // The fork length has four bytes, so a file of 4 GiB or more cannot be described.
    m_valid = status && status->size <= UINT32_MAX;
    if (!m_valid)
        return false;

    // The cut to 63 characters keeps the name from running into the type field at offset 65.
    const std::string name = path.substr(0, kName.width);
    // Clearing the block leaves zeros in the fields not set below, such as the type, the dates and
    // the resource fork length.
    m_block = {};
    std::ranges::copy(name, m_block.begin() + kName.offset);
    WriteBigEndian(m_block, kNameLength, static_cast<uint32_t>(name.size()));
    WriteBigEndian(m_block, kDataForkLength, static_cast<uint32_t>(status->size));
    WriteBigEndian(m_block, kWriterVersion, kFormatVersion);
    WriteBigEndian(m_block, kReaderVersion, kFormatVersion);
    // This must come last, since the checksum covers the fields written above.
    WriteBigEndian(m_block, kCrc, Crc16(std::span(m_block).first(kCrc.offset)));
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
    // A high byte of 0x21 and a low byte of 0x04 give 0x2104.
    return static_cast<uint16_t>(GetChecked(m_block, m_valid, kFinderFlagsHigh) << 8 |
                                 ReadBigEndian(m_block, kFinderFlagsLow));
}

uint32_t CMacBinHeader::GetCreationDate() const
{
    return GetChecked(m_block, m_valid, kCreationDate);
}

uint32_t CMacBinHeader::GetModificationDate() const
{
    return GetChecked(m_block, m_valid, kModificationDate);
}
