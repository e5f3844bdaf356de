/*
 * Checks CFlat, a byte buffer that is written by chained calls and read back in the same order
 * from a position of its own. A read that lacks bytes gives zero or an empty value and marks the
 * flat as failed, so callers can read several fields and check once. The later tests store flats
 * in files and archives, where damaged input has to be refused.
 */
#include "net/flat.h"

#include "platform/system/archive.h"
#include "tests/support/hex.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::string_literals;

TEST(Flat, CompactIntegersTakeOneByteUpTo254)
{
    // FF marks the long form and is followed by 16 bits in little-endian order. 255 therefore
    // needs it (FF FF 00), and so does a negative number: -1 becomes FF FF FF.
    const struct {
        int16_t value;
        const char* hex;
    } cases[] = {
        {0, "00"},        {254, "FE"},         {255, "FF FF 00"},    {256, "FF 00 01"},
        {-1, "FF FF FF"}, {32767, "FF FF 7F"}, {-32768, "FF 00 80"},
    };
    for (const auto& [value, hex] : cases) {
        EXPECT_EQ(Hex(CFlat().WriteCompact(value)), hex);
        EXPECT_EQ(FlatOf(hex).ReadCompact(), value);
    }
}

TEST(Flat, FieldsAreLittleEndianAndReadBackInOrder)
{
    CFlat inner = FlatOf("AA BB");
    // Moves the inner flat's read position past AA. WriteFlat and AppendFlat still copy both
    // bytes; WriteFlat puts a count of 2 in front and AppendFlat does not.
    inner.ReadU8();
    CFlat flat;
    flat.WriteU8(1).WriteU16(0x0302).WriteU32(0x87060504).WriteString("a\xE9").WriteTime(0x30000001).WriteFlat(inner);
    flat.AppendFlat(inner);
    EXPECT_EQ(Hex(flat), "01 02 03 04 05 06 87 02 61 E9 01 00 00 30 02 AA BB AA BB");

    EXPECT_EQ(flat.ReadU8(), 1);
    EXPECT_EQ(flat.ReadU16(), 0x0302);
    EXPECT_EQ(flat.ReadU32(), 0x87060504);
    EXPECT_EQ(flat.ReadString(), "a\xE9");
    EXPECT_EQ(flat.ReadTime(), 0x30000001);
    EXPECT_EQ(Hex(flat.ReadFlat()), "AA BB");
    // The index is relative to the read position, and peeking does not move it: both bytes are
    // still unread on the next line.
    EXPECT_EQ(flat.PeekAt(1), 0xBB);
    EXPECT_EQ(Hex(flat.GetUnread()), "AA BB");
    EXPECT_FALSE(flat.HasFailed());
}

TEST(Flat, LongStringsHaveALongCountAndOverlongOnesCannotBeSent)
{
    CFlat flat;
    // 300 is 012C, hence FF 2C 01 before the first x.
    EXPECT_EQ(Hex(flat.WriteString(std::string(300, 'x')).GetBuffer().first(4)), "FF 2C 01 78");
    EXPECT_EQ(flat.ReadString().size(), 300u);
    EXPECT_FALSE(flat.IsTooLong());

    // Cut to 16 bits, this length would be 3, and a reader would take "xxx" for the string and the
    // rest for further fields. The flat reports itself as too long and reads back nothing instead.
    flat.WriteString(std::string(65536 + 3, 'x'));
    EXPECT_TRUE(flat.IsTooLong());
    EXPECT_EQ(flat.ReadString(), "");
    EXPECT_TRUE(flat.HasFailed());
}

TEST(Flat, ImplausibleTimesAreRaised)
{
    // Times below 0x02000000 are raised to it, and it is itself the smallest that passes
    // unchanged.
    for (const int64_t time : {0, -1, 0x01FFFFFF, 0x02000000})
        EXPECT_EQ(Hex(CFlat().WriteTime(time)), "00 00 00 02") << time;
}

TEST(Flat, AnOpenFieldIsFilledLater)
{
    CFlat flat;
    // BeginLength reserves two bytes and EndLength fills in how many bytes follow them: 0 for the
    // first field and 4 for the second. PatchLength stores the given 1234 instead of the one byte
    // counted.
    flat.WriteU8(9).BeginLength().EndLength();
    flat.BeginLength().WriteU32(0).EndLength();
    flat.BeginLength().WriteU8(7).PatchLength(0x1234);
    EXPECT_EQ(Hex(flat.EndWrite()), "09 00 00 04 00 00 00 00 00 34 12 07");

    const CExpectAssertions assertions(2);
    // Both of these must assert: patching when no field is open, and ending the write while one
    // still is.
    flat.PatchLength(1);
    flat.BeginLength().EndWrite();
}

TEST(Flat, MissingBytesGiveNothingAndFailTheFlat)
{
    const struct {
        const char* hex;
        std::function<bool(CFlat&)> givesSomething;
        // A count that can be read is consumed even if its content is missing, so 03 61 62 leaves
        // 2. A number with too few bytes consumes nothing: three bytes stay after ReadU32. The
        // long form's FF is gone once its 16 bits turn out to be short.
        size_t left;
    } cases[] = {
        {"", [](CFlat& f) { return f.ReadU8() != 0; }, 0},
        {"01", [](CFlat& f) { return f.ReadU16() != 0; }, 1},
        {"01 02 03", [](CFlat& f) { return f.ReadU32() != 0; }, 3},
        {"01 02 03", [](CFlat& f) { return f.ReadTime() != 0; }, 3},
        {"FF 01", [](CFlat& f) { return f.ReadCompact() != 0; }, 1},
        {"03 61 62", [](CFlat& f) { return !f.ReadString().empty(); }, 2},
        {"FF FF FF 61", [](CFlat& f) { return !f.ReadString().empty(); }, 1},
        {"03 61 62", [](CFlat& f) { return !f.ReadFlat().HasFailed(); }, 2},
        {"FF 00 80 61", [](CFlat& f) { return f.ReadFlat().GetLength() != 0; }, 1},
    };
    for (const auto& [hex, givesSomething, left] : cases) {
        CFlat flat = FlatOf(hex);
        EXPECT_FALSE(givesSomething(flat)) << hex;
        EXPECT_TRUE(flat.HasFailed()) << hex;
        EXPECT_EQ(flat.GetReadRemaining(), left) << hex;
    }
}

TEST(Flat, OnlyResetTakesAFailureBack)
{
    CFlat flat = FlatOf("01 02");
    flat.ReadU32();
    // Moving the read position makes bytes readable again but keeps the failure.
    flat.SeekRead(1);
    EXPECT_EQ(flat.ReadU8(), 2);
    flat.Rewind();
    EXPECT_EQ(flat.ReadU8(), 1);
    EXPECT_TRUE(flat.HasFailed());

    flat.Reset();
    EXPECT_FALSE(flat.HasFailed());
    // Position 1 was readable before Reset and is out of range now, so Reset drops the bytes along
    // with the failure.
    flat.SeekRead(1);
    EXPECT_TRUE(flat.HasFailed());
}

TEST(Flat, FixedStringsArePaddedAndNeverOverrun)
{
    CFlat flat = FlatOf("01 61  03 61 62 63  04 61 62 63 64");
    // The buffer's size sets the width. A shorter string is padded with zero bytes; the last one,
    // four bytes for three places, is refused rather than cut.
    std::string buffer = "???";
    EXPECT_EQ(flat.ReadFixedString(buffer), 1u);
    EXPECT_EQ(buffer, "a\0\0"s);
    EXPECT_EQ(flat.ReadFixedString(buffer), 3u);
    EXPECT_EQ(buffer, "abc");
    EXPECT_EQ(flat.ReadFixedString(buffer), 0u);
    EXPECT_TRUE(flat.HasFailed());
}

TEST(Flat, StoredFlatsFollowEachOtherInAFile)
{
    const std::string large(40000, 'x');
    CFile file;
    ASSERT_EQ(file.Open(TestPath("stored"), {FileMode::Read, FileMode::Create}), FileError::None);
    EXPECT_TRUE(CFlat().Write(file));
    EXPECT_TRUE(CFlat(std::vector<uint8_t>(large.begin(), large.end())).Write(file));
    // Each flat is stored as the tag, a 32-bit little-endian count and its bytes; 40000 is 9C40.
    // Reading stops at that count, which is what lets one flat follow another.
    EXPECT_EQ(FileContents(TestPath("stored")), "FLAT\0\0\0\0FLAT\x40\x9C\0\0"s + large);

    file.Seek(0);
    CFlat flat = FlatOf("01");
    EXPECT_TRUE(flat.Read(file));
    EXPECT_EQ(flat.GetLength(), 0u);
    EXPECT_TRUE(flat.Read(file));
    EXPECT_EQ(flat.GetLength(), large.size());

    file.Close();
    EXPECT_FALSE(flat.Write(file));
    EXPECT_FALSE(flat.Read(file));
}

TEST(Flat, ADamagedFileLeavesTheFlatAsItWas)
{
    // In turn: a header that ends early, a wrong tag, a count of 3 with two bytes behind it, and
    // the largest possible count. Read reports them by returning false, while loading through an
    // archive throws.
    for (const std::string& contents : {"FLAT\0"s, "FLAX\0\0\0\0"s, "FLAT\3\0\0\0ab"s, "FLAT\xFF\xFF\xFF\xFFxy"s}) {
        CFile file;
        ASSERT_EQ(file.Open(WriteTestFile("damaged", contents), FileMode::Read), FileError::None);
        CFlat flat = FlatOf("01");
        EXPECT_FALSE(flat.Read(file));
        EXPECT_EQ(Hex(flat), "01");

        file.Seek(0);
        CArchive archive(file, CArchive::Mode::Load);
        EXPECT_THROW(flat.Serialize(archive), CArchiveException);
    }
}

TEST(Flat, AnArchiveTakesTheUnreadBytes)
{
    CFile file;
    ASSERT_EQ(file.Open(TestPath("archive"), {FileMode::Read, FileMode::Create}), FileError::None);
    CFlat flat = FlatOf("01 02 03");
    flat.ReadU8();
    CArchive store(file, CArchive::Mode::Store);
    flat.Serialize(store);
    EXPECT_EQ(flat.GetReadRemaining(), 2u);

    // The storing archive is still open here, so its bytes must already have reached the file.
    // Loading then replaces the flat's three bytes with the two that were stored.
    file.Seek(0);
    CArchive load(file, CArchive::Mode::Load);
    flat.Serialize(load);
    EXPECT_EQ(Hex(flat), "02 03");
}
