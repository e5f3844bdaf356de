/*
 * Builds MacBinary streams in memory, feeds them to a CXferFile in pieces and checks what remains
 * on disk. Header makes a 128-byte header with a valid CRC, Pattern supplies fork contents and
 * Padded fills a fork to whole blocks. Download then plays the receiver: open, announce a length,
 * write the chunks, finish. A recognised stream must leave its bare data fork, and other streams
 * must be stored byte for byte.
 */
#include "toolkit/misc/crc16.h"
#include "toolkit/misc/xfer_file.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int64_t kFileTime = 800000000;

std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Pattern(size_t length)
{
    std::string text;
    // Bytes run from 1 to 251 and never are 0, so padding cannot pass for contents. The period
    // does not divide 128, so a lost or swapped block shows.
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>(1 + i % 251);
    return text;
}

/// A header for forks of up to 64 KB, with a correct CRC over whatever `changes` makes of it.
std::string Header(int dataLength, int resourceLength, const std::map<size_t, int>& changes = {})
{
    std::map<size_t, int> bytes = changes;
    // insert leaves keys that are already there, so an entry in `changes` wins over the default.
    bytes.insert(
        {{1, 1}, {2, 'a'}, {85, dataLength >> 8}, {86, dataLength}, {89, resourceLength >> 8}, {90, resourceLength}});
    std::string block(124, '\0');
    // The cast keeps the low byte: a length of 1000 is stored as 3 and 0xE8.
    for (const auto& [offset, value] : bytes)
        block[offset] = static_cast<char>(value);
    // Covers the first 124 bytes; the CRC follows high byte first, and two zeros complete the
    // block of 128.
    const uint16_t crc = Crc16(AsBytes(block));
    return block + static_cast<char>(crc >> 8) + static_cast<char>(crc) + std::string(2, '\0');
}

std::string Padded(std::string fork)
{
    // Rounds up to a multiple of 128: 5 gives 128, 300 gives 384 and 0 stays 0.
    fork.resize((fork.size() + 127) / 128 * 128);
    return fork;
}

bool Download(std::string_view stream, size_t chunk, size_t announced)
{
    CXferFile file;
    EXPECT_EQ(file.Open(TestPath("download"), {FileMode::Create, FileMode::Exclusive}), FileError::None);
    file.SetLength(static_cast<int64_t>(announced));
    for (size_t at = 0; at < stream.size(); at += chunk)
        file.Write(stream.data() + at, std::min(chunk, stream.size() - at));
    return FinishReceivedXferFile(file, kFileTime, TestPath("download"));
}

} // namespace

TEST(MacBinary, TheCrcIsThatOfXmodem)
{
    EXPECT_EQ(Crc16(AsBytes("123456789")), 0x31C3);
}

TEST(MacBinary, AHeaderIsDecodedBigEndianAndBuiltValid)
{
    CMacBinHeader header;
    // Byte 65 is the highest of the type and 72 the lowest of the creator. The Finder flags are
    // split, with their high byte at 73 and their low byte at 101.
    ASSERT_TRUE(header.Parse(AsBytes(Header(1000, 300, {{65, 1}, {72, 2}, {73, 3}, {101, 4}, {94, 5}, {98, 6}}))));
    EXPECT_EQ((std::vector<uint32_t>{header.GetDataForkLength(), header.GetResourceForkLength(), header.GetType(),
                                     header.GetCreator(), header.GetFinderFlags(), header.GetCreationDate(),
                                     header.GetModificationDate()}),
              (std::vector<uint32_t>{1000, 300, 0x01000000, 2, 0x0304, 5, 6}));

    std::array<uint8_t, 128> block{};
    // The name has 70 characters and the header stores 63 of them, which is the length expected in
    // byte 1.
    ASSERT_TRUE(header.FromFile(WriteTestFile(std::string(70, 'n'), "abc")));
    ASSERT_TRUE(header.Build(block));
    EXPECT_EQ((std::vector<int>{block[1], block[86], block[122], block[123]}), (std::vector{63, 3, 129, 129}));
    EXPECT_TRUE(header.Parse(block));
    EXPECT_FALSE(header.Parse(std::span(block).first(127)));
    // The same call worked above; after a parse that failed, the header can no longer be built.
    EXPECT_FALSE(header.Build(block));
}

TEST(XferFile, AMacBinaryDownloadLeavesItsDataForkWhateverTheChunks)
{
    // Covers a fork that needs padding, one that fills its blocks exactly, and a file with nothing
    // but a resource fork, which ends up empty. Chunks of 1 also split the header itself.
    for (const auto& [dataLength, resourceLength] : {std::pair{1000, 300}, {8192, 0}, {0, 5}}) {
        const std::string stream =
            Header(dataLength, resourceLength) + Padded(Pattern(dataLength)) + Padded(Pattern(resourceLength));
        for (const size_t chunk : {1, 128, 4096}) {
            EXPECT_TRUE(Download(stream, chunk, stream.size()));
            EXPECT_EQ(FileContents(TestPath("download")), Pattern(dataLength)) << dataLength << " by " << chunk;
            EXPECT_EQ(GetXferFileStatus(TestPath("download"))->modified, kFileTime);
        }
    }
}

TEST(XferFile, AnyOtherDownloadIsStoredAsItCame)
{
    std::string wrongCrc = Header(5, 0);
    wrongCrc[125] ^= 1;
    const std::string body = Pattern(200);
    // Header computes the CRC after the changes, so the last three streams are turned down for the
    // changed byte alone. The third is a valid header with nothing after it.
    const std::string streams[] = {
        "",
        Pattern(100),
        Header(5, 0),
        wrongCrc + body,
        Header(0, 0) + body,
        Header(5, 0, {{0, 1}}) + body,
        Header(5, 0, {{1, 0}}) + body,
        Header(5, 0, {{74, 1}}) + body,
    };
    for (const std::string& stream : streams) {
        for (const size_t chunk : {1, 4096}) {
            EXPECT_TRUE(Download(stream, chunk, stream.size()));
            EXPECT_EQ(FileContents(TestPath("download")), stream);
        }
    }
}

TEST(XferFile, AShortDataForkIsAFailureAndIsNotPadded)
{
    // The header promises 1000 bytes and 2000 were announced, but 600 arrive; the file must end at
    // 600.
    EXPECT_FALSE(Download(Header(1000, 0) + Pattern(600), 4096, 2000));
    EXPECT_EQ(FileContents(TestPath("download")), Pattern(600));
}

TEST(XferFile, AnUploadIsReadUnchangedAndCannotBeWritten)
{
    const std::string stream = Header(5, 0) + Padded(Pattern(5));
    CXferFile file;
    ASSERT_EQ(file.Open(WriteTestFile("upload", stream), FileMode::Read), FileError::None);
    std::string read(1000, '\0');
    read.resize(file.Read(read.data(), read.size()));
    // Header and padding come back too, 256 bytes in all, since decoding applies to receiving
    // alone.
    EXPECT_EQ(read, stream);

    const CExpectAssertions wrongDirection;
    file.Write("x", 1);
}
