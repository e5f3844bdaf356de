#include "toolkit/misc/byte_fields.h"

#include "platform/core/diagnostics.h"

#include <ranges>

namespace {

std::span<const uint8_t> GetBytes(std::span<const uint8_t> block, ByteField field)
{
    if (block.size() < field.offset + field.width)
        return {};
    return block.subspan(field.offset, field.width);
}

std::span<uint8_t> GetBytes(std::span<uint8_t> block, ByteField field)
{
    if (!VT_ASSERT(block.size() >= field.offset + field.width))
        return {};
    return block.subspan(field.offset, field.width);
}

} // namespace

uint32_t ReadLittleEndian(std::span<const uint8_t> block, ByteField field)
{
    uint32_t value = 0;
    for (const uint8_t byte : GetBytes(block, field) | std::views::reverse)
        value = value << 8 | byte;
    return value;
}

uint32_t ReadBigEndian(std::span<const uint8_t> block, ByteField field)
{
    uint32_t value = 0;
    for (const uint8_t byte : GetBytes(block, field))
        value = value << 8 | byte;
    return value;
}

void WriteLittleEndian(std::span<uint8_t> block, ByteField field, uint32_t value)
{
    for (uint8_t& byte : GetBytes(block, field)) {
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

void WriteBigEndian(std::span<uint8_t> block, ByteField field, uint32_t value)
{
    for (uint8_t& byte : GetBytes(block, field) | std::views::reverse) {
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
}
