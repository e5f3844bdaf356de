/*
 * Checks the helpers that read, write and append numbers in either byte order. Reads past the end
 * of the data take the missing bytes as zero, so callers see a value and no error.
 */
#include "platform/core/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// One byte longer than a 32-bit value, so reads from offset 0 and 1 are complete and later ones
// run out.
constexpr std::array<uint8_t, 5> kBytes{0x12, 0x34, 0x56, 0x78, 0x9A};

} // namespace

TEST(ByteOrder, FixedWidthsReadInEitherOrderAndAsZeroPastTheEnd)
{
    const std::span<const uint8_t> bytes = kBytes;
    const struct {
        size_t offset;
        uint16_t big16, little16;
        uint32_t big32, little32;
    } cases[] = {
        {0, 0x1234, 0x3412, 0x12345678, 0x78563412}, {1, 0x3456, 0x5634, 0x3456789A, 0x9A785634},
        {3, 0x789A, 0x9A78, 0x789A0000, 0x00009A78}, {4, 0x9A00, 0x009A, 0x9A000000, 0x0000009A},
        {5, 0x0000, 0x0000, 0x00000000, 0x00000000},
    };
    for (const auto& [offset, big16, little16, big32, little32] : cases) {
        // At offset 3 only 78 9A are left. Big-endian gives 789A0000, because the missing bytes
        // are the low ones, and little-endian gives 00009A78, because they are the high ones.
        const std::span<const uint8_t> rest = bytes.subspan(offset);
        EXPECT_EQ(GetBigEndian<uint16_t>(rest), big16) << offset;
        EXPECT_EQ(GetLittleEndian<uint16_t>(rest), little16) << offset;
        EXPECT_EQ(GetBigEndian<uint32_t>(rest), big32) << offset;
        EXPECT_EQ(GetLittleEndian<uint32_t>(rest), little32) << offset;
    }

    // Text buffers hold bytes above 0x7F as negative chars, which must not spread into the high bits.
    const std::string text("\xFE\x81\x02", 3);
    EXPECT_EQ(GetBigEndian<uint16_t>(text), 0xFE81);
    EXPECT_EQ(GetLittleEndian<uint32_t>(text), 0x000281FEu);
}

TEST(ByteOrder, WholeSpansReadAndWriteAsOneNumber)
{
    // The span's size sets the width, here 40 bits, so the result needs more than 32.
    EXPECT_EQ(ReadBigEndian(kBytes), 0x123456789Au);
    EXPECT_EQ(ReadLittleEndian(kBytes), 0x9A78563412u);
    EXPECT_EQ(ReadBigEndian({}), 0u);

    std::array<uint8_t, 6> block{};
    // Three bytes hold the low 24 bits, B2C3D4; the high A1 is dropped in both orders.
    WriteBigEndian(std::span(block).first(3), 0xA1B2C3D4);
    WriteLittleEndian(std::span(block).last(3), 0xA1B2C3D4);
    EXPECT_EQ(block, (std::array<uint8_t, 6>{0xB2, 0xC3, 0xD4, 0xD4, 0xC3, 0xB2}));
}

TEST(ByteOrder, AppendsTakeTheWidthOfTheirType)
{
    std::vector<uint8_t> bytes;
    // The argument's type alone decides how many bytes are appended, so a plain int literal would
    // not do for a 16-bit field.
    AppendBigEndian(bytes, uint16_t{0x0102});
    AppendLittleEndian(bytes, uint16_t{0x0304});
    AppendBigEndian(bytes, uint32_t{0x05060708});
    AppendLittleEndian(bytes, uint32_t{0x090A0B0C});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0x02, 0x04, 0x03, 0x05, 0x06, 0x07, 0x08, 0x0C, 0x0B, 0x0A, 0x09}));

    std::string text = "x";
    AppendBigEndian(text, uint16_t{0xFE01});
    EXPECT_EQ(text, std::string("x\xFE\x01", 3));
}
