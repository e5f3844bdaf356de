#include "toolkit/misc/byte_fields.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteFields, ReadInEitherOrderAndAsZeroBeyondTheBlock)
{
    const std::array<uint8_t, 5> block{0x01, 0x02, 0x03, 0x04, 0x05};
    const struct {
        ByteField field;
        uint32_t little;
        uint32_t big;
    } cases[] = {
        {{0, 1}, 0x01, 0x01}, {{1, 2}, 0x0302, 0x0203}, {{1, 4}, 0x05040302, 0x02030405},
        {{3, 4}, 0, 0},       {{5, 0}, 0, 0},
    };
    for (const auto& [field, little, big] : cases) {
        EXPECT_EQ(ReadLittleEndian(block, field), little) << field.offset << "+" << field.width;
        EXPECT_EQ(ReadBigEndian(block, field), big) << field.offset << "+" << field.width;
    }
}

TEST(ByteFields, WritesTouchOnlyTheirField)
{
    std::array<uint8_t, 6> block{};
    WriteLittleEndian(block, {0, 2}, 0xA1B2C3);
    WriteBigEndian(block, {2, 3}, 0xA1B2C3);
    EXPECT_EQ(block, (std::array<uint8_t, 6>{0xC3, 0xB2, 0xA1, 0xB2, 0xC3, 0x00}));
}
