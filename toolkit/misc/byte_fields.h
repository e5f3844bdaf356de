#pragma once

// Unsigned integers at fixed places in a block of bytes, as file headers lay them out. A field that lies beyond the
// end of the block reads as 0.

#include <cstddef>
#include <cstdint>
#include <span>

struct ByteField {
    size_t offset;
    /// In bytes; at most 4 for a number.
    size_t width;
};

uint32_t ReadLittleEndian(std::span<const uint8_t> block, ByteField field);
uint32_t ReadBigEndian(std::span<const uint8_t> block, ByteField field);

/// The field must lie inside the block.
void WriteLittleEndian(std::span<uint8_t> block, ByteField field, uint32_t value);
void WriteBigEndian(std::span<uint8_t> block, ByteField field, uint32_t value);
