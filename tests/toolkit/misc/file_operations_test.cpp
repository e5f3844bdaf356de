/*
 * Runs the file helpers on real files in the test directory and checks the return value, the
 * error, what is left on disk and the message boxes shown. The last argument of CopyOrMoveFile
 * chooses a copy (true) or a move (false). RenameFileReplacing and DeleteFileReporting take a flag
 * that lets them act on a read-only file, and the reporting helpers end with a flag that turns
 * their message box on. The tests prepare their state with WriteTestFile and SetReadOnlyAttribute.
 */
#include "toolkit/misc/file_operations.h"

#include "platform/system/file_system.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileOperations, ADosNameCannotLeaveItsDirectory)
{
    // The first dot ends the base, which is cut to eight characters; the extension runs to the
    // next dot and is cut to three, so "my report.final.doc" gives "my_repor" and "fin".
    // Separators, spaces and control characters become underscores, while the byte 0xE9 passes.
    // "../x" has nothing before its first dot and nothing between the two, and a name with both
    // parts empty becomes "_".
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"my report.final.doc", "my_repor.fin"},
        {"a/b\\c d", "a_b_c_d"},
        {".profile", ".pro"},
        {"c:\t\x7F\xE9.a/b", "c___\xE9.a_b"},
        {"", "_"},
        {"..", "_"},
        {"../x", "_"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(MakeDosFileName(title), name) << title;
}

TEST(FileOperations, ACopyReplacesItsTargetAndAMoveDoesNot)
{
    // The last byte differs from the rest, so a copy that loses its tail does not compare equal.
    const std::string contents = std::string(39999, 'x') + 'y';
    const std::string source = WriteTestFile("source", contents);
    const std::string target = WriteTestFile("target", "old");
    FileError error = FileError::None;

    EXPECT_FALSE(CopyOrMoveFile(source, target, &error, false));
    EXPECT_EQ(FileContents(target), "old");
    EXPECT_TRUE(CopyOrMoveFile(source, target, &error, true));
    EXPECT_EQ(error, FileError::None);
    EXPECT_EQ(FileContents(target), contents);

    // The copy left the source in place, and this move takes it away, as the listing shows. A null
    // error pointer is accepted.
    EXPECT_TRUE(CopyOrMoveFile(source, TestPath("moved"), nullptr, false));
    EXPECT_EQ(ListDirectory(TestPath()), (std::vector<std::string>{"moved", "target"}));
}

TEST(FileOperations, AFailedCopyLeavesItsTargetAsItWas)
{
    const std::string source = WriteTestFile("source", std::string(5000, 'x'));
    const std::string target = WriteTestFile("target", "old");
    // Going through one lambda checks the target's contents after every failure, not just the
    // error.
    const auto failure = [&](const std::string& from) {
        FileError error = FileError::None;
        EXPECT_FALSE(CopyOrMoveFile(from, target, &error, true));
        EXPECT_EQ(FileContents(target), "old");
        return error;
    };

    EXPECT_EQ(failure(TestPath("missing")), FileError::FileNotFound);
    // The source is the target itself under another spelling; the copy is refused and the contents
    // stay intact.
    EXPECT_EQ(failure(TestPath("./target")), FileError::SharingViolation);
    {
        // There is room for 1000 bytes and the source has 5000. The block ends the limit before
        // the next case.
        const CFullDisk disk(1000);
        EXPECT_EQ(failure(source), FileError::DiskFull);
    }
    {
        CFile user;
        ASSERT_EQ(user.Open(target, {FileMode::Read, FileMode::DenyWrite}), FileError::None);
        EXPECT_EQ(failure(source), FileError::SharingViolation);
    }
    // Comes last because nothing in this test clears the attribute again.
    SetReadOnlyAttribute(target, false);
    EXPECT_EQ(failure(source), FileError::AccessDenied);
    // Just source and target: the failures leave no partly written copy behind.
    EXPECT_EQ(ListDirectory(TestPath()).size(), 2u);
}

TEST(FileOperations, AReadOnlyFileGoesOnlyWhenAskedAndOnlyForItsReplacement)
{
    const std::string fresh = WriteTestFile("new", "new");
    const std::string target = WriteTestFile("target", "old");
    SetReadOnlyAttribute(target, false);

    EXPECT_FALSE(RenameFileReplacing(fresh, target, false));
    // The flag allows the replacement, but there is no file to put in place. The target must keep
    // its contents and its attribute, which a helper that clears the attribute first would have to
    // restore.
    EXPECT_FALSE(RenameFileReplacing(TestPath("missing"), target, true));
    EXPECT_EQ(DeleteFileReporting(target, false, false), FileError::AccessDenied);
    EXPECT_EQ(FileContents(target), "old");
    EXPECT_TRUE(GetFileStatus(target)->isReadOnly);

    EXPECT_TRUE(RenameFileReplacing(fresh, target, true));
    EXPECT_EQ(FileContents(target), "new");
    // Set on the replacement so that the deletion meets a read-only file too.
    SetReadOnlyAttribute(target, false);
    EXPECT_EQ(DeleteFileReporting(target, true, false), FileError::None);
    EXPECT_FALSE(FileExists(target));
}

TEST(FileOperations, ALinkGoesWithoutItsFileBeingMadeWritable)
{
    const std::string file = WriteTestFile("file", "kept");
    SetReadOnlyAttribute(file, false);
    // The whole mode is compared, since a read-only flag alone would not show permissions that
    // were put back differently.
    const std::filesystem::perms mode = std::filesystem::status(file).permissions();
    for (const char* link : {"deleted", "replaced"})
        std::filesystem::create_symlink(file, TestPath(link));

    // Changing permissions by path follows a symbolic link, so clearing the attribute under the
    // link's name would make the file behind it writable.
    EXPECT_EQ(DeleteFileReporting(TestPath("deleted"), true, false), FileError::None);
    EXPECT_TRUE(RenameFileReplacing(WriteTestFile("new", "new"), TestPath("replaced"), true));

    EXPECT_EQ(ListDirectory(TestPath()), (std::vector<std::string>{"file", "replaced"}));
    EXPECT_EQ(FileContents(TestPath("replaced")), "new");
    EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
    EXPECT_EQ(FileContents(file), "kept");
}

TEST(FileOperations, ALinkToAReadOnlyFileIsRefusedAsThatFileIs)
{
    const std::string file = WriteTestFile("file", "kept");
    SetReadOnlyAttribute(file, false);
    const std::string link = TestPath("link");
    std::filesystem::create_symlink(file, link);
    CMessageBoxes boxes;

    // Shows no box: the two expected below come from the deletion and the report.
    EXPECT_FALSE(RenameFileReplacing(WriteTestFile("new", "new"), link, false));
    EXPECT_EQ(DeleteFileReporting(link, false, true), FileError::AccessDenied);
    ReportFileException(link, FileError::AccessDenied);

    const std::string quoted = "\"" + link + "\"";
    EXPECT_EQ(boxes.Take(), (Texts{"File " + quoted + " could not be deleted",
                                   "Vantrell could not write to file " + quoted + " because it is a read-only file."}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileContents(file), "kept");
    EXPECT_TRUE(GetFileStatus(file)->isReadOnly);
}

TEST(FileOperations, AnswersForSizesTimesAndSpace)
{
    const std::string path = WriteTestFile("file", "abc");
    EXPECT_TRUE(SetFileTimes(path, 800000001));
    EXPECT_FALSE(SetFileTimes(TestPath("missing"), 800000001));
    EXPECT_EQ(GetFileModifiedTime(path, true), 800000001);
    EXPECT_EQ(GetFileSizeReporting(path, true), 3);
    // Both pairs are one second apart, so a plain tolerance of one second could not satisfy both
    // checks.
    EXPECT_TRUE(FileTimesEqual(800000001, 800000000));
    EXPECT_FALSE(FileTimesEqual(800000001, 800000002));

    EXPECT_TRUE(MakeDirectory(TestPath("sub/"), true));
    EXPECT_TRUE(FileExists(TestPath("sub/")));
    // The last two levels of this path do not exist, and free space is still found.
    EXPECT_GT(GetDiskFreeBytes(TestPath("sub/not/yet")), 0u);
    EXPECT_EQ(GetDiskFreeBytes("."), 0u);
    CFile closed;
    EXPECT_FALSE(SetFileLength(closed, 1));
}

TEST(FileOperations, FailuresAreShownOnlyOnRequest)
{
    CMessageBoxes boxes;
    // The quiet pass runs first. Five messages in the end, not ten, mean that it showed none.
    for (const bool report : {false, true}) {
        // The message keeps "%s" unchanged, so the path is not taken as a format, and shows the
        // two-byte UTF-8 letter as the single byte 0xE9.
        SetReadOnlyAttribute("/no/%s\xC3\xA9", report);
        ClearReadOnlyAttribute("/no/b", report);
        DeleteFileReporting("/no/c", true, report);
        GetFileSizeReporting("/no/d", report);
        MakeDirectory("/no/e/f/", report);
    }
    EXPECT_EQ(boxes.Take(),
              (Texts{"File \"/no/%s\xE9\" could not be marked read-only",
                     "File \"/no/b\" could not be marked read-write", "File \"/no/c\" could not be deleted",
                     "File \"/no/d\" could not be accessed.", "Directory \"/no/e/f\" could not be created."}));
}

TEST(FileOperations, EachCauseHasItsExplanation)
{
    const std::string readOnly = WriteTestFile("locked", "");
    SetReadOnlyAttribute(readOnly, false);
    // AccessDenied appears with two paths because its text depends on the file: a read-only one is
    // named as such, otherwise another application is blamed.
    const struct {
        std::string path;
        FileError cause;
        const char* phrase;
    } cases[] = {
        {"a", FileError::FileNotFound, "does not exist"},      {"a", FileError::BadPath, "is invalid"},
        {"a", FileError::TooManyOpenFiles, "too many files"},  {"a", FileError::AccessDenied, "another application"},
        {readOnly, FileError::AccessDenied, "read-only file"}, {"a", FileError::SharingViolation, "sharing violation"},
        {"a", FileError::DiskFull, "out of disk space"},       {"a", FileError::HardIO, "error code = 10."},
    };
    CMessageBoxes boxes;
    for (const auto& [path, cause, phrase] : cases) {
        ReportFileException(path, cause);
        // Take also empties the list, so the first entry is the message of this pass.
        EXPECT_NE(boxes.Take().at(0).find(phrase), std::string::npos) << phrase;
    }
}
