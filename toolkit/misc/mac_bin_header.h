#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

/// The block that opens a MacBinary II file. The data fork follows it, then the resource fork, each padded to a
/// multiple of the block's size.
class CMacBinHeader {
public:
    static constexpr size_t kSize = 128;

    /// Both give whether the header is now valid.
    bool Parse(std::span<const uint8_t> block);
    /// Describes a local file, which has neither a resource fork nor Finder information.
    bool FromFile(const std::string& path);
    /// False when the header is not valid or does not fit.
    bool Build(std::span<uint8_t> block) const;

    bool IsValid() const { return m_valid; }
    uint32_t GetDataForkLength() const;
    uint32_t GetResourceForkLength() const;
    uint32_t GetType() const;
    uint32_t GetCreator() const;
    uint16_t GetFinderFlags() const;
    uint32_t GetCreationDate() const;
    uint32_t GetModificationDate() const;

private:
    std::array<uint8_t, kSize> m_block{};
    bool m_valid = false;
};
