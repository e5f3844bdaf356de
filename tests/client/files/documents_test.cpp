/*
 * Runs the document commands (open, update, unlock, save as, add) through their dialogs against a
 * test server, then compares the server's locks and revisions, the client's object and the file on
 * disk. SetUp posts one document to work on and picks the path where its local copy goes. A dialog
 * comes up inside the command's own call, so its answer is put in place first, as an object whose
 * scope covers the command. Transfers go on after a command returns, which is why FinishTransfers
 * stands before checks of files and locks.
 */
#include "client/files/documents.h"
#include "client/vosk/model/file_locations.h"
#include "client/vosk/model/section.h"
#include "platform/controls/button.h"
#include "platform/core/clock.h"
#include "platform/dialogs/test_answers.h"
#include "platform/system/file_system.h"
#include "tests/client/files/files_fixture.h"

namespace {

constexpr UINT kLaunchPath = 2005;
constexpr UINT kUpdatePath = 2012;
constexpr UINT kLock = 2022;
constexpr UINT kComment = 2105;
constexpr char kOverwrite[] = "Overwrite my changes with the file from the server";

void PressOk(UiWindow dialog)
{
    dialog.Item("OK").Click();
}

auto Choose(const char* choice)
{
    return [choice](UiWindow dialog) {
        dialog.Item(choice).Click();
        PressOk(dialog);
    };
}

class Documents : public CFilesFixture {
public:
    void SetUp() override
    {
        CFilesFixture::SetUp();
        // PostDocument logs in again before it loads the document, so the pointer belongs to the
        // session that the test goes on with.
        document = &PostDocument("plan.txt", "first");
        // Differs from the title in case alone, so where the disk tells case apart, a file saved
        // under the title would not pass for this copy.
        copy = TestPath("work/PLAN.TXT");
    }

    void Open()
    {
        CWhenShown launch("Launch", [&](UiWindow dialog) {
            dialog.Item(kLaunchPath).Enter(copy);
            PressOk(dialog);
        });
        OpenFileItem(frame, Vosk(), *document);
        FinishTransfers();
    }

    /// Opens the document and lets its program end that much later.
    void Edit(const std::string& script, int64_t milliseconds)
    {
        CTestClock clock;
        InstallProgram("text/plain", script);
        Open();
        EXPECT_EQ(WaitForProgram(), copy);
        EXPECT_TRUE(IsLockedOnServer("plan.txt"));
        // WaitForProgram returns once the process has ended, but the client hears of that through
        // a message, which Settle pumps. Advancing the clock between the two makes the program
        // seem to have run that long.
        clock.Advance(milliseconds);
        Settle();
        FinishTransfers();
    }

    void LockWithLocalCopy(const std::string& contents)
    {
        ASSERT_TRUE(Vosk().LockFile(*document));
        WriteTestFile("work/PLAN.TXT", contents);
        SetFileTime(copy, document->GetFileTime() + 100);
        SetItemFileLocation(Vosk(), *document, copy);
    }

    // Unlike LockWithLocalCopy this takes no lock and records no location, so the client merely
    // finds a file in its way.
    void WriteOlderFile()
    {
        WriteTestFile("work/PLAN.TXT", "my work");
        SetFileTime(copy, 1000000000);
    }

    CFileDocument* document = nullptr;
    std::string copy;
};

TEST_F(Documents, AChangedDocumentBecomesARevisionWhenItsProgramEnds)
{
    CWhenShown end("Launch End", [](UiWindow dialog) {
        dialog.Item(kComment).Enter("Reworded");
        PressOk(dialog);
    });
    // The 100 ms are below the limit that the next test probes, so a changed file makes a revision
    // even after so short a run.
    Edit("printf second >\"$1\"", 100);

    const ControlLine revision = LastRevision("plan.txt");
    EXPECT_EQ(revision.Number("revision"), 2);
    EXPECT_EQ(revision.Text("contents"), "second");
    EXPECT_EQ(revision.Text("title"), "Reworded");
    EXPECT_FALSE(IsLockedOnServer("plan.txt"));
    EXPECT_FALSE(document->IsLocked());
    EXPECT_EQ(document->GetVersion(), 2);
    EXPECT_EQ(document->GetContentId(), revision.Number("id"));
    EXPECT_EQ(FileContents(copy), "second");
}

TEST_F(Documents, AnUnchangedDocumentIsUnlockedUnlessItsProgramEndedAtOnce)
{
    // The two runs lie on either side of a limit between 1900 and 2100 ms. After the longer one
    // the unchanged document is unlocked; after the shorter one it stays locked and a box sends
    // the user to the update command.
    Edit("", 2100);
    EXPECT_FALSE(IsLockedOnServer("plan.txt"));

    Edit("", 1900);
    EXPECT_TRUE(IsLockedOnServer("plan.txt"));
    const Texts shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].ends_with("manually update it via the File Update command."));
}

TEST_F(Documents, AFailedLaunchGivesTheLockBack)
{
    server.Refuse(Code::FetchFile, 2);
    Open();
    EXPECT_FALSE(IsLockedOnServer("plan.txt"));

    CWhenShown noProgram("Open File", [](UiWindow dialog) { dialog.Item("Cancel").Click(); });
    Open();
    // One lock request for each Open shows that the lock was taken and given back, not that it was
    // never asked for.
    EXPECT_EQ(server.Received(Code::Lock).size(), 2u);
    EXPECT_FALSE(IsLockedOnServer("plan.txt"));
}

TEST_F(Documents, OpenAsksBeforeItOverwritesAFile)
{
    CTestClock clock;
    InstallProgram("text/plain");
    WriteOlderFile();
    {
        CWhenShown replace("Vantrell", [](UiWindow dialog) { dialog.Item("Cancel").Click(); });
        Open();
        EXPECT_EQ(server.Received(Code::Lock), Texts{});
    }
    {
        // OK with the choice as it stands leads on to Save As, which spares the file in the way.
        CWhenShown replace("Vantrell", PressOk);
        CWhenCommonDialog saveAs(Texts{TestPath("other.txt")});
        Open();
        EXPECT_EQ(WaitForProgram(), TestPath("other.txt"));
        EXPECT_EQ(FileContents(copy), "my work");
    }
    Vosk().UnlockFile(*document);
    CWhenShown replace("Vantrell", Choose(kOverwrite));
    Open();
    EXPECT_EQ(WaitForProgram(), copy);
    EXPECT_EQ(FileContents(copy), "first");
}

TEST_F(Documents, OpenFindsTheCopyOfALockedDocument)
{
    InstallProgram("text/plain");
    LockWithLocalCopy("my work");
    boxes.Answer(IDYES);
    // Called directly, because Open waits with an answer for the Launch dialog, which does not
    // come up for a copy already in place.
    OpenFileItem(frame, Vosk(), *document);
    EXPECT_EQ(WaitForProgram(), copy);
    EXPECT_EQ(boxes.Take(), Texts{"You have this file locked.  Launch using local copy in \"" + copy + "\"?"});

    const std::string moved = TestPath("moved.txt");
    RenameFile(copy, moved);
    CWhenCommonDialog locate(Texts{moved});
    OpenFileItem(frame, Vosk(), *document);
    EXPECT_EQ(WaitForProgram(), moved);
    EXPECT_EQ(GetItemFileLocation(Vosk(), *document), moved);
    EXPECT_EQ(FileContents(moved), "my work");
}

TEST_F(Documents, UpdateKeepsTheLockUnlessItIsRelinquished)
{
    LockWithLocalCopy("second");
    // Keeping the lock comes first, since giving it up would leave the second pass nothing to
    // update under.
    for (const bool relinquish : {false, true}) {
        CWhenShown update("Update File", [&](UiWindow dialog) {
            EXPECT_EQ(dialog.Item(kUpdatePath).Text(), copy);
            dialog.Item(kUpdatePath).Enter(TestPath("gone"));
            PressOk(dialog);
            EXPECT_EQ(boxes.Take().size(), 1u);
            dialog.Item(kUpdatePath).Enter(copy);
            dialog.Item("Relinquish lock").Check(relinquish);
            PressOk(dialog);
        });
        EXPECT_TRUE(UpdateFileFromLocalCopy(frame, Vosk(), *document));
        FinishTransfers();
        EXPECT_EQ(IsLockedOnServer("plan.txt"), !relinquish);
        EXPECT_EQ(document->IsLocked(), !relinquish);
    }
    // Revision 1 is the posted one. Both passes send the same contents, and still each adds a
    // revision.
    EXPECT_EQ(LastRevision("plan.txt").Number("revision"), 3);
    EXPECT_EQ(LastRevision("plan.txt").Text("contents"), "second");
}

TEST_F(Documents, UnlockTreatsTheLocalCopyAsChosenOnceTheServerAgrees)
{
    const struct {
        const char* choice;
        bool refused;
        const char* contents;
    } cases[] = {
        {"Leave local copy as-is", false, "my work"},
        {"Restore local copy with server version", false, "first"},
        {"Delete local copy", false, ""},
        {"Delete local copy", true, "my work"},
    };
    // The refused case is last in the table because it leaves the lock held, and a pass begins by
    // taking the lock.
    for (const auto& [choice, refused, contents] : cases) {
        LockWithLocalCopy("my work");
        if (refused)
            server.Refuse(Code::Unlock, 99);
        CWhenShown unlock("Unlock File", Choose(choice));
        UnlockFileItem(frame, Vosk(), *document);
        FinishTransfers();
        EXPECT_EQ(FileContents(copy), contents) << choice;
        EXPECT_EQ(IsLockedOnServer("plan.txt"), refused);
    }
}

TEST_F(Documents, ANewCopyOfALockedDocumentDoesNotDisplaceTheEditedOne)
{
    LockWithLocalCopy("my work");
    {
        CWhenShown replace("Vantrell", PressOk);
        CWhenCommonDialog saveAs(Texts{TestPath("other.txt")});
        SaveFileItemAs(frame, Vosk(), *document);
        FinishTransfers();
    }
    EXPECT_EQ(FileContents(TestPath("other.txt")), "first");
    EXPECT_EQ(GetItemFileLocation(Vosk(), *document), copy);

    CWhenShown replace("Vantrell", Choose(kOverwrite));
    SaveFileItemAs(frame, Vosk(), *document);
    FinishTransfers();
    EXPECT_EQ(FileContents(copy), "first");
}

TEST_F(Documents, SaveAsCanTakeTheLockAndAnOldRevisionIsOnlyCopied)
{
    CWhenCommonDialog saveAs([&] {
        GetControl<CButton>(*CWnd::FromHandle(GetOpenCommonDialog()->extraControls), kLock).SetCheck(true);
        AnswerFileDialog({copy});
    });
    SaveFileItemAs(frame, Vosk(), *document);
    FinishTransfers();
    EXPECT_TRUE(IsLockedOnServer("plan.txt"));
    EXPECT_EQ(GetItemFileLocation(Vosk(), *document), copy);

    CWhenCommonDialog saveRevision([] {
        EXPECT_EQ(GetOpenCommonDialog()->caption, "Save Revision 1 As");
        AnswerFileDialog({TestPath("old")});
    });
    SaveFileItemAs(frame, Vosk(), *client.LoadChildren(&client.Load("TG200.TXT")).at(0).As<CRevision>());
    FinishTransfers();
    EXPECT_TRUE(FileContents(TestPath("old")).ends_with("6 minutes.\r\n"));
}

TEST_F(Documents, ASelectionStopsAtTheSectionsLimit)
{
    auto& section = client.Load<CSection>("Engineering");
    // A kilobyte counts as 1000 bytes here and the limit itself is allowed: 2000 bytes pass and
    // 2001 do not. At 1024 bytes each, 2 kilobytes would be 2048 and both would pass.
    section.SetLimits({.maxPostingKilobytes = 2});
    section.SetRights(section.GetRights().Without(SectionRight::BypassPolicies));
    const Texts paths{WriteTestFile("A File.txt", MakeContents(2000)), WriteTestFile("b", MakeContents(2001)),
                      WriteTestFile("c", "c")};
    CWhenCommonDialog choose(paths);
    EXPECT_TRUE(AddFilesToFolder(frame, Vosk(), client.Load(kFolder)));
    FinishTransfers();

    EXPECT_EQ(boxes.Take(), Texts{"File " + paths[1] + " is too big for this section."});
    // The third file would fit, but the selection ends at the one that is too big. The command
    // still returns true.
    EXPECT_EQ(server.Received(Code::AddItem).size(), 1u);
    EXPECT_EQ(LastRevision("a file.txt").Text("contents"), MakeContents(2000));

    EXPECT_EQ(AddFileItem(Vosk(), client.Load(kFolder), TestPath("gone"), "", AddMode::Ordinary),
              AddFileResult::Skipped);
    EXPECT_EQ(boxes.Take().size(), 1u);
}

TEST_F(Documents, ANewDocumentIsListedBeforeTheDiscussionsOfItsFolder)
{
    CItem& folder = client.Load(kFolder);
    // Loaded before the add, so that the new item has to find its place in a list that the client
    // already holds.
    client.LoadChildren(&folder);
    AddFileItem(Vosk(), folder, WriteTestFile("new.txt", "new"), "", AddMode::Ordinary);
    FinishTransfers();

    Texts listed;
    for (const CNodeRef& child : client.LoadChildren(&folder))
        listed.push_back(child.As<COutlineItem>()->GetHeadline());
    EXPECT_EQ(listed, (Texts{"TG200.TXT", "SERIAL.TXT", "plan.txt", "new.txt", "Metres or feet?"}));

    CItem& added = client.Load<CFileDocument>(GetLastAddedItemId());
    const std::vector<CNodeRef> revisions = client.LoadChildren(&added);
    ASSERT_EQ(revisions.size(), 1u);
    EXPECT_EQ(revisions[0].As<CItem>()->GetType(), ItemType::Revision);
}

TEST_F(Documents, ACommandEndsQuietlyWhenTheSessionClosesUnderItsDialog)
{
    CWhenCommonDialog saveAs([&] {
        client.LogOut();
        // The dialog is answered as usual after its session has gone. The command has to notice
        // this on its return, write no file and show no box; TearDown checks the boxes.
        AnswerFileDialog({copy});
    });
    SaveFileItemAs(frame, Vosk(), *document);
    EXPECT_EQ(ListDirectory(TestPath("work")), Texts{});
}

} // namespace
