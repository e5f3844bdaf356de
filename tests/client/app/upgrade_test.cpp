/*
 * Lets a test server offer a new version to a logged-in client and checks the client's answers,
 * its message boxes and the files on disk. Run starts the program, puts an agent in place that
 * upgrades a scratch directory, logs in and hands over to the script; Offer then makes one offer,
 * clicks a button in the prompt and returns the answers the server got. The rule behind these
 * tests is that the installed files change when the whole upgrade has arrived, and otherwise stay
 * as they were.
 */
#include "client/app/upgrade_agent_dlg.h"
#include "platform/core/version.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "tests/client/app/running_app.h"
#include "tests/server/fixture/test_client.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The prompt and the copying dialog share this caption.
constexpr char kCaption[] = "Vantrell Upgrade Agent";
// Bits of a file's flags, which can be combined: kRun asks for the file to be started, kSystem
// puts it into the system directory.
constexpr int kRun = 0x0400;
constexpr int kSystem = 0x0800;

/// Upgrades a directory of the test's in place of the one that the test runs from.
class CRedirectedAgent : public CUpgradeAgent {
    void Upgrade(CVosk& vosk, const std::string&, int16_t offerId, CFlat& offer) override
    {
        // Ignores the directory it is given. The path ends in a slash, as the file names are to be
        // added to it.
        CUpgradeAgent::Upgrade(vosk, TestPath("bin") + '/', offerId, offer);
    }
};

std::string Installed(const std::string& name)
{
    return JoinPath(TestPath("bin"), name);
}

mode_t ModeOf(const std::string& path)
{
    // Starts as zeros, so a missing file reads as mode 0. A caller that expects missing permission
    // bits should check the contents as well.
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & ALLPERMS;
}

class Upgrade : public testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectory(TestPath("bin"));
        ASSERT_EQ(WriteWholeFile(Installed("app.exe"), "old"), FileError::None);
    }

    void Run(const std::function<void(UiWindow frame)>& script)
    {
        ASSERT_TRUE(RunApp([&](UiWindow frame) {
            // Nothing refers to the agent after this line; it has to exist before the login and
            // for as long as the script runs.
            CRedirectedAgent agent;
            CTestClient client(server);
            ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
            client.Vosk().ShowExplorer();
            // Gets the traffic of the login out of the way before the script makes its first
            // offer.
            server.Sync();
            script(frame);
        }));
    }

    /// Gives the client's answers, once the offer is over.
    Texts Offer(const char* choice, ControlFields fields)
    {
        // Clears the server's record, so that the answers returned below belong to this offer
        // alone.
        server.Run("forget");
        const CWhenShown prompt(kCaption, [=](UiWindow dialog) { dialog.Item(choice).Click(); });
        fields.emplace("version", 7);
        server.Run("upgrade", std::move(fields));
        server.Sync();
        // An accepted upgrade gives two answers, "00" and then "04" when it succeeds or "03" when
        // it fails.
        return server.Received(Code::VersionOffer);
    }

    void ExpectNothingChanged()
    {
        // The listing also catches temporary files that were left behind.
        EXPECT_EQ(ListDirectory(TestPath("bin")), Texts{"app.exe"});
        EXPECT_EQ(FileContents(Installed("app.exe")), "old");
    }

    CTestServer server;
    CMessageBoxes boxes;
};

} // namespace

TEST_F(Upgrade, OnlySkippingSilencesAVersion)
{
    Run([&](UiWindow) {
        EXPECT_EQ(Offer("Procrastinate", {}), Texts{"01"});
        EXPECT_EQ(Offer("Skip Upgrade", {}), Texts{"01"});
        EXPECT_EQ(CProfile().GetInt(kProductName, "SkipVersion", 0), 7);

        // Sent without Offer, as no prompt is expected. The record is not cleared either, so the
        // "01" of the skipped offer comes before the new "02".
        server.Run("upgrade", {{"version", 7}});
        server.Sync();
        EXPECT_EQ(server.Received(Code::VersionOffer), (Texts{"01", "02"}));
    });
}

TEST_F(Upgrade, ReplacesTheFilesStartsOnlyWhatWasAllowedAndEndsTheProgram)
{
    std::string program;
    // The pattern repeats every 251 bytes, which does not fit block sizes that are powers of two,
    // so a block lost or put in the wrong place would show.
    for (int i = 0; i < 20000; ++i)
        program += static_cast<char>(i % 251);
    // Leaves a file named after itself with ".ran" added, which is the evidence that it was
    // started. The space in "set up" tests that the path is passed on whole.
    const std::string script = "#!/bin/sh\n: > \"$0.ran\"\n";
    // The new file has to keep the permissions 0750 but lose the set-user-ID bit.
    chmod(Installed("app.exe").c_str(), 04750);
    // This is the name under which a new app.exe is normally stored until it is renamed. It is
    // taken here, and "app.ex~~" is in the offer itself, so the agent has to find another name and
    // spoil neither.
    ASSERT_EQ(WriteWholeFile(Installed("app.ex~"), "the user's"), FileError::None);

    Run([&](UiWindow frame) {
        boxes.Answer(IDYES);
        // clang-format off
        EXPECT_EQ(Offer("Upgrade Now", {
            {"name1", "app.exe"}, {"contents1", program},
            {"name2", "app.ex~~"}, {"contents2", "second"},
            {"name3", "set up"}, {"contents3", script}, {"flags3", kRun},
            {"name4", "other"}, {"contents4", script}, {"flags4", kRun | kSystem},
        }), (Texts{"00", "04"}));
        // clang-format on
        EXPECT_TRUE(PumpUntil([&] { return !frame.Exists() && GetFileStatus(Installed("set up.ran")); }));
    });

    EXPECT_EQ(boxes.Take().size(), 2u);
    // No temporary file remains, and "other" is missing here because it went to the system
    // directory.
    EXPECT_EQ(ListDirectory(TestPath("bin")), (Texts{"app.exe", "app.ex~", "app.ex~~", "set up", "set up.ran"}));
    EXPECT_EQ(FileContents(Installed("app.exe")), program);
    EXPECT_EQ(FileContents(Installed("app.ex~")), "the user's");
    EXPECT_EQ(FileContents(Installed("app.ex~~")), "second");
    EXPECT_EQ(ModeOf(Installed("app.exe")), 0750u);
    EXPECT_EQ(FileContents(GetDataDirectory() + "/system/other"), script);
    EXPECT_EQ(ModeOf(GetDataDirectory() + "/system/other") & 0111, 0u);
}

TEST_F(Upgrade, ABadListIsRefusedBeforeAnyFetch)
{
    Run([&](UiWindow) {
        for (const char* name : {"../x", "", ".", "..", "a\\b", "c:x", "a\nb", "app.exe"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Offer("Upgrade Now", {{"name1", "app.exe"}, {"name2", name}}), (Texts{"00", "03"}));
            // The first entry is good in each round, so a fetch here would mean that the list was
            // not checked as a whole beforehand.
            EXPECT_EQ(server.Received(Code::FetchFile), Texts{});
            EXPECT_EQ(boxes.Take(), Texts{"Upgrade failed."});
        }
        EXPECT_EQ(Offer("Upgrade Now", {}), (Texts{"00", "03"}));
    });
    ExpectNothingChanged();
    // Where "../x" would have ended up, one level above the directory being upgraded.
    EXPECT_FALSE(GetFileStatus(TestPath("x")));
}

TEST_F(Upgrade, AShortOrRefusedFileChangesNothing)
{
    // The second file is announced with 4 bytes but has 3. The first one arrives complete and
    // still must not be installed.
    const ControlFields offer{
        {"name1", "app.exe"}, {"contents1", "new"}, {"name2", "b"}, {"contents2", "123"}, {"size2", 4}};
    Run([&](UiWindow) {
        EXPECT_EQ(Offer("Upgrade Now", offer), (Texts{"00", "03"}));
        EXPECT_EQ(boxes.Take(), Texts{"Upgrade failed."});
        ExpectNothingChanged();

        // The first fetch is served and the second refused.
        server.Fault("refuse", Code::FetchFile, {{"skip", 1}, {"value", Status::NotFound}});
        EXPECT_EQ(Offer("Upgrade Now", offer), (Texts{"00", "03"}));
        ExpectNothingChanged();
    });
}

TEST_F(Upgrade, AFailedRenameIsReported)
{
    // Makes the last step fail, when the complete download is moved from app.ex~ over app.exe. The
    // downloads have to be removed afterwards.
    SetFileReadOnly(Installed("app.exe"), true);
    Run([&](UiWindow) {
        EXPECT_EQ(Offer("Upgrade Now", {{"name1", "app.exe"}, {"contents1", "new"}, {"name2", "b"}}),
                  (Texts{"00", "03"}));
    });
    EXPECT_EQ(boxes.Take(), Texts{"Vantrell could not move file \"" + Installed("app.ex~") + "\" to \"" +
                                  Installed("app.exe") + "\".  Upgrade has failed."});
    ExpectNothingChanged();
}

TEST_F(Upgrade, ACancelOrALostLinkChangesNothing)
{
    const ControlFields offer{{"name1", "app.exe"}, {"contents1", "new"}, {"name2", "b"}, {"contents2", "123"}};
    Run([&](UiWindow) {
        // Stops the copy when the first file is here and the second is under way.
        const auto interrupt = [&](const std::function<void(UiWindow)>& action) {
            server.Run("forget");
            server.Fault("withhold", Code::FetchFile, {{"skip", 2}});
            const CWhenShown prompt(kCaption, [](UiWindow dialog) { dialog.Item("Upgrade Now").Click(); });
            // Both callbacks have to be in place before the offer, since the copying dialog
            // follows directly on the prompt.
            const CWhenShown copying(kCaption, [&](UiWindow dialog) {
                // The dialog shows the path being copied. Once that is "b", the first file is
                // complete under its temporary name and app.exe is still the old one.
                ASSERT_TRUE(PumpUntil([&] { return dialog.Item(107).Text() == Installed("b"); }));
                EXPECT_EQ(FileContents(Installed("app.ex~")), "new");
                action(dialog);
            });
            ControlFields fields = offer;
            fields.emplace("version", 7);
            server.Run("upgrade", fields);
            server.Sync();
            // An interrupted upgrade sends nothing after its acceptance, unlike a failed one,
            // which adds "03".
            EXPECT_EQ(server.Received(Code::VersionOffer), Texts{"00"});
            ExpectNothingChanged();
        };

        interrupt([](UiWindow dialog) { dialog.Item("Cancel").Click(); });
        EXPECT_EQ(server.Received(Code::EndJob).size(), 1u);
        EXPECT_EQ(boxes.Take(), Texts{});

        // Comes last, because the connection is gone afterwards.
        interrupt([&](UiWindow) { server.Run("drop"); });
    });
}

TEST(UpgradeSpace, CountsBothDirectoriesTogetherOnOneDrive)
{
    std::vector<UpgradeFile> files;
    for (const bool isSystemFile : {false, true}) {
        files.push_back({std::make_unique<CAttachment>(), false, isSystemFile});
        files.back().item->SetFileSize(3000);
    }
    // Gives the drive that is short and the missing kilobytes, or an empty text when there is
    // room.
    const auto describe = [&](UpgradeSpace space) {
        const std::optional<SpaceShortage> shortage = FindShortage(files, space);
        return shortage ? (shortage->onSystemDrive ? "system " : "program ") + std::to_string(shortage->kilobytes) : "";
    };
    // Without a second figure both files count against the one drive. Each needs 7095 bytes,
    // together 14190, so 10000 falls short by 4190, which rounds up to 5 KB.
    EXPECT_EQ(describe({10000, std::nullopt}), "program 5");
    EXPECT_EQ(describe({14190, std::nullopt}), "");
    // With two drives each file counts on its own: 7095 is just enough, and 7094 is one byte
    // short, reported as 1 KB.
    EXPECT_EQ(describe({7095, 7094}), "system 1");
}
