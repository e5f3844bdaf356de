#include "client/base/command_ids.h"
#include "client/view/item_text.h"
#include "platform/drawing/printing.h"
#include "platform/window/clipboard.h"
#include "tests/client/view/outline_fixture.h"
#include "tests/support/pixels.h"

namespace {

constexpr char kTitle[] = "Moving to the second floor";
constexpr char kSubjectText[] =
    "Moving to the second floor\r\n"
    "(David Lindqvist) The lease is signed. We get the whole second floor from the first of next month.\r\n";
constexpr char kRepliesText[] =
    "\r\n> (Eva Novak) Does the lab move too? The test tank weighs 600 kg when full.\r\n"
    "\r\n>> (David Lindqvist) The tank stays downstairs. Only the desks go up.\r\n"
    "\r\n>>> (Eva Novak) Good. Then we will need a second telephone down there.\r\n"
    "\r\n> (Ben Okafor) Will the network be ready on the first day?\r\n"
    "\r\n>> (Grace Holt) The cables go in next week. Expect an hour without the server.\r\n";

class ItemText : public COutlineFixture {
public:
    std::string Copy()
    {
        Run(ID_EDIT_COPY);
        return GetClipboardText().value_or("");
    }

    std::string Save()
    {
        CWhenCommonDialog saveAs(Texts{TestPath("saved.txt")});
        SaveItemTextAs(List());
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
    server.Refuse(Code::FetchItems, 1);
    EXPECT_EQ(Copy(), "before");
    EXPECT_EQ(boxes.Take().back(), "The full text of the selected item could not be obtained from the server.");
}

TEST_F(ItemText, PrintingADiscussionGivesAllOfItsTextAndNoOther)
{
    RedirectPrinting(TestPath("printed.pdf"));
    Show("Tidewater");
    Open(kTitle);
    Select("The tank stays");
    CWhenShown range("Print", [](UiWindow dialog) { dialog.Item(IDOK).Click(); });
    Run(ID_FILE_PRINT);

    const std::string page = ReadPdfPages(TestPath("printed.pdf")).at(0);
    for (const char* const text : {"Vantrell", "Page 1", kTitle, "next month.", "G. Holt:", "without the server."})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in " << page;
    EXPECT_EQ(page.find("Port Alder"), std::string::npos);
}

} // namespace
