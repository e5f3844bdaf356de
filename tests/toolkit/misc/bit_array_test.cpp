#include "toolkit/misc/bit_grid.h"

#include "tests/support/hex.h"
#include "tests/support/test_environment.h"
#include "toolkit/misc/time_slot_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

/// Row 3 of an unread grid after bit 100 was cleared.
constexpr char kStoredGrid[] = "02 02 01 04 00 00 00 01 00 00 08 00 00 00 00 00 00 00 "
                               "43 02 05 00 00 00 0F 00 00 00 "
                               "04 00 00 00 07 00 00 00 04 00 00 00 F0 FF FF FF 65 00 00 00";

template <class Bits>
std::vector<bool> BitsOf(const Bits& bits)
{
    std::vector<bool> result;
    for (int32_t bit = 0; bit < bits.GetSize(); ++bit)
        result.push_back(bits.GetBit(bit));
    return result;
}

} // namespace

TEST(BitArray, TheModeDecidesWhatLiesPastTheEnd)
{
    const struct {
        BitMode mode;
        int assertions;
        bool beyond;
        int32_t size;
        int32_t ones;
    } cases[] = {
        {BitMode::Fixed, 2, false, 10, 10},
        {BitMode::Growing, 1, false, 101, 11},
        {BitMode::OpenOnes, 0, true, 101, 101},
        {BitMode::OpenZeros, 0, false, 101, 11},
    };
    for (const auto& [mode, assertions, beyond, size, ones] : cases) {
        const CExpectAssertions expected(assertions);
        CBitArray bits(10, true, mode, 1);
        EXPECT_EQ(bits.GetBit(5000), beyond);
        bits.SetBit(100, true);
        EXPECT_EQ(bits.GetSize(), size);
        EXPECT_EQ(bits.CountFrom(0, true), ones);
    }
}

TEST(BitArray, CountsComparesAndCombines)
{
    CBitArray a(64, false, BitMode::OpenZeros, 1);
    a.SetBit(40, true);
    a.SetBit(63, true);
    EXPECT_EQ(a.CountFrom(41, true), 1);
    EXPECT_EQ(a.CountBefore(41, false), 40);

    CBitArray b = a;
    EXPECT_EQ(b.AppendBits(false, 10), 64);
    EXPECT_TRUE(a == b);
    b.SetBit(70, true);
    EXPECT_FALSE(a == b);
    b.Truncate(64);
    b.SetBit(40, false);
    b.SetBit(1, true);
    EXPECT_TRUE(a.GetBit(40));

    CBitArray both = a;
    EXPECT_EQ((both &= b).CountFrom(0, true), 1);
    EXPECT_EQ((a |= b).CountFrom(0, true), 3);
    EXPECT_TRUE(CBitArray().IsAll(true) && CBitArray().IsAll(false));
}

TEST(BitArray, EachFormStoresItsOwnHeader)
{
    CBitArray bits(0, false, BitMode::OpenZeros, 2);
    bits.SetBit(8, true);
    EXPECT_EQ(bits.Dump(), "CBitArray: 9\r\n00000000 1\r\n");

    const struct {
        BitForm form;
        const char* hex;
    } cases[] = {
        {BitForm::Full, "02 02 01 09 00 00 00 03 00 00 00 01 00 00 00 00 00 00"},
        {BitForm::Medium, "02 09 00 00 00 03 00 00 01 00 00"},
        {BitForm::Compact, "09 00 00 00 00 01 00 00"},
    };
    for (const auto& [form, hex] : cases) {
        CFlat flat;
        bits.Write(flat, form);
        EXPECT_EQ(Hex(flat), hex);

        CBitArray read;
        EXPECT_TRUE(read.Read(flat, form, 1, BitMode::OpenOnes));
        EXPECT_EQ(BitsOf(read), BitsOf(bits));
        EXPECT_EQ(read.GetMode(), form == BitForm::Compact ? BitMode::OpenOnes : BitMode::OpenZeros);
    }
}

TEST(BitArray, ViewsAndDenseGridsWorkInTheCallersBuffer)
{
    uint32_t words[4] = {};
    CBitGrid grid(words, 2, 40);
    const CBitArrayOnBuffer row = grid.GetRow(1);
    CBitArrayOnBuffer shared = row;
    CBitArray copy = row;
    shared.SetBit(33, true);
    copy.SetBit(0, true);
    grid.SetRowAll(0, true);

    EXPECT_EQ(std::vector(words, words + 4), (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0, 2}));
    EXPECT_TRUE(grid.GetBit(1, 33));
    EXPECT_TRUE(grid.IsRowAll(0, true));
    EXPECT_FALSE(grid.IsRowAll(1, false));
}

TEST(CompressedBitArray, AWordIsCompressedWhenItsLastBitMakesItUniform)
{
    CCompressedBitArray ascending(0, false, BitMode::OpenZeros, 2);
    CCompressedBitArray descending = ascending;
    for (int bit = 0; bit < 32; ++bit) {
        ascending.SetBit(bit, true);
        descending.SetBit(31 - bit, true);
    }
    EXPECT_EQ(ascending.StoredBitIndex(5), CCompressedBitArray::kInAllSetWord);
    EXPECT_TRUE(ascending.IsAll(true));
    EXPECT_EQ(descending.StoredBitIndex(5), 5);
    EXPECT_EQ(BitsOf(ascending), BitsOf(descending));
}

TEST(CompressedBitArray, RandomChangesAgreeWithAPlainSetAndSurviveStoring)
{
    for (unsigned seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const BitMode mode = seed % 2 ? BitMode::OpenOnes : BitMode::OpenZeros;
        std::vector<bool> plain(seed % 3 ? 0 : random() % 100, random() % 2);
        CCompressedBitArray bits(static_cast<int32_t>(plain.size()), !plain.empty() && plain[0], mode, 2);

        for (int run = 0; run < 30; ++run) {
            const bool value = random() % 2;
            const size_t start = random() % (plain.size() + 100);
            const size_t end = start + 1 + (random() % 2 ? random() % 80 : 0);
            plain.resize(std::max(plain.size(), end), mode == BitMode::OpenOnes);
            for (size_t bit = start; bit < end; ++bit) {
                plain[bit] = value;
                bits.SetBit(static_cast<int32_t>(bit), value);
            }

            const auto form = static_cast<BitForm>(run % 3);
            CFlat flat;
            bits.Write(flat, form);
            const CCompressedBitArray read(flat, form, 2, mode);
            ASSERT_TRUE(read == bits);
            if (random() % 2)
                bits = read;
        }
        ASSERT_EQ(BitsOf(bits), plain);
        const auto split = static_cast<int32_t>(random() % plain.size());
        EXPECT_EQ(bits.CountBefore(split), std::count(plain.begin(), plain.begin() + split, true));
        EXPECT_EQ(bits.CountFrom(split), std::count(plain.begin() + split, plain.end(), true));
    }
}

TEST(CompressedBitArray, TheFirstVersionIsAlwaysInTheFullForm)
{
    CFlat flat;
    CCompressedBitArray(40, true, BitMode::OpenZeros, 2).Write(flat, BitForm::Full);
    std::vector<uint8_t> bytes = flat.Detach();
    bytes[1] = 1;
    CFlat old(bytes);
    EXPECT_EQ(BitsOf(CCompressedBitArray(old, BitForm::Compact, 2, BitMode::OpenOnes)), std::vector(40, true));
}

TEST(CompressedBitGrid, StoresOnlyTheRowsThatWereSet)
{
    CCompressedBitGrid grid(BitMode::OpenOnes);
    grid.SetBit(3, 100, false);
    CFlat flat;
    grid.Write(flat);
    EXPECT_EQ(Hex(flat), kStoredGrid);

    CCompressedBitGrid read(BitMode::OpenZeros);
    ASSERT_TRUE(read.Read(flat));
    EXPECT_TRUE(read.GetBit(3, 99) && read.GetBit(3, 101));
    EXPECT_FALSE(read.GetBit(3, 100) || read.GetBit(2, 0) || read.GetBit(5, 0));
    EXPECT_TRUE(grid.GetBit(2, 0) && grid.GetBit(5, 0));
}

TEST(CompressedBitGrid, HoldsEveryDayThatAnIdCanName)
{
    CCompressedBitGrid grid(BitMode::OpenOnes);
    grid.SetBit(8191, 7, false);
    {
        const CExpectAssertions refused;
        grid.SetBit(8192, 7, false);
    }
    CFlat flat;
    grid.Write(flat);
    ASSERT_TRUE(grid.Read(flat));
    EXPECT_FALSE(grid.GetBit(8191, 7));
    EXPECT_TRUE(grid.GetBit(8192, 7));
}

TEST(CompressedBitGrid, ARowHoldsEverySequenceAnIdCanNameAndStaysSmall)
{
    CCompressedBitGrid grid(BitMode::OpenOnes);
    for (const int32_t bit : {30000, 524287})
        grid.SetBit(0, bit, false);
    {
        const CExpectAssertions refused;
        grid.SetBit(0, 524288, false);
    }
    CFlat flat;
    grid.Write(flat);
    // The presence array, then a row of two stored words and two flag arrays of 16,384 bits each.
    EXPECT_EQ(flat.GetLength(), 4140u);

    CCompressedBitGrid read(BitMode::OpenOnes);
    ASSERT_TRUE(read.Read(flat));
    for (const auto& [bit, value] :
         {std::pair{29999, true}, {30000, false}, {30001, true}, {524286, true}, {524287, false}, {524288, true}})
        EXPECT_EQ(read.GetBit(0, bit), value) << bit;
}

TEST(CompressedBitGrid, ARowOfTheFirstVersionIsReadOpenEndedWhateverItsMode)
{
    // Row 0 in the full form and mode 0: 64 bits, of which only bits 1 to 31 are set.
    const std::vector<uint8_t> stored = FromHex("02 02 01 01 00 00 00 01 00 00 01 00 00 00 00 00 00 00 "
                                                "43 01 "
                                                "02 02 01 20 00 00 00 00 00 00 FE FF FF FF 00 00 00 00 "
                                                "02 02 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                "02 02 01 02 00 00 00 00 00 00 02 00 00 00 00 00 00 00 "
                                                "40 00 00 00");
    CCompressedBitGrid grid(BitMode::OpenZeros);
    CFlat flat(stored);
    ASSERT_TRUE(grid.Read(flat));
    for (const auto& [bit, value] :
         {std::pair{0, false}, {1, true}, {31, true}, {32, false}, {63, false}, {64, true}, {5000, true}})
        EXPECT_EQ(grid.GetBit(0, bit), value) << bit;

    grid.SetBit(0, 100, false);
    EXPECT_FALSE(grid.GetBit(0, 100));
    EXPECT_TRUE(grid.GetBit(0, 99));
}

TEST(CompressedBitGrid, ACutOrInconsistentGridIsRefusedWhole)
{
    const std::vector<uint8_t> stored = FromHex(kStoredGrid);
    std::vector<std::vector<uint8_t>> damaged;
    for (size_t length = 0; length < stored.size(); ++length)
        damaged.emplace_back(stored.begin(), stored.begin() + length);

    const struct {
        size_t offset;
        uint8_t byte;
    } changes[] = {
        {0, 0},     // no growth step
        {1, 0},     // fewer words allocated than used
        {2, 2},     // more words used than the size needs
        {6, 0x80},  // a negative number of rows
        {7, 4},     // an unknown mode
        {18, 'D'},  // not a row
        {19, 3},    // a later version
        {20, 4},    // too few stored bits
        {23, 0x7F}, // far more stored bits than bytes
        {28, 3},    // too few flags
        {32, 0xFF}, // no word left for the stored bits
        {40, 1},    // a word both set and clear
        {44, 0xFF}, // more bits than flags
        {47, 0x80}, // a negative size
    };
    for (const auto& [offset, byte] : changes)
        damaged.emplace_back(stored)[offset] = byte;

    for (const std::vector<uint8_t>& bytes : damaged) {
        CCompressedBitGrid grid(BitMode::OpenOnes);
        grid.SetBit(0, 0, false);
        CFlat flat(bytes);
        EXPECT_FALSE(grid.Read(flat)) << Hex(bytes);
        EXPECT_TRUE(grid.GetBit(0, 0) && grid.GetBit(3, 100)) << Hex(bytes);
    }
}

TEST(TimeSlotMap, ReadsAndWritesTimesAndRanges)
{
    const struct {
        const char* text;
        int badItem;
        const char* written;
    } cases[] = {
        {"08:00-10:00  13:00", 0, "08:00-10:00 13:00 "},
        {"0:00 0:44", 0, "00:00 00:30 "},
        {"23:00-24:30", 0, "23:00-23:45"},
        {"1:00 10:00-08:00 2:00", 2, "01:00 "},
        {"25:00", 1, ""},
        {"8:00-9", 1, ""},
        {"-1:00", 1, ""},
        {"1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 2:0", 0, "01:00 "},
    };
    for (const auto& [text, badItem, written] : cases) {
        CTimeSlotMap map(15, 1);
        EXPECT_EQ(map.FromText(text), badItem) << text;
        EXPECT_EQ(map.ToText(), written) << text;
    }
}

TEST(TimeSlotMap, AWeekBeginsOnSunday)
{
    constexpr int64_t kThursdayMidnight = 0;
    std::vector<uint32_t> buffer(6, 0xFFFFFFFF);
    CTimeSlotMap week(buffer, 60, 7);
    week.SetEvery(24 * 60, (4 * 24 + 23) * 60, -1, true);

    EXPECT_EQ(week.CountFrom(0, true), 3);
    EXPECT_TRUE(week.GetBit(167));
    EXPECT_TRUE(week.IsSetAt(kThursdayMidnight + 23 * 3600));
    EXPECT_FALSE(week.IsSetAt(kThursdayMidnight + 22 * 3600));
    EXPECT_FALSE(week.GetAtMinute(7 * 24 * 60));
}
