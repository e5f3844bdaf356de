/*
 * Reads and writes numbers at given places in a byte block by cutting out the field's bytes and
 * handing them to the byte-order functions. Reading accepts a block that is too short, whereas
 * writing asserts that the field fits.
 */
#include "toolkit/misc/byte_fields.h"

#include "platform/core/byte_order.h"
#include "platform/core/diagnostics.h"

namespace {

std::span<const uint8_t> GetBytes(std::span<const uint8_t> block, ByteField field)
{
    // A field that fits only in part counts as missing: offset 8 and width 4 in a block of 10
    // bytes give an empty span, not the last two bytes.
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
    return static_cast<uint32_t>(ReadLittleEndian(GetBytes(block, field)));
}

uint32_t ReadBigEndian(std::span<const uint8_t> block, ByteField field)
{
    return static_cast<uint32_t>(ReadBigEndian(GetBytes(block, field)));
}

void WriteLittleEndian(std::span<uint8_t> block, ByteField field, uint32_t value)
{
    WriteLittleEndian(GetBytes(block, field), value);
}

void WriteBigEndian(std::span<uint8_t> block, ByteField field, uint32_t value)
{
    WriteBigEndian(GetBytes(block, field), value);
}
