/*
 * Moves files in both directions between the client and a test server, and checks the bytes, the
 * progress displays, the messages to the user and what is left on disk. Downloads go through
 * Fetch, which collects the outcomes in fetched; uploads start with AddFileItem or
 * PostWithAttachments. A test of a failure arms a fault on the server before the request that it
 * is to hit. Where the fault withholds answers, Sync then brings both sides to the point of the
 * stall, and the test releases, cancels or abandons the transfer from there.
 */
#include "client/files/copy_file.h"
#include "client/files/documents.h"
#include "client/files/file_jobs.h"
#include "client/files/upload_job.h"
#include "client/vosk/model/message.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/system/paths.h"
#include "platform/window/message_loop.h"
#include "tests/client/files/files_fixture.h"
#include "tests/support/disk_history.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFailed[] = "File transfer failed.";
constexpr char kWindow[] = "Files in Transit";
constexpr UINT kRows = 6;

class Transfers : public CFilesFixture {
public:
    // An empty destination leaves the file in the cache and reports its path there. The outcome
    // goes to fetched through onDone, which with WaitMode::NoWait runs later, while messages are
    // pumped.
    FileError Fetch(const CFileData& item, const std::string& destination = {}, WaitMode wait = WaitMode::Wait)
    {
        const auto onDone = [this](bool succeeded, const std::string& path) {
            fetched.push_back(succeeded ? path : "failed");
        };
        return Vosk().OpenFileItem(item, {.destination = destination, .onDone = onDone, .wait = wait});
    }

    /// The server has no files yet when this returns.
    StatusSlot PostWithAttachments(const Texts& paths)
    {
        auto subject = std::make_unique<CSubject>();
        subject->SetSubject("With files");
        subject->SetText("Here.");
        AttachmentList attachments;
        for (const std::string& path : paths) {
            auto attachment = std::make_unique<CAttachment>();
            attachment->SetName(GetFileNameOf(path));
            attachment->SetLocalPath(path);
            attachment->SetFileSize(static_cast<uint32_t>(FileContents(path).size()));
            attachments.push_back(std::move(attachment));
        }
        subject->SetAttachments(std::move(attachments));
        client.Connection().SetAutomation(true);
        // Stays pending until the attachments have been dealt with. The tests read 0 from it when
        // they all arrived and 1 when one failed or was cancelled.
        const StatusSlot status;
        Vosk().AddItem(&client.Load(kFolder), std::move(subject), {}, {}, WaitMode::NoWait, AddMode::Ordinary, status);
        return status;
    }

    size_t StoredLength(const char* attachment) { return server.Item(attachment).Text("contents").size(); }

    Texts fetched;
};

TEST_F(Transfers, FilesGoUpAndComeBackIdentical)
{
    // Covers nothing at all, exactly one block of 4096, a size that ends inside a block (10000 is
    // two blocks and 1808 bytes) and 300 full blocks.
    for (const size_t length : {0, 1, 128, 4096, 10000, 300 * 4096}) {
        const std::string contents = MakeContents(length);
        const std::string path = WriteTestFile(Format("Size %u.Bin", length), contents);
        // A fixed time, so that the same time on the fetched file must have travelled with it and
        // is not that of the download.
        SetFileTime(path, 1000000000);
        ASSERT_EQ(AddFileItem(Vosk(), client.Load(kFolder), path, "", AddMode::Ordinary), AddFileResult::Posted);
        const ItemId id = GetLastAddedItemId();
        FinishTransfers();

        EXPECT_EQ(Fetch(client.Load<CFileDocument>(id), TestPath("back")), FileError::None);
        EXPECT_TRUE(FileContents(TestPath("back")) == contents) << length;
        EXPECT_EQ(GetFileStatus(TestPath("back"))->modified, 1000000000);
        // An empty file has to reach 100% as well. The name shows in lower case, though it was
        // posted with capitals.
        EXPECT_EQ(statusBar.GetWindowText(), Format("size %u.bin: 100%%", length));
    }
    EXPECT_EQ(host.TakeNotices(), Texts{});
}

TEST_F(Transfers, WindowsAreServedWhileALargeFileMoves)
{
    const std::string contents = MakeContents(64 << 20);
    ShowTransferStatus();
    std::set<std::string> rowsSeen;
    CTimer watcher;
    // The timer runs while messages are pumped, so a transfer that held up the message loop would
    // leave hardly any rows to collect.
    watcher.Start(1, [&] {
        for (const std::string& row : UiWindow::Find(kWindow).Item(kRows).Items())
            rowsSeen.insert(row);
    });

    AddFileItem(Vosk(), client.Load(kFolder), WriteTestFile("large", contents), "", AddMode::Ordinary);
    const ItemId id = GetLastAddedItemId();
    while (client.Connection().GetTransferCount() > 0)
        PumpMessage();
    Fetch(client.Load<CFileDocument>(id), TestPath("back"));

    EXPECT_TRUE(FileContents(TestPath("back")) == contents);
    // The rows contain the percentage, so three different ones per direction mean that the window
    // was updated as the transfer went on.
    for (const char* direction : {"Send", "Recv"})
        EXPECT_GE(std::ranges::count_if(rowsSeen, [&](auto& row) { return row.starts_with(direction); }), 3);
    EXPECT_EQ(UiWindow::Find(kWindow).Item(kRows).Items(), Texts{});
}

TEST_F(Transfers, ChunksAndAcknowledgementsAreAsThePeerExpects)
{
    AddFileItem(Vosk(), client.Load(kFolder), WriteTestFile("a", "abc"), "", AddMode::KeepLocked);
    const auto& document = client.Load<CFileDocument>(GetLastAddedItemId());
    FinishTransfers();
    Fetch(document);
    server.Sync();

    const std::string id = ToHex(CFlat().WriteU32(document.GetContentId()).GetBuffer());
    // One string per packet received, compared byte for byte: a change in how the client splits,
    // confirms or ends a transfer shows up here.
    EXPECT_EQ(server.Received(Code::UploadFile), (Texts{id + " 02 00", "03 00 61 62 63", "00 00"}));
    EXPECT_EQ(server.Received(Code::FetchFile), (Texts{id + " 00 10", "01", "00"}));
}

TEST_F(Transfers, ACachedFileNeedsNoRequestAndIsCopiedToItsDestination)
{
    const CFileDocument& document = PostDocument("plan.txt", "the plan");
    Fetch(document);
    server.Sync();
    // Sync comes first, so that the packets of the first fetch are in the record before it is
    // wiped. What is received from here on belongs to the two later fetches.
    server.Run("forget");
    Fetch(document);
    Fetch(document, TestPath("copy"));
    server.Sync();

    EXPECT_EQ(server.Received(Code::FetchFile), Texts{});
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(fetched[0], fetched[1]);
    // Later fetches are served from the cached file, so it has to be read-only, while the copy at
    // the destination is the user's to change.
    EXPECT_TRUE(GetFileStatus(fetched[0])->isReadOnly);
    EXPECT_EQ(FileContents(fetched[2]), "the plan");
    EXPECT_FALSE(GetFileStatus(TestPath("copy"))->isReadOnly);
    EXPECT_EQ(GetFileStatus(TestPath("copy"))->modified, document.GetFileTime());
}

TEST_F(Transfers, NoFailureOfAFetchTouchesTheUsersFileOrStaysInTheCache)
{
    const struct {
        const char* action;
        ControlFields fields;
        const char* notice;
    } cases[] = {
        {"refuse", {{"value", 2}}, "The server could not locate and open the file."},
        {"refuse", {{"value", 0}}, kFailed},
        {"cut", {{"skip", 2}, {"value", 100}}, kFailed},
        {"drop", {{"skip", 2}}, kFailed},
    };
    const ItemId id = PostDocument("plan.txt", MakeContents(30000)).GetId();
    const std::string mine = WriteTestFile("work/mine", "my work");
    for (const auto& [action, fields, notice] : cases) {
        for (const std::string& destination : {mine, std::string()}) {
            // Each pass gets a new session, and the document is loaded again by its id, as a
            // reference from the session before would belong to one that has ended.
            client.LogIn(kUser);
            server.Fault(action, Code::FetchFile, fields);
            fetched.clear();
            EXPECT_NE(Fetch(client.Load<CFileDocument>(id), destination), FileError::None) << action;
            FinishTransfers();

            EXPECT_EQ(std::ranges::count(host.TakeNotices(), notice), 1) << action;
            EXPECT_EQ(fetched, Texts{"failed"});
            EXPECT_EQ(FileContents(mine), "my work");
            EXPECT_EQ(ListDirectory(TestPath("work")), Texts{"mine"});
            EXPECT_EQ(ListCache(), Texts{});
        }
    }
}

TEST_F(Transfers, AFetchThatAKillCutShortLeavesNothingAndIsRequestedAgain)
{
    namespace fs = std::filesystem;
    const std::string contents = MakeContents(30000);
    const ItemId id = PostDocument("plan.txt", contents).GetId();
    // Two answers get through and the rest are held back, which leaves a half received file for
    // the copy of the disk taken below.
    server.Fault("withhold", Code::FetchFile, {{"skip", 2}});
    Fetch(client.Load<CFileDocument>(id), {}, WaitMode::NoWait);
    server.Sync();

    // The next run starts on the disk as it is at this moment, without any of the tidying that follows.
    const std::string cache = fileCache.GetCacheDirectory();
    fs::copy(cache, TestPath("killed"), fs::copy_options::recursive);
    client.LogOut();
    Settle();
    // The cache object is ended and begun again in the same storage, as a new run would begin. Its
    // own tidying falls on the directory that is then thrown away, and the copy from the moment of
    // the kill takes its place. Nothing may use the cache in between, hence the logout before.
    std::destroy_at(&fileCache);
    fs::remove_all(cache);
    fs::copy(TestPath("killed"), cache, fs::copy_options::recursive);
    std::construct_at(&fileCache);

    server.Run("release");
    client.LogIn(kUser);
    // Starting up is what removes the half received file; nothing has been fetched yet.
    EXPECT_EQ(ListCache(), Texts{});
    EXPECT_EQ(Fetch(client.Load<CFileDocument>(id)), FileError::None);
    EXPECT_EQ(ListCache(), Texts{"plan.txt"});
    EXPECT_TRUE(FileContents(fetched.back()) == contents);
}

TEST_F(Transfers, WhereverARunIsKilledTheNextServesOrDeletesEachFileOfTheCache)
{
    // Of one length, so that no size tells them apart; the second takes the name that the first had.
    const ItemId first = PostDocument("report.doc", "version one").GetId();
    Fetch(client.Load<CFileDocument>(first));
    const ItemId second = PostDocument("report.doc", "version two").GetId();
    const ItemId cut = PostDocument("plan.txt", MakeContents(30000)).GetId();
    const std::map<ItemId, std::string> contents = {
        {client.Load<CFileDocument>(first).GetContentId(), "version one"},
        {client.Load<CFileDocument>(second).GetContentId(), "version two"},
    };

    // Starts when the first file is already in the cache, so the moments recorded cover the
    // arrival of its neighbour of the same name and a transfer cut in the middle.
    CDiskHistory history(fileCache.GetCacheDirectory());
    Fetch(client.Load<CFileDocument>(second));
    server.Fault("cut", Code::FetchFile, {{"skip", 2}, {"value", 100}});
    Fetch(client.Load<CFileDocument>(cut));
    history.Stop();
    EXPECT_EQ(host.TakeNotices(), Texts{kFailed});
    client.LogOut();
    Settle();

    const uint32_t serverId = server.GetServerId();
    const std::string directory = fileCache.GetCacheDirectory() + Format("%x/", serverId);
    std::set<ItemId> servedAtSomeMoment;
    size_t deleted = 0;
    for (size_t moment = 0; moment < history.GetCount(); ++moment) {
        std::destroy_at(&fileCache);
        history.Restore(moment);
        // Counted between Restore and the construction, as constructing the cache does the
        // deleting. With 3 files left and 2 listed afterwards, 1 is added to deleted.
        const size_t left = ListDirectory(directory).size();
        std::construct_at(&fileCache);
        deleted += left - ListCache().size();
        for (const std::string& name : ListCache()) {
            const std::string path = directory + name;
            // A file that survives must be what the cache gives out for some content id, and must
            // have that id's contents. This catches a cache that offers report.doc as version one
            // when version two has been written there.
            const auto served = std::ranges::find_if(contents, [&](const auto& item) {
                return fileCache.IsItemCached(serverId, item.first) &&
                       fileCache.GetPathOfItem(serverId, item.first) == path;
            });
            ASSERT_NE(served, contents.end()) << name << " is neither served nor deleted at moment " << moment;
            EXPECT_EQ(FileContents(path), served->second) << "at moment " << moment;
            servedAtSomeMoment.insert(served->first);
        }
    }
    // Both files were served at some moments, and at others a file was half received.
    EXPECT_EQ(servedAtSomeMoment.size(), 2u);
    EXPECT_GT(deleted, 0u);
}

TEST_F(Transfers, AFileThatCannotBeListedAsBeingReceivedIsNeitherCreatedNorAskedFor)
{
    const CFileDocument& document = PostDocument("plan.txt", "the plan");
    // No list can be written where a directory has its name.
    const std::string list = fileCache.GetCacheDirectory() + "VTCACHE.RCV";
    std::filesystem::create_directory(list);
    server.Run("forget");

    // A file has to be on the list before it exists, or a run killed in the middle would leave a
    // part that the next could not tell from a whole file. With no list there is thus no file and
    // no request.
    EXPECT_EQ(Fetch(document), FileError::AccessDenied);
    server.Sync();
    EXPECT_EQ(boxes.Take(), Texts{Format("File \"%s\" could not be opened.  If you have this file open in another "
                                         "application, close the file there and try again.",
                                         list)});
    EXPECT_EQ(ListCache(), Texts{});
    EXPECT_EQ(server.Received(Code::FetchFile), Texts{});
}

TEST_F(Transfers, AFullDiskLeavesTheUsersFile)
{
    const CFileDocument& document = PostDocument("plan.txt", MakeContents(30000));
    const std::string mine = WriteTestFile("work/mine", "my work");
    {
        // Here the shortage is known before the start: 30000 bytes do not fit in 10000, so a box
        // says so and the server is not asked.
        const CFullDisk full(10000);
        EXPECT_EQ(Fetch(document, mine), FileError::DiskFull);
        EXPECT_EQ(boxes.Take(), Texts{"Not enough free disk space to complete file request."});
    }
    server.Sync();
    EXPECT_EQ(server.Received(Code::FetchFile), Texts{});

    Fetch(document, mine, WaitMode::NoWait);
    // This time the disk fills up after the fetch has started. The failure comes as a notice, and
    // the server is told to end the job.
    const CFullDisk full(10000);
    FinishTransfers();
    server.Sync();
    EXPECT_EQ(host.TakeNotices(), Texts{kFailed});
    EXPECT_EQ(server.Received(Code::EndJob), Texts{"0D"});
    EXPECT_EQ(FileContents(mine), "my work");
    EXPECT_EQ(ListDirectory(TestPath("work")), Texts{"mine"});
}

TEST_F(Transfers, ACopyThatIsALinkToAReadOnlyFileIsRefusedAsThatFileIs)
{
    namespace fs = std::filesystem;
    const CFileDocument& document = PostDocument("plan.txt", MakeContents(30000));
    const std::string kept = WriteTestFile("work/kept", "kept");
    SetFileReadOnly(kept, true);
    const auto toLink = [&](const std::string& copy) {
        RemoveFile(copy, true);
        fs::create_symlink(kept, copy);
    };
    const auto toReadOnly = [&](const std::string& copy) { SetFileReadOnly(copy, true); };
    const struct {
        const char* copy;
        std::function<void(const std::string&)> change;
        bool duringTheFetch;
    } cases[] = {
        {"before", toLink, false},
        {"during", toLink, true},
        {"read-only", toReadOnly, true},
    };
    for (const auto& [name, change, duringTheFetch] : cases) {
        const std::string copy = WriteTestFile(Format("work/%s", name), "mine");
        // The fetch starts while the copy is still an ordinary file and is then held back, so the
        // change happens between the start of the fetch and the moment when the destination would
        // be replaced.
        if (duringTheFetch) {
            server.Fault("withhold", Code::FetchFile, {{"skip", 2}});
            Fetch(document, copy, WaitMode::NoWait);
            server.Sync();
        }
        change(copy);
        if (duringTheFetch)
            server.Run("release");
        else
            EXPECT_EQ(Fetch(document, copy), FileError::AccessDenied);
        FinishTransfers();

        // A refusal before the fetch comes as a box and one after it as a notice. Put together,
        // one expected text serves both.
        Texts told = boxes.Take();
        std::ranges::copy(host.TakeNotices(), std::back_inserter(told));
        EXPECT_EQ(told, Texts{Format("Vantrell could not write to file \"%s\" because it is a read-only file.", copy)});
        const bool isLink = name != std::string("read-only");
        EXPECT_TRUE(FileContents(copy) == (isLink ? "kept" : "mine")) << name;
        EXPECT_EQ(fs::is_symlink(copy), isLink) << name;
        EXPECT_TRUE(GetFileStatus(kept)->isReadOnly);
        EXPECT_EQ(ListCache(), Texts{});
    }
    EXPECT_EQ(ListDirectory(TestPath("work")), (Texts{"before", "during", "kept", "read-only"}));
}

TEST_F(Transfers, AFileOfTheCacheIsMarkedReadOnlyItselfAndNeverThroughALink)
{
    namespace fs = std::filesystem;
    const std::string outside = WriteTestFile("outside", "the user's");
    const fs::perms mode = fs::status(outside).permissions();
    const CFileDocument& document = PostDocument("plan.txt", MakeContents(30000));
    server.Fault("withhold", Code::FetchFile, {{"skip", 2}});
    Fetch(document, {}, WaitMode::NoWait);
    server.Sync();

    // Another program of the user's puts a link where the file is being received.
    const std::string received = fileCache.GetCacheDirectory() + Format("%x/plan.txt", server.GetServerId());
    ASSERT_EQ(RemoveFile(received, true), FileError::None);
    fs::create_symlink(outside, received);
    server.Run("release");
    FinishTransfers();

    EXPECT_EQ(fetched, Texts{received});
    // Setting permissions by path follows a link, so marking the received file that way would have
    // changed the user's file outside the cache.
    EXPECT_EQ(fs::status(outside).permissions(), mode);
    EXPECT_EQ(FileContents(outside), "the user's");
}

TEST_F(Transfers, AnEarlyEndLeavesNoPadding)
{
    CFileDocument& document = PostDocument("plan.txt", "short");
    // The client expects 9000 bytes and gets 5. A file made at its full size in advance would keep
    // the other 8995 unless cut back at the end.
    document.SetFileSize(9000);
    Fetch(document, TestPath("copy"));
    EXPECT_EQ(FileContents(TestPath("copy")), "short");
}

TEST_F(Transfers, AReplacedFileLosesItsExecuteBits)
{
    const CFileDocument& document = PostDocument("run", "#!/bin/sh\n");
    for (const bool cached : {false, true}) {
        // The first pass writes the file straight from the server, the second copies it out of the
        // cache.
        if (cached)
            Fetch(document);
        const std::string path = WriteTestFile("tool", "mine");
        chmod(path.c_str(), 0750);
        Fetch(document, path);
        EXPECT_EQ(FileContents(path), "#!/bin/sh\n");
        EXPECT_NE(access(path.c_str(), X_OK), 0);
    }
}

TEST_F(Transfers, ServedNamesStayInsideTheCache)
{
    for (const char* name : {"../../x", "a\nb", "VTCACHE.TOC", ".."}) {
        fetched.clear();
        Fetch(PostDocument(name, "served"));
        // GetFullPath resolves the dots, so a name that climbed out would show another directory
        // here.
        EXPECT_EQ(GetDirectoryOf(GetFullPath(fetched.at(0))),
                  fileCache.GetCacheDirectory() + Format("%x", server.GetServerId()));
        EXPECT_EQ(FileContents(fetched[0]), "served");
    }
}

TEST_F(Transfers, TheSameIdOnTwoServersGivesTwoFiles)
{
    const CFileDocument& document = PostDocument("plan.txt", "first");
    CTestServer otherServer;
    otherServer.Run("post", {{"user", "Ben Okafor"},
                             {"parent", kFolder},
                             {"kind", "document"},
                             {"title", "plan.txt"},
                             {"contents", "second"}});
    CTestClient other(otherServer);
    other.LogIn(kUser);
    const auto& otherDocument = other.Load<CFileDocument>("plan.txt");
    // Equal ids are the point of the test: if they differed, the second fetch could not be
    // confused with the cached file.
    ASSERT_EQ(otherDocument.GetContentId(), document.GetContentId());

    Fetch(document);
    other.Vosk().OpenFileItem(otherDocument, {.destination = TestPath("copy"), .wait = WaitMode::Wait});
    EXPECT_EQ(FileContents(TestPath("copy")), "second");
}

TEST_F(Transfers, CancelHitsTheSelectedRowAndTheNextFetchAsksAgain)
{
    const ItemId firstId = PostDocument("first.txt", MakeContents(20000)).GetId();
    const CFileDocument& second = PostDocument("second.txt", MakeContents(40960));
    ShowTransferStatus();
    const UiWindow window = UiWindow::Find(kWindow);
    const auto startAndStall = [&](const CFileData& item) {
        // Three answers get through, two of them with 4096 bytes each. The rows below show 8192 of
        // 20000 as 40% and 8192 of 40960 as 20%.
        server.Fault("withhold", Code::FetchFile, {{"skip", 3}});
        Fetch(item, {}, WaitMode::NoWait);
        server.Sync();
    };
    startAndStall(client.Load<CFileDocument>(firstId));
    startAndStall(second);
    const std::string padding(20, ' ');
    ASSERT_EQ(window.Item(kRows).Items(),
              (Texts{"Recv\tFIRST.TXT" + padding + "\t20000\t40%", "Recv\tSECOND.TXT" + padding + "\t40900\t20%"}));
    EXPECT_FALSE(window.Item("Cancel transfer").IsEnabled());

    window.Item(kRows).Select(1);
    const JobId secondJob = client.Connection().FindJobOfType(RequestType::FetchFile)->GetId();
    client.Connection().FindJob(static_cast<JobId>(secondJob + 1))->Cancel();
    // The other transfer's row has gone from above it, so the selected one moves from 1 to 0. Were
    // the selection lost or left at 1, the button would not hit this transfer.
    EXPECT_EQ(window.Item(kRows).Selection(), 0);
    host.TakeNotices();

    window.Item("Cancel transfer").Click();
    server.Run("release");
    FinishTransfers();
    EXPECT_EQ(host.TakeNotices(), Texts{});
    EXPECT_EQ(ListCache(), Texts{});
    EXPECT_EQ(window.Item(kRows).Items(), Texts{});

    EXPECT_EQ(Fetch(second), FileError::None);
    EXPECT_EQ(FileContents(fetched.back()).size(), 40960u);
    window.Close();
    EXPECT_FALSE(window.Exists());
}

TEST_F(Transfers, CancelledUploadsLetTheRestOfTheQueueGo)
{
    ShowTransferStatus();
    const UiWindow window = UiWindow::Find(kWindow);
    // Two acknowledgements of ten blocks make 20%. The other files wait, as the queue sends one at
    // a time.
    server.Fault("withhold", Code::UploadFile, {{"skip", 2}});
    const StatusSlot status = PostWithAttachments(
        {WriteTestFile("one", MakeContents(40960)), WriteTestFile("two", "2"), WriteTestFile("three", "33")});
    server.Sync();
    const std::string padding(20, ' ');
    ASSERT_EQ(window.Item(kRows).Items(),
              (Texts{"Send\tone" + padding + "\t40960\t20%", "Send\ttwo" + padding + "\t1\twaiting",
                     "Send\tthree" + padding + "\t2\twaiting"}));

    // First a file that waits, then the one in transit. Going from the lower row up keeps row 0
    // where it was.
    for (const int row : {1, 0}) {
        window.Item(kRows).Select(row);
        window.Item("Cancel transfer").Click();
    }
    server.Run("release");
    FinishTransfers();
    EXPECT_EQ(StoredLength("one") + StoredLength("two"), 0u);
    EXPECT_EQ(StoredLength("three"), 2u);
    EXPECT_EQ(status.Get(), 1);

    client.LogOut();
    // Uploads that the user cancelled are not reported again as cut short by the logout.
    EXPECT_EQ(host.TakeNotices(), Texts{});
}

TEST_F(Transfers, TheStatusBarAndTheWindowCountAnUploadAlike)
{
    ShowTransferStatus();
    const UiWindow window = UiWindow::Find(kWindow);
    server.Fault("withhold", Code::UploadFile, {{"skip", 1}});
    PostWithAttachments({WriteTestFile("one", MakeContents(40960))});
    server.Sync();
    EXPECT_EQ(window.Item(kRows).Items(), Texts{"Send\tone" + std::string(20, ' ') + "\t40960\t10%"});
    EXPECT_EQ(statusBar.GetWindowText(), "one: 10%");

    server.Run("release");
    FinishTransfers();
    EXPECT_EQ(StoredLength("one"), 40960u);
}

TEST(UploadPercent, CountsTheAcknowledgedBlocks)
{
    // The index counts from 0 and names the last block acknowledged: 9 of 20 gives (9 + 1) * 100 /
    // 20 = 50. An index past the end stays at 100, and a file with no blocks counts as sent.
    const struct {
        uint32_t index, blocks;
        int percent;
    } cases[] = {{0, 10, 10}, {9, 20, 50}, {19, 20, 100}, {25, 20, 100}, {0, 0, 100}};
    for (const auto& [index, blocks, percent] : cases)
        EXPECT_EQ(GetSentPercent(index, blocks), percent) << index << " of " << blocks;
}

TEST_F(Transfers, AFileThatCannotBeSentIsReportedAndTheNextStarts)
{
    const std::string huge = WriteTestFile("huge", "");
    const StatusSlot status = PostWithAttachments({TestPath("gone"), huge, WriteTestFile("fine", "fine")});
    // Enlarged after the post, which saw an empty file, so it is the upload that finds it too
    // large. The added length is a hole on common file systems and takes next to no room.
    ASSERT_EQ(truncate(huge.c_str(), 268427265), 0);
    ASSERT_TRUE(PumpUntil([&] { return !status.IsPending(); }));
    Settle();

    EXPECT_EQ(status.Get(), 1);
    EXPECT_EQ(StoredLength("fine"), 4u);
    // The missing file brings a box, the large one a notice, and neither holds up the third.
    EXPECT_EQ(boxes.Take().size(), 1u);
    EXPECT_EQ(host.TakeNotices(), Texts{"File cannot be added.  File is too large."});
}

TEST_F(Transfers, AnUploadSucceedsOnlyWhenItsEndIsAcknowledged)
{
    const struct {
        const char* action;
        ControlFields fields;
        // A late acknowledgement still counts as success; a damaged, refused or absent one makes
        // the status 1.
        int status;
    } cases[] = {
        {"delay", {{"value", 1}}, 0},
        {"corrupt", {{"hex", "00"}}, 1},
        {"refuse", {{"value", 13}}, 1},
        {"drop", {{"skip", 1}}, 1},
    };
    const std::string path = WriteTestFile("file", MakeContents(30000));
    for (const auto& [action, fields, expected] : cases) {
        server.Fault(action, Code::UploadFile, fields);
        const StatusSlot status = PostWithAttachments({path});
        ASSERT_TRUE(PumpUntil([&] { return !status.IsPending(); }));
        EXPECT_EQ(status.Get(), expected) << action;
        EXPECT_EQ(host.TakeNotices().empty(), expected == 0) << action;
    }
}

TEST_F(Transfers, AServerThatFallsSilentInTheMiddleOfATransferIsGivenUp)
{
    const std::string path = WriteTestFile("file", MakeContents(30000));
    boxes.Prefer(IDYES);
    for (const Code code : {Code::UploadFile, Code::FetchFile}) {
        const CFileDocument& document = PostDocument("long.txt", MakeContents(30000));
        server.Fault("withhold", code, {{"skip", 1}});
        if (code == Code::UploadFile)
            PostWithAttachments({path});
        else
            Fetch(document, TestPath("back"), WaitMode::NoWait);
        ASSERT_TRUE(PumpUntil([&] { return client.GetVosk() && client.Connection().GetTransferCount() > 0; }));
        server.Sync();
        {
            // From here on the clock moves only while nothing arrives, so that only the silence brings the time-out.
            CTestClock clock;
            clock.SetIdleStep(1000);
            EXPECT_TRUE(PumpUntil([&] { return !client.GetVosk() || client.GetVosk()->IsClosing(); }))
                << static_cast<int>(code);
        }
        client.LogOut();
        // Giving up brings boxes and notices of its own, and a box left over would fail the test
        // in TearDown. The release below lets the server answer again for the next pass.
        boxes.Take();
        host.TakeNotices();
        server.Run("release");
    }
    // The failure is posted when the job ends, which may be at the very end of the logout.
    EXPECT_TRUE(PumpUntil([&] { return !fetched.empty(); }));
    EXPECT_EQ(fetched, Texts{"failed"});
}

TEST_F(Transfers, ClosingTheSessionWarnsOfUploadsThatWereCutShort)
{
    server.Fault("withhold", Code::UploadFile);
    PostWithAttachments({WriteTestFile("file", "contents")});
    server.Sync();
    // No acknowledgement has come, so the upload is still open when the session ends.
    client.LogOut();
    EXPECT_EQ(std::ranges::count(host.TakeNotices(), "Warning: file upload(s) were cancelled."), 1);
}

TEST_F(Transfers, ACopyReplacesItsTargetOnlyWhenComplete)
{
    const std::string source = WriteTestFile("source", MakeContents(70000));
    const std::string target = WriteTestFile("work/target", "mine");
    SetFileReadOnly(target, true);
    {
        // The limit of 1000 bytes stops the copy of 70000, after which the target must still be
        // the old file, read-only as before.
        const CFullDisk full(1000);
        EXPECT_FALSE(CopyFileChecked(source, target));
    }
    EXPECT_FALSE(CopyFileChecked(TestPath("gone"), target));
    EXPECT_EQ(boxes.Take(),
              (Texts{"Not enough free disk space to complete file request.", "Unable to open specified file."}));
    EXPECT_EQ(FileContents(target), "mine");
    EXPECT_TRUE(GetFileStatus(target)->isReadOnly);

    EXPECT_TRUE(CopyFileChecked(source, source));
    EXPECT_TRUE(CopyFileChecked(source, target));
    EXPECT_TRUE(FileContents(target) == MakeContents(70000));
    EXPECT_EQ(ListDirectory(TestPath("work")), Texts{"target"});
}

} // namespace
