/*
 * Checks that CReadList carries a user's read marks through a save and a load, in a file that
 * several users share. The fixture saves and loads with a fresh list each time, so a mark can
 * reach a test through the file alone. It can also read the stored keys in file order, or
 * overwrite the file with damaged contents. The message boxes show whether the user was told of a
 * failure.
 */
#include "client/vosk/model/read_list.h"

#include "client/base/file_cache.h"
#include "net/flat.h"
#include "platform/system/file.h"
#include "tests/support/hex.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kFileId = 0x0AB1;

constexpr ItemId MakeId(uint32_t day, uint32_t sequence)
{
    // The day stands above the lower 19 bits, so a sequence must stay below 524288 to leave it
    // intact: MakeId(8000, 5) is 4194304005.
    return day << 19 | sequence;
}

class ReadList : public testing::Test {
protected:
    /// Saves a list in which the user has read the item whose number is the user's key.
    static void SaveFor(uint32_t key, uint32_t ordinal = 1)
    {
        CReadList list;
        list.SetFileId(kFileId);
        list.SetOrdinal(ordinal);
        list.MarkRead(MakeId(8000, key));
        list.Save(key);
    }

    static CReadList LoadFor(uint32_t key)
    {
        CReadList list;
        list.SetFileId(kFileId);
        list.Load(key);
        return list;
    }

    std::vector<uint32_t> StoredKeys() const
    {
        CFile file;
        EXPECT_EQ(file.Open(m_path, FileMode::Read), FileError::None);
        std::vector<uint32_t> keys;
        CFlat flat;
        for (int i = 0; flat.Read(file); ++i, flat.Reset()) {
            // Flat 0 holds the version. Behind it a flat with key and ordinal alternates with a
            // grid, so the keys are in flats 1, 3, 5 and so on.
            if (i % 2 == 1)
                keys.push_back(flat.ReadU32());
        }
        return keys;
    }

    void Overwrite(const std::string& contents) const { ASSERT_EQ(WriteWholeFile(m_path, contents), FileError::None); }

    CFileCache m_cache;
    // Needs m_cache to be declared before it, since members are built in that order. The file is
    // named after kFileId in hexadecimal, without the leading zero.
    const std::string m_path = m_cache.GetCacheDirectory() + "ab1.vt";
    CMessageBoxes m_boxes;
};

} // namespace

TEST_F(ReadList, TheFileOpensWithItsVersionAndTheSaversKeyAndOrdinal)
{
    SaveFor(0x0102, 7);
    // Nine bytes of version flat, sixteen of key and ordinal, and the four letters that open the
    // grid make 29.
    const std::string contents = FileContents(m_path).substr(0, 29);
    EXPECT_EQ(Hex(std::vector<uint8_t>(contents.begin(), contents.end())),
              "46 4C 41 54 01 00 00 00 02 46 4C 41 54 08 00 00 00 02 01 00 00 07 00 00 00 46 4C 41 54");
}

TEST_F(ReadList, EachUserGetsTheirOwnMarksAndTheLastSaverComesFirst)
{
    SaveFor(3, 30);
    SaveFor(1);
    SaveFor(2);
    EXPECT_EQ(StoredKeys(), (std::vector<uint32_t>{2, 1, 3}));
    // A second save for user 1 moves that record to the front and must not leave the older one
    // behind.
    SaveFor(1);
    EXPECT_EQ(StoredKeys(), (std::vector<uint32_t>{1, 2, 3}));

    const CReadList list = LoadFor(3);
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetOrdinal(), 30u);
    EXPECT_FALSE(list.IsUnread(MakeId(8000, 3)));
    EXPECT_TRUE(list.IsUnread(MakeId(8000, 2)));
    EXPECT_TRUE(list.IsUnread(MakeId(7999, 3)));
}

TEST_F(ReadList, AFailedLoadLeavesNobodysMarks)
{
    EXPECT_FALSE(LoadFor(1).IsValid());

    SaveFor(1);
    const CReadList stranger = LoadFor(2);
    EXPECT_FALSE(stranger.IsValid());
    EXPECT_TRUE(stranger.IsUnread(MakeId(8000, 1)));

    const std::string whole = FileContents(m_path);
    // Whatever the cut hits, be it the version, the key or the grid, the load has to give up the
    // whole record.
    for (size_t length = 0; length < 60; ++length) {
        Overwrite(whole.substr(0, length));
        EXPECT_FALSE(LoadFor(1).IsValid()) << length;
    }
    EXPECT_EQ(m_boxes.Take(), Texts{});
}

TEST_F(ReadList, AFileOfAnotherVersionIsReplaced)
{
    SaveFor(1);
    std::string contents = FileContents(m_path);
    // Byte 8 follows the four letters and four length bytes of the first flat, so it is the
    // version, which a save writes as 2.
    contents[8] = 3;
    Overwrite(contents);

    EXPECT_FALSE(LoadFor(1).IsValid());
    SaveFor(2);
    EXPECT_EQ(StoredKeys(), std::vector<uint32_t>{2});
}

TEST_F(ReadList, ASaveDropsADamagedTailAndKeepsWhatStandsBeforeIt)
{
    SaveFor(3, 30);
    SaveFor(2);
    SaveFor(1);
    const std::string whole = FileContents(m_path);
    // The last saver comes first, so the file holds users 1, 2 and 3, and the last grid is that of
    // user 3.
    const size_t lastGrid = whole.rfind("FLAT");
    // The length of 10 is given because the literal contains zero bytes, at which a plain
    // conversion would stop.
    const std::string unreadableGrid = whole.substr(0, lastGrid) + std::string("FLAT\x02\0\0\0\x02\0", 10);
    const std::string damaged[] = {whole.substr(0, whole.size() - 1), whole.substr(0, lastGrid + 6), unreadableGrid};
    for (const std::string& contents : damaged) {
        Overwrite(contents);
        SaveFor(4);
        EXPECT_EQ(StoredKeys(), (std::vector<uint32_t>{4, 1, 2}));
        EXPECT_TRUE(LoadFor(2).IsValid());
        EXPECT_FALSE(LoadFor(3).IsValid());
    }

    // A record cut short right behind the version leaves only the saver's.
    Overwrite(whole.substr(0, 12));
    // Twelve bytes are the nine of the version flat and three of the next flat's letters.
    SaveFor(4);
    EXPECT_EQ(StoredKeys(), std::vector<uint32_t>{4});
    const CReadList again = LoadFor(4);
    EXPECT_TRUE(again.IsValid());
    EXPECT_FALSE(again.IsUnread(MakeId(8000, 4)));
    EXPECT_EQ(m_boxes.Take(), Texts{});
}

TEST_F(ReadList, AFullDiskKeepsTheOldFile)
{
    SaveFor(1);
    const std::string before = FileContents(m_path);
    {
        // The new file would have to hold the records of both users, so it cannot fit into the
        // size of the old one.
        const CFullDisk full(before.size());
        SaveFor(2);
    }
    EXPECT_EQ(m_boxes.Take().size(), 1u);
    EXPECT_EQ(FileContents(m_path), before);
}

TEST_F(ReadList, EveryIdCanBeMarkedAndComesBack)
{
    const ItemId marked[] = {MakeId(8000, 5),     MakeId(8000, 19999), MakeId(8000, 20000),
                             MakeId(8000, 30000), MakeId(8191, 29999), 0xFFFFFFFF};
    CReadList list;
    list.SetFileId(kFileId);
    for (const ItemId id : marked)
        list.MarkRead(id);
    list.Save(1);

    const CReadList loaded = LoadFor(1);
    ASSERT_TRUE(loaded.IsValid());
    for (const ItemId id : marked)
        EXPECT_FALSE(loaded.IsUnread(id)) << id;
    // Close neighbours of marked ids: 0xFFFFFFFF is day 8191 with sequence 524287, so the last two
    // differ from it by one in the sequence or in the day.
    for (const ItemId id : {MakeId(8000, 20001), MakeId(7999, 20000), MakeId(8191, 524286), MakeId(8190, 524287)})
        EXPECT_TRUE(loaded.IsUnread(id)) << id;
}
