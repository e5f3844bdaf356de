/*
 * Checks the text that leaves the outline through the clipboard, a saved file, a mail or a printed
 * page. A test shows a section, selects or opens a row, runs the command and reads back what came
 * out. The selection decides which text is taken, and for copying and saving it also matters
 * whether the discussion is open. Mail is read from the arguments that a script wrote down, print
 * from a PDF file.
 */
#include "client/base/command_ids.h"
#include "client/base/mail.h"
#include "client/files/file_services.h"
#include "client/view/item_text.h"
#include "platform/core/text.h"
#include "platform/drawing/printing.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "tests/client/view/outline_fixture.h"
#include "tests/support/pixels.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr char kTitle[] = "Moving to the second floor";
constexpr char kSubjectText[] =
    "Moving to the second floor\r\n"
    "(David Lindqvist) The lease is signed. We get the whole second floor from the first of next month.\r\n";
// An empty line goes before each reply, and the number of > signs is its depth, so the answer to
// an answer to a reply has three.
constexpr char kRepliesText[] =
    "\r\n> (Eva Novak) Does the lab move too? The test tank weighs 600 kg when full.\r\n"
    "\r\n>> (David Lindqvist) The tank stays downstairs. Only the desks go up.\r\n"
    "\r\n>>> (Eva Novak) Good. Then we will need a second telephone down there.\r\n"
    "\r\n> (Ben Okafor) Will the network be ready on the first day?\r\n"
    "\r\n>> (Grace Holt) The cables go in next week. Expect an hour without the server.\r\n";

class ItemText : public COutlineFixture {
public:
    // If the command copies nothing, this returns what the clipboard held before.
    std::string Copy()
    {
        Run(ID_EDIT_COPY);
        return GetClipboardText().value_or("");
    }

    std::string Save()
    {
        CWhenCommonDialog saveAs(Texts{TestPath("saved.txt")});
        Run(Command::kSaveAs);
        return FileContents(TestPath("saved.txt"));
    }
};

TEST_F(ItemText, AnExpandedDiscussionIsCopiedAndSavedWithItsReplies)
{
    Show("Tidewater");
    Select(kTitle);
    EXPECT_EQ(Copy(), kSubjectText);
    Open(kTitle);
    EXPECT_EQ(Copy(), std::string(kSubjectText) + kRepliesText);
    EXPECT_EQ(Save(), std::string(kSubjectText) + kRepliesText);
    // A selected reply is copied alone, without its > sign and without the answer below it.
    Select("Will the network");
    EXPECT_EQ(Copy(), "(Ben Okafor) Will the network be ready on the first day?\r\n");
}

TEST_F(ItemText, ALongDiscussionIsCutWhenCopiedButSavedWhole)
{
    const std::string first(20000, 'a');
    const std::string second(32760, 'b');
    server.Post("Ben Okafor", server.Post("Ben Okafor", "Archive", "Log", first), "", second);
    Show("Archive");
    Open("Log");
    const std::string subject = "Log\r\n(Ben Okafor) " + first + "\r\n";
    // The second text is left out whole and not cut in its middle. Comparing inside EXPECT_TRUE
    // keeps a failure from printing tens of thousands of letters.
    EXPECT_TRUE(Copy() == subject);
    EXPECT_EQ(boxes.Take(), Texts{"The copied discussion has been truncated due to its long length."});
    EXPECT_TRUE(Save() == subject + "\r\n> (Ben Okafor) " + second + "\r\n");
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(ItemText, ASummaryIsNotExportedAsTheWholeText)
{
    Show("Tidewater");
    Select("Welcome to Vantrell");
    SetClipboardText("before");
    // The row has just a summary, so copying must fetch the full text. When that fails, the
    // clipboard has to keep its old content.
    server.Refuse(Code::FetchItems, 1);
    EXPECT_EQ(Copy(), "before");
    EXPECT_EQ(boxes.Take().back(), "The full text of the selected item could not be obtained from the server.");
}

/// The desktop's mail helper is a script that writes down its arguments.
class ItemMail : public COutlineFixture {
public:
    void SetUp() override
    {
        COutlineFixture::SetUp();
        // Format turns %% into %, so the script prints each argument on a line of its own.
        const std::string script = Format("#!/bin/sh\nprintf '%%s\\n' \"$@\" >'%s'\n", TestPath("arguments"));
        chmod(WriteTestFile("xdg-email", script).c_str(), 0700);
        WriteTestFile("arguments", "");
        // With the test directory as the whole PATH, the desktop's own xdg-email cannot be found
        // and started instead.
        setenv("PATH", TestPath().c_str(), 1);
        Show("Hardware");
        Open("Battery life in the cold");
    }

    ~ItemMail() override
    {
        setenv("PATH", m_path.c_str(), 1);
        FreeMailLibraries();
    }

private:
    CFileServices m_files;
    // Read while the fixture is constructed, before SetUp replaces the variable, so the destructor
    // can put the old value back.
    std::string m_path = GetEnvironmentVariable("PATH");
};

TEST_F(ItemMail, CarriesTheDiscussionAndItsAttachments)
{
    server.Fault("delay", Code::FetchFile, {{"value", 100}});
    Run(Command::kSendAsMail);
    const Texts arguments = Split(TrimRight(FileContents(TestPath("arguments"))), '\n');
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_TRUE(FileContents(arguments[2]).starts_with("Temperature   Capacity"));
    EXPECT_TRUE(
        arguments[3].starts_with("mailto:?subject=Battery%20life%20in%20the%20cold&body=%28Eva%20Novak%29%20I%20ran"));
    // Decoded, this is a line "Attachment: BATTERY.TXT", an empty line and "> (Ben": the name
    // stands after the first text and before the first reply.
    EXPECT_NE(arguments[3].find("%0D%0AAttachment%3A%20BATTERY.TXT%0D%0A%0D%0A%3E%20%28Ben"), std::string::npos)
        << arguments[3];

    const ItemId file = server.IdOf("BATTERY.TXT");
    ASSERT_TRUE(fileCache.IsItemCached(server.GetServerId(), file));
    // A file that the mail still held locked would survive this call.
    fileCache.DropUnlocked();
    EXPECT_FALSE(fileCache.IsItemCached(server.GetServerId(), file));
}

TEST_F(ItemMail, TakesItsSubjectFromABulletin)
{
    Show("Tidewater");
    Select("Welcome to Vantrell");
    Run(Command::kSendAsMail);
    const Texts arguments = Split(TrimRight(FileContents(TestPath("arguments"))), '\n');
    ASSERT_FALSE(arguments.empty());
    EXPECT_TRUE(arguments.back().starts_with("mailto:?subject=Welcome%20to%20Vantrell&body=%28")) << arguments.back();
}

TEST_F(ItemMail, IsNotSentOnceTheVoskCloses)
{
    // The connection is lost while the attachment is being fetched. The command must then give up,
    // which leaves the file of arguments as empty as SetUp wrote it.
    server.Fault("drop", Code::FetchFile);
    List().SendMessage(WM_COMMAND, Command::kSendAsMail);
    EXPECT_TRUE(Vosk().IsClosing());
    EXPECT_EQ(FileContents(TestPath("arguments")), "");
}

TEST_F(ItemText, PrintingADiscussionGivesAllOfItsTextAndNoOther)
{
    RedirectPrinting(TestPath("printed.pdf"));
    Show("Tidewater");
    Open(kTitle);
    // A reply is selected, yet the page must hold the discussion from its title to the end of its
    // last reply.
    Select("The tank stays");
    CWhenShown range("Print", [](UiWindow dialog) { dialog.Item(IDOK).Click(); });
    Run(ID_FILE_PRINT);

    const std::string page = ReadPdfPages(TestPath("printed.pdf")).at(0);
    for (const char* const text : {"Vantrell", "Page 1", kTitle, "next month.", "G. Holt:", "without the server."})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in " << page;
    EXPECT_EQ(page.find("Port Alder"), std::string::npos);
}

} // namespace
