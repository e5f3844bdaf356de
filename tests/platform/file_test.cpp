/*
 * Checks the file functions, CFile and CProfile against real files in the test directory. The
 * tests set up files, links, modes and locks, make their calls, and read contents, permissions and
 * listings back, so that a refused call is also shown to have changed nothing. Links matter
 * because a call may act on the link or on the file behind it, and listings because they show a
 * temporary file that was left behind.
 */
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/profile.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(File, AFailedOpenGivesItsCauseAndChangesNothing)
{
    const std::string readOnly = WriteTestFile("read-only", "kept");
    ASSERT_EQ(SetFileReadOnly(readOnly, true), FileError::None);
    const std::string held = WriteTestFile("held", "kept");
    CFile holder;
    // holder stays open to the end of the test, so its DenyWrite still stands when held is opened,
    // replaced and renamed onto below.
    ASSERT_EQ(holder.Open(held, {FileMode::Read, FileMode::DenyWrite}), FileError::None);
    // Nothing here creates victim, so a CreateNew that followed the link would make it; the last
    // check looks for that.
    fs::create_symlink(TestPath("victim"), TestPath("link"));

    const struct {
        std::string path;
        FileModes mode;
        int cause;
    } cases[] = {
        {TestPath("missing"), FileMode::Read, 2},
        {TestPath("missing/file"), FileMode::Create, 3},
        {readOnly, FileMode::Create, 5},
        {TestPath(), FileMode::Read, 5},
        {TestPath("link"), FileMode::CreateNew, 5},
        {held, {FileMode::Create, FileMode::Exclusive}, 11},
    };
    for (const auto& [path, mode, cause] : cases)
        EXPECT_EQ(static_cast<int>(CFile().Open(path, mode)), cause) << path;

    EXPECT_EQ(RemoveFile(readOnly), FileError::AccessDenied);
    EXPECT_EQ(ReplaceFile(held, readOnly), FileError::AccessDenied);
    EXPECT_EQ(RenameFile(readOnly, held), FileError::AccessDenied);
    EXPECT_EQ(FileContents(readOnly) + FileContents(held), "keptkept");
    EXPECT_FALSE(GetFileStatus(TestPath("victim")));
}

TEST(File, ALinkToAReadOnlyFileIsKeptAsThatFileIsAndGoesAloneWhenAsked)
{
    const std::string file = WriteTestFile("read-only", "kept");
    fs::permissions(file, fs::perms{0444});
    const std::string fresh = WriteTestFile("fresh", "fresh");
    fs::create_symlink(file, TestPath("removed"));
    fs::create_symlink(file, TestPath("replaced"));

    // Both names are links, yet the mode of the file behind them decides, and the links must still
    // be there after the refusals.
    EXPECT_EQ(RemoveFile(TestPath("removed")), FileError::AccessDenied);
    EXPECT_EQ(ReplaceFile(fresh, TestPath("replaced")), FileError::AccessDenied);
    EXPECT_EQ(WriteWholeFile(TestPath("replaced"), "new"), FileError::AccessDenied);
    EXPECT_TRUE(fs::is_symlink(TestPath("removed")) && fs::is_symlink(TestPath("replaced")));

    // The extra true lets the call through, and then only the link is affected: removed goes,
    // replaced becomes the moved fresh file, and read-only keeps its text and mode.
    EXPECT_EQ(RemoveFile(TestPath("removed"), true), FileError::None);
    EXPECT_EQ(ReplaceFile(fresh, TestPath("replaced"), true), FileError::None);
    EXPECT_FALSE(fs::is_symlink(TestPath("replaced")));
    EXPECT_EQ(FileContents(TestPath("replaced")), "fresh");
    EXPECT_EQ(ListDirectory(TestPath()), (std::vector<std::string>{"read-only", "replaced"}));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms{0444});
    EXPECT_EQ(FileContents(file), "kept");

    // The file itself goes only when asked, and as it is.
    EXPECT_EQ(RemoveFile(file), FileError::AccessDenied);
    EXPECT_EQ(ReplaceFile(TestPath("replaced"), file), FileError::AccessDenied);
    EXPECT_EQ(ReplaceFile(TestPath("replaced"), file, true), FileError::None);
    EXPECT_EQ(FileContents(file), "fresh");
    // Marked again so that the removal meets a read-only file whatever mode the replacement left.
    fs::permissions(file, fs::perms{0444});
    EXPECT_EQ(RemoveFile(file, true), FileError::None);
    EXPECT_EQ(ListDirectory(TestPath()), std::vector<std::string>{});
}

TEST(File, ALinkThatGoesNowhereIsNoReadOnlyFile)
{
    fs::create_symlink(TestPath("nowhere"), TestPath("removed"));
    fs::create_symlink(TestPath("nowhere"), TestPath("replaced"));
    // There is no file behind the link whose mode could refuse the call, so both calls succeed
    // without the extra true.
    EXPECT_EQ(RemoveFile(TestPath("removed")), FileError::None);
    EXPECT_EQ(ReplaceFile(WriteTestFile("fresh", "fresh"), TestPath("replaced")), FileError::None);
    EXPECT_EQ(ListDirectory(TestPath()), std::vector<std::string>{"replaced"});
    EXPECT_FALSE(fs::is_symlink(TestPath("replaced")));
}

TEST(File, MarkingANameItselfNeverReachesThroughALink)
{
    const std::string file = WriteTestFile("file", "kept");
    fs::permissions(file, fs::perms{0644});
    fs::create_symlink(file, TestPath("link"));

    // With false as third argument a link is refused whether the mark is to be set or cleared. The
    // mode of the file is read after each try to show that nothing went through.
    EXPECT_EQ(SetFileReadOnly(TestPath("link"), true, false), FileError::AccessDenied);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms{0644});
    EXPECT_EQ(SetFileReadOnly(file, true, false), FileError::None);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms{0444});
    EXPECT_EQ(SetFileReadOnly(TestPath("link"), false, false), FileError::AccessDenied);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms{0444});

    // A user's own link stands for its file.
    EXPECT_EQ(SetFileReadOnly(TestPath("link"), false), FileError::None);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms{0644});
    EXPECT_EQ(SetFileReadOnly(TestPath("missing"), true, false), FileError::FileNotFound);
}

TEST(File, AReplacementKeepsPermissionsAndTheLinkToIt)
{
    const std::string path = WriteTestFile("private", "old");
    fs::permissions(path, fs::perms{0600});
    fs::create_symlink(path, TestPath("link"));

    // Written by way of the link: the link must stay a link, its file must get the text and keep
    // 0600, and the listing shows no temporary file.
    ASSERT_EQ(WriteWholeFile(TestPath("link"), "new"), FileError::None);

    EXPECT_EQ(FileContents(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms{0600});
    EXPECT_EQ(ListDirectory(TestPath()), (std::vector<std::string>{"link", "private"}));
}

TEST(File, AReplacementRemovesOnlyTheLeftoversOfAnEarlierRun)
{
    const std::string directory = TestPath("saved");
    fs::create_directory(directory);
    const auto make = [&](const std::string& name, bool isOld) {
        const std::string path = directory + "/" + name;
        std::ofstream(path) << "x";
        // Dated by the clock that the program reads, which need not be the file system's.
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(path, isOld ? now - std::chrono::minutes(2) : now);
        return path;
    };
    make("target", true);
    make("~vt0123456789abcdef.tmp", true);
    make("~vtfedcba9876543210.tmp", true);
    // Not left over: another run still writes it, it was made just now, or it is not of this program's naming.
    // The lock that another run's replacement holds while it writes.
    const int writer = open(make("~vt00000000000000aa.tmp", true).c_str(), O_WRONLY | O_CLOEXEC);
    // An F_OFD lock belongs to the open file description and not to the process, so it holds even
    // against a lock tried elsewhere in this same process. Zero for start and length covers the
    // whole file, and l_pid has to be zero for this call.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(writer, F_OFD_SETLK, &lock), 0);
    const std::vector<std::string> kept = {"target",
                                           "~vt00000000000000aa.tmp",
                                           "~vt00000000000000bb.tmp",
                                           "~vt0123456789ABCDEF.tmp",
                                           "~vt0123456789abcdef.tmp.bak",
                                           "~vt0123456789abcde.tmp",
                                           "x~vt0123456789abcdef.tmp"};
    // The target and the locked file exist already. This one fits the naming and has only its
    // fresh date to keep it; those after it are old but misnamed, by capitals, a suffix, 15 digits
    // instead of 16, and a prefix.
    make(kept[2], false);
    for (size_t i = 3; i < kept.size(); ++i)
        make(kept[i], true);
    const std::string elsewhere = WriteTestFile("elsewhere", "kept");
    // A link whose own name fits the pattern: neither it nor the file behind it may go.
    fs::create_symlink(elsewhere, directory + "/~vt1111111111111111.tmp");

    ASSERT_EQ(WriteWholeFile(directory + "/target", "new"), FileError::None);

    std::vector<std::string> expected = kept;
    expected.push_back("~vt1111111111111111.tmp");
    std::ranges::sort(expected);
    EXPECT_EQ(ListDirectory(directory), expected);
    EXPECT_EQ(FileContents(elsewhere), "kept");
    EXPECT_EQ(FileContents(directory + "/target"), "new");
    close(writer);
}

TEST(File, BufferedWritesReachTheFileBeforeAnyOtherUseOfIt)
{
    const std::string path = TestPath("buffered");
    CFile file;
    ASSERT_EQ(file.Open(path, {FileMode::Create, FileMode::Read, FileMode::Write}), FileError::None);
    file.BufferWrites(8);
    file.Write("abc", 3);
    file.Write("def", 3);
    // Six bytes fit into the buffer of 8, so the file is still empty while position and length
    // already count them.
    EXPECT_EQ(FileContents(path), "");
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_EQ(file.GetLength(), 6);

    // 6 + 3 is more than 8, so the six go out first and ghi waits in the buffer.
    file.Write("ghi", 3);
    EXPECT_EQ(FileContents(path), "abcdef");
    // Its 30 bytes cannot fit the buffer, so ghi goes out ahead of the piece and the piece follows
    // at once.
    file.Write("a piece longer than the buffer", 30);
    EXPECT_EQ(FileContents(path), "abcdefghia piece longer than the buffer");

    file.Write("jk", 2);
    // The move must first put jk at the end, where it belongs. Reading one byte then leaves the
    // position at 1, so the ! replaces the b.
    file.Seek(0);
    char first = 0;
    EXPECT_EQ(file.Read(&first, 1), 1u);
    EXPECT_EQ(first, 'a');
    file.Write("!", 1);
    file.Close();
    EXPECT_EQ(FileContents(path), "a!cdefghia piece longer than the bufferjk");
}

TEST(File, AFlushBehindTheWritingKeepsItsFailureForTheCaller)
{
    // Writes each go to the disk on their own: the file ends whole, and no flush is left running at its close.
    const std::string path = TestPath("flushed");
    CFile file;
    ASSERT_EQ(file.Open(path, FileMode::Create), FileError::None);
    file.FlushBehind(1);
    std::string written;
    for (char piece = 'a'; piece <= 'z'; ++piece) {
        written += std::string(1000, piece);
        file.Write(written.data() + written.size() - 1000, 1000);
    }
    file.Close();
    EXPECT_EQ(FileContents(path), written);

    // A pipe cannot be flushed: a plain Close does not ask, but one whose earlier flush failed says so.
    const std::string pipe = TestPath("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const bool behind : {false, true}) {
        CFile end;
        // On Linux, opening a pipe for both reading and writing does not wait for another process,
        // and one byte fits into it, so neither step can block the test.
        ASSERT_EQ(end.Open(pipe, {FileMode::Read, FileMode::Write}), FileError::None);
        if (behind)
            end.FlushBehind(1);
        end.Write("x", 1);
        if (behind)
            EXPECT_THROW(end.Close(), CFileException);
        else
            EXPECT_NO_THROW(end.Close());
    }
}

TEST(Profile, NamesMatchInAnyCaseAndOtherLinesSurviveAWrite)
{
    const std::string path = WriteTestFile("a.ini", "; note\n[One]\n Key = 42x \n;Gone=1\nGone=2\n\n[Two]\nKey=b\n");
    const CProfile profile(TestPath("A.INI"));
    EXPECT_EQ(profile.GetInt("ONE", "key", 0), 42);
    EXPECT_EQ(profile.GetKeys("one"), (std::vector<std::string>{"Key", "Gone"}));

    EXPECT_TRUE(profile.WriteString("one", "KEY", " padded "));
    EXPECT_TRUE(profile.DeleteKey("one", "gone"));
    EXPECT_TRUE(profile.WriteInt("one", "New", 1));
    EXPECT_TRUE(profile.WriteString("Three", "Empty", ""));
    // The line break would put a section header of the value's making into the file, so the write
    // is refused.
    EXPECT_FALSE(profile.WriteString("One", "Key", "x\n[Two]"));

    // The key keeps its first spelling, quotes guard the spaces of the padded value, New goes in
    // after the last key and before the commented line, and every line now ends in CRLF.
    EXPECT_EQ(FileContents(path), "; note\r\n[One]\r\nKey=\" padded \"\r\nNew=1\r\n;Gone=1\r\n\r\n[Two]\r\nKey=b\r\n"
                                  "\r\n[Three]\r\nEmpty=\r\n");
    EXPECT_EQ(profile.Find("One", "Key"), " padded ");
    EXPECT_EQ(profile.Find("Three", "Empty"), "");
    EXPECT_EQ(profile.Find("Three", "Key"), std::nullopt);
}

TEST(Profile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string path = WriteTestFile("a.ini", "[One]\nKey=old\n");
    bool written = true;
    {
        // full exists only in this scope, so the checks after it read the file and the directory
        // without it.
        const CFullDisk full(8);
        written = CProfile(path).WriteString("One", "Key", "new");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(FileContents(path), "[One]\nKey=old\n");
    EXPECT_EQ(ListDirectory(TestPath()).size(), 1u);
}

TEST(Profile, TheSystemProfileFallsBackToTheLocale)
{
    const CProfile system(kSystemProfile);
    EXPECT_EQ(system.GetString("intl", "sShortDate"), "MM/dd/yy");
    // The defaults passed differ from the numbers expected: the 1 comes from the system profile's
    // own fallback, and after the write the stored 0 wins.
    EXPECT_EQ(system.GetInt("Mail", "MAPI", 0), 1);
    system.WriteInt("Mail", "MAPI", 0);
    EXPECT_EQ(system.GetInt("Mail", "MAPI", 1), 0);
}
