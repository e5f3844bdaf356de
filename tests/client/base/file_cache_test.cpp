/*
 * Drives a file cache through receiving, locking, eviction and restarts, and compares the files on
 * disk with what the cache reports. A file arrives in fixed steps: room is reserved, a local path
 * chosen, the file created and added, and at last its state set to complete. Settings take effect
 * in a new cache, so tests change them and then restart. Between two runs the state passes through
 * VTCACHE.TOC, the table of complete files, and VTCACHE.RCV, the list of those being received,
 * which several tests rewrite while no cache exists.
 */
#include "client/base/file_cache.h"

#include "platform/core/text.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"
#include "toolkit/misc/file_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace std::string_literals;

namespace {

// In hexadecimal this is also the name of the server's directory, cache/ab.
constexpr uint32_t kServer = 0xAB;

class FileCache : public testing::Test {
protected:
    FileCache()
    {
        Set("FileCacheDir", TestPath("cache"));
        Restart();
    }

    static void Set(const char* key, std::string_view value) { CProfile().WriteString("Vantrell", key, value); }

    // Ends the old cache first, which writes its table, so that the new one reads what a finished
    // run leaves.
    void Restart()
    {
        cache.reset();
        cache.emplace();
    }

    // Leaves the file in the state of being received. CreateNew fails if the chosen path is taken,
    // so each call also checks that GetLocalPath gives a free name. The file stays empty: the
    // budget goes by the size told to AddFile, not by the bytes on disk.
    std::string BeginReceiving(std::string_view name, uint32_t itemId, uint32_t size, uint32_t server = kServer)
    {
        cache->ReserveRoom(size);
        const std::string path = cache->GetLocalPath(server, name);
        EXPECT_EQ(CFile().Open(path, {FileMode::Write, FileMode::CreateNew}), FileError::None) << path;
        cache->AddFile(path, name, itemId, size);
        return path;
    }

    std::string Receive(std::string_view name, uint32_t itemId, uint32_t size = 10, uint32_t server = kServer)
    {
        const std::string path = BeginReceiving(name, itemId, size, server);
        cache->SetFileState(path, CacheFileState::Complete);
        cache->MarkReadOnly(path);
        return path;
    }

    static Texts Files() { return ListDirectory(TestPath("cache/ab")); }

    std::optional<CFileCache> cache;
};

} // namespace

TEST_F(FileCache, DefaultsAreWrittenBackAndSizesCountMillions)
{
    EXPECT_TRUE(cache->CheckDirectories());
    EXPECT_EQ(CProfile().GetString("Vantrell", "FilesDir"), JoinPath(GetDataDirectory(), "files"));
    EXPECT_EQ(CProfile().GetString("Vantrell", "FileCacheSize"), "1M");

    // A bare number counts millions just as one with a suffix does. The last limit no longer fits
    // in 32 bits.
    for (const auto& [text, limit] : {std::pair{"5M", 5'000'000LL}, {"5", 5'000'000LL}, {"9000m", 9'000'000'000LL}}) {
        Set("FileCacheSize", text);
        Restart();
        EXPECT_EQ(cache->GetSizeLimit(), limit);
    }
}

TEST_F(FileCache, ADirectoryThatCannotBeMadeIsReported)
{
    CMessageBoxes boxes;
    // A plain file stands where the parent directory would have to be, so the cache directory
    // cannot be made.
    Set("FileCacheDir", WriteTestFile("plain", "") + "/cache");
    Restart();
    EXPECT_FALSE(cache->CheckDirectories());
    ASSERT_EQ(boxes.All().size(), 1u);
    EXPECT_NE(boxes.All()[0].text.find("FileCacheDir"), std::string::npos);
}

TEST_F(FileCache, ANameIsReusedUnlessItIsLockedOrForeign)
{
    Receive("report.doc", 1);
    // The first report.doc is not locked, so the second takes over its name and item 1 is no
    // longer cached.
    cache->LockFile(Receive("report.doc", 2));
    EXPECT_FALSE(cache->IsItemCached(kServer, 1));

    WriteTestFile("cache/ab/report1.doc", "foreign");
    // The link leads nowhere, so a check that followed it would take the name for free.
    ASSERT_EQ(symlink(TestPath("elsewhere").c_str(), TestPath("cache/ab/report2.doc").c_str()), 0);
    EXPECT_EQ(GetFileNameOf(Receive("report.doc", 3)), "report3.doc");

    cache->LockFile(Receive("longname.txt", 4));
    // The digit replaces the last letter, which keeps the base name at eight characters, and the
    // numbering goes on after report3.
    EXPECT_EQ(GetFileNameOf(Receive("longname.txt", 5)), "longnam4.txt");
}

TEST_F(FileCache, NoServedNameLeavesItsServersDirectory)
{
    // Names that climb out, are empty or absolute, hold a line break or equal the cache's own
    // table must all end up directly in the server's directory.
    for (const char* name : {"../../x", "..", "", "/etc/passwd", "a\nb", "VTCACHE.TOC", "ab.vt"})
        EXPECT_EQ(GetDirectoryOf(GetFullPath(Receive(name, 1))), TestPath("cache/ab")) << name;

    // Item numbers count per server: item 7 of 0xCD is no hit for kServer, and the same name gets
    // a path of its own there.
    const std::string other = Receive("same.txt", 7, 10, 0xCD);
    EXPECT_FALSE(cache->IsItemCached(kServer, 7));
    EXPECT_NE(Receive("same.txt", 7), other);
    EXPECT_EQ(cache->GetPathOfItem(0xCD, 7), other);
}

TEST_F(FileCache, TheLeastRecentlyUsedUnlockedFileGoesFirst)
{
    const std::string locked = Receive("a", 1, 250'000);
    Receive("b", 2, 250'000);
    Receive("c", 3, 250'000);
    Receive("d", 4, 250'000);
    cache->LockFile(locked);
    cache->TouchItem(kServer, 2);

    // The four files fill the limit of 1,000,000. Of the unlocked ones c and d were used least
    // recently, and both must go, as c alone frees 250,000 of the 300,000 needed.
    Receive("e", 5, 300'000);
    EXPECT_EQ(Files(), (Texts{"a", "b", "e"}));
    // The locked file holds 250,000, so at most 750,000 can be made free until it is unlocked.
    EXPECT_FALSE(cache->MakeRoom(800'000));
    cache->UnlockFile(locked);
    EXPECT_TRUE(cache->MakeRoom(800'000));
}

TEST_F(FileCache, AnOversizedFileRaisesTheLimitForOneRun)
{
    Set("FileCachePersistentSize", "5M");
    Restart();
    Receive("big", 1, 3'000'000);
    EXPECT_EQ(cache->GetSizeLimit(), 3'000'000);
    // The next run starts with the limit of 1,000,000 again, which the file exceeds, so it is
    // deleted.
    Restart();
    EXPECT_EQ(Files(), Texts{});
}

TEST_F(FileCache, AFileBeingReceivedIsNoHitIsKeptAndIsNotInTheTable)
{
    const std::string whole = Receive("a.txt", 0x0102, 3);
    const std::string partial = BeginReceiving("b.txt", 2, 10);
    EXPECT_FALSE(cache->IsItemCached(kServer, 2));
    // The two low bytes of the item number 0x0102 differ, so the comparison also fixes their
    // order, low byte first. The partial file has no entry.
    EXPECT_EQ(FileContents(TestPath("cache/VTCACHE.TOC")), "\1\0\0\0"s + whole + "\0a.txt\0\2\1\0\0\3\0\0\0"s);

    cache->DropUnlocked();
    EXPECT_EQ(Files(), Texts{"b.txt"});
    cache->SetFileState(partial, CacheFileState::Complete);
    EXPECT_TRUE(cache->IsItemCached(kServer, 2));
}

TEST_F(FileCache, AFileThatARunLeftHalfReceivedIsDeletedByTheNext)
{
    Receive("a.txt", 1);
    BeginReceiving("b.txt", 2, 10);
    const std::string completed = BeginReceiving("c.txt", 3, 10);
    const std::string elsewhere = BeginReceiving("e.txt", 5, 10);
    // The run ends after the table has named the completed file, before the list of files being received has let it go.
    const std::string listed = FileContents(TestPath("cache/VTCACHE.RCV"));
    cache->SetFileState(completed, CacheFileState::Complete);
    cache.reset();
    // Now c.txt is in both the table and the list, and the table wins. b.txt is only in the list
    // and goes, while d.txt is in neither and is left alone.
    WriteTestFile("cache/VTCACHE.RCV", listed);

    WriteTestFile("cache/ab/d.txt", "the user's");
    const std::string beside = WriteTestFile("cache/notes", "the user's");
    CFile stillReceived;
    // The exclusive open stands for another program that is still receiving e.txt, which spares
    // the file although the list names it.
    ASSERT_EQ(stillReceived.Open(elsewhere, {FileMode::Write, FileMode::Exclusive}), FileError::None);
    Restart();
    EXPECT_EQ(Files(), (Texts{"a.txt", "c.txt", "d.txt", "e.txt"}));
    EXPECT_TRUE(cache->IsItemCached(kServer, 3));
    EXPECT_TRUE(FileExists(beside));
    EXPECT_EQ(GetFileNameOf(Receive("b.txt", 2)), "b.txt");
}

TEST_F(FileCache, AFileStaysListedUntilATableThatNamesItIsWritten)
{
    namespace fs = std::filesystem;
    CMessageBoxes boxes;
    const std::string table = TestPath("cache/VTCACHE.TOC");
    const std::string notWritten = Format("File \"%s\" could not be opened.  If you have this file open in another "
                                          "application, close the file there and try again.",
                                          table);
    // No table can be written where a directory has its name.
    fs::create_directory(table);
    const std::string lost = Receive("a.txt", 1);
    EXPECT_EQ(boxes.Take(), Texts{notWritten});
    EXPECT_TRUE(cache->IsItemCached(kServer, 1));
    // The entry is let go only when a table naming the file is on disk. Otherwise no record would
    // be left by which the next run could find and delete the file.
    EXPECT_EQ(FileContents(TestPath("cache/VTCACHE.RCV")), lost + '\0');
    // The cache tries to write its table once more as it ends, hence the second message.
    cache.reset();
    EXPECT_EQ(boxes.Take(), Texts{notWritten});
    fs::remove(table);
    Restart();
    EXPECT_FALSE(cache->IsItemCached(kServer, 1));
    EXPECT_EQ(Files(), Texts{});

    fs::create_directory(table);
    Receive("b.txt", 2);
    fs::remove(table);
    // The table is written as a whole, so it now names b.txt too, and the list, having nothing
    // left to name, is deleted.
    Receive("c.txt", 3);
    EXPECT_FALSE(FileExists(TestPath("cache/VTCACHE.RCV")));
    Restart();
    EXPECT_TRUE(cache->IsItemCached(kServer, 2));
    EXPECT_TRUE(cache->IsItemCached(kServer, 3));
    EXPECT_EQ(boxes.Take(), Texts{notWritten});
}

TEST_F(FileCache, ALinkInTheCacheGoesAndItsFileOutsideKeepsItsMode)
{
    const std::string outside = WriteTestFile("outside", "the user's");
    SetFileReadOnly(outside, true);
    const std::string named = Receive("named", 1);
    const std::string listed = TestPath("cache/ab/listed");
    cache.reset();
    // Each stands where a file of the cache was, one in the table and one in the list of files being received.
    RemoveFile(named, true);
    for (const std::string& link : {named, listed})
        ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    WriteTestFile("cache/VTCACHE.RCV", listed + '\0');

    Restart();
    EXPECT_EQ(Files(), Texts{"named"});
    // Deleting must act on the link itself. Clearing the read-only mode through it would change
    // the user's file outside.
    cache->DropUnlocked();
    EXPECT_EQ(Files(), Texts{});
    EXPECT_TRUE(GetFileStatus(outside)->isReadOnly);
    EXPECT_EQ(FileContents(outside), "the user's");
}

TEST_F(FileCache, OnlyTheCachesOwnFilesAreMarkedReadOnlyAndNeverThroughALink)
{
    const std::string outside = WriteTestFile("outside", "the user's");
    EXPECT_TRUE(GetFileStatus(Receive("plain", 1))->isReadOnly);
    const std::string received = BeginReceiving("linked", 2, 10);
    cache->SetFileState(received, CacheFileState::Complete);
    ASSERT_EQ(RemoveFile(received, true), FileError::None);
    ASSERT_EQ(symlink(outside.c_str(), received.c_str()), 0);

    // The first path belongs to the cache but is now a link, and the second was never added to it.
    // Neither call may touch the file outside.
    cache->MarkReadOnly(received);
    cache->MarkReadOnly(outside);
    EXPECT_FALSE(GetFileStatus(outside)->isReadOnly);
}

TEST_F(FileCache, AFileThatCannotBeDeletedStaysListedAndCountedUntilItGoes)
{
    namespace fs = std::filesystem;
    const std::string stuck = Receive("a", 1, 400'000);
    Receive("b", 2, 400'000);
    // No directory that holds a file can be deleted as a file.
    ASSERT_EQ(RemoveFile(stuck, true), FileError::None);
    fs::create_directory(stuck);
    WriteTestFile("cache/ab/a/inside", "");

    // 200,000 are free at first. Deleting a fails, so b goes and 600,000 are free, enough for this
    // call but not for the next.
    EXPECT_TRUE(cache->MakeRoom(500'000));
    EXPECT_EQ(Files(), Texts{"a"});
    EXPECT_FALSE(cache->MakeRoom(700'000));
    cache->DropUnlocked();
    // The name stays taken as long as the file is listed.
    EXPECT_EQ(GetFileNameOf(cache->GetLocalPath(kServer, "a")), "a1");
    EXPECT_EQ(cache->GetFreeBudget(), 600'000);
    // The table carries the stuck file into the next run, where it still counts 400,000.
    Restart();
    EXPECT_EQ(cache->GetFreeBudget(), 600'000);

    fs::remove_all(stuck);
    WriteTestFile("cache/ab/a", "deletable again");
    EXPECT_TRUE(cache->MakeRoom(1'000'000));
    EXPECT_EQ(Files(), Texts{});
    EXPECT_EQ(cache->GetFreeBudget(), 1'000'000);
}

TEST_F(FileCache, ARestartKeepsTheFilesThatStillExist)
{
    Receive("a", 1, 1000);
    const std::string vanished = Receive("b", 2, 1000);
    cache.reset();
    DeleteFileReporting(vanished, true, false);
    Restart();
    EXPECT_TRUE(cache->IsItemCached(kServer, 1));
    EXPECT_FALSE(cache->IsItemCached(kServer, 2));
    // Only the file that still exists counts: 1,000,000 less 1,000.
    EXPECT_EQ(cache->GetFreeBudget(), 999'000);
}

TEST_F(FileCache, TheTableCannotNameFilesThatAreNotTheCaches)
{
    const std::string own = Receive("a", 1);
    const std::string work = cache->GetFilesDirectory() + "work.doc";
    cache.reset();
    // The second path starts inside the server's directory but climbs back to the letter. The
    // third lies in the cache directory, beside the server's directory and not in it.
    const Texts foreign{WriteTestFile("letter", "x"), TestPath("cache/ab/../../letter"),
                        WriteTestFile("cache/ab.vt", "x")};
    // The table announces five entries, but only four are whole. The fourth, the cache's own file,
    // must still be read.
    std::string table = "\5\0\0\0"s;
    for (const std::string& path : {foreign[0], foreign[1], foreign[2], own})
        table += path + "\0n\0\1\0\0\0\1\0\0\0"s;
    WriteTestFile("cache/VTCACHE.TOC", table + "cut short");
    // The list of files being received can name no other files either, nor one that it does not end.
    Texts notReceived = foreign;
    notReceived.push_back(work);
    ASSERT_EQ(WriteWholeFile(work, "x"), FileError::None);
    std::string list;
    for (const std::string& path : notReceived)
        list += path + '\0';
    // The last path lacks its closing zero byte, so it may be only the beginning of a longer one
    // and must not be acted on.
    WriteTestFile("cache/VTCACHE.RCV", list + WriteTestFile("cache/ab/cut", "x"));

    Restart();
    // This deletes whatever the cache has accepted from the table, so a file that survives shows
    // that its entry was refused.
    cache->DropUnlocked();
    EXPECT_FALSE(FileExists(own));
    notReceived.push_back(TestPath("cache/ab/cut"));
    for (const std::string& path : notReceived)
        EXPECT_TRUE(FileExists(path)) << path;
}

TEST_F(FileCache, ALaunchedFileIsLockedUntilItsLastProgramEnds)
{
    Texts ended;
    cache->SetDocumentEndedHandler(
        [&](TaskId task, const std::string& name) { ended.push_back(Format("%u %s", task, name)); });
    const std::string path = Receive("a", 1);
    // Each task holds a lock of its own, so the file stays locked after 41 ends and until 42 does.
    cache->LockFile(path, 41);
    cache->LockFile(path, 42);
    // This task has a document name but no cached file, and its end is the only one reported to
    // the handler.
    cache->AddLaunchedTask("plan.doc", 43);

    cache->OnTaskExited(41);
    cache->OnTaskExited(43);
    cache->DropUnlocked();
    EXPECT_EQ(ended, Texts{"43 plan.doc"});
    EXPECT_TRUE(cache->HasLaunchedTasks());
    EXPECT_TRUE(FileExists(path));

    cache->OnTaskExited(42);
    cache->DropUnlocked();
    EXPECT_FALSE(cache->HasLaunchedTasks());
    EXPECT_FALSE(FileExists(path));
}
