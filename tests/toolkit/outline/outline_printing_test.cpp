/*
 * Drives the outline view's print command from the dialog to a PDF and checks the text of its
 * pages. The fixture redirects printing to a path of its own, and its print helper answers the
 * dialog from a handler that is in place before the command is sent. The tests then read the file
 * back for the ordinary cases. Others cancel, close the view or make the output fail, and check
 * what is left behind.
 */
#include "platform/core/text.h"
#include "platform/drawing/printing.h"
#include "platform/frames/command_ids.h"
#include "tests/support/pixels.h"
#include "tests/support/test_environment.h"
#include "tests/toolkit/outline/sample_outline.h"

namespace {

class OutlinePrinting : public OutlineViewTest {
protected:
    OutlinePrinting() { RedirectPrinting(m_path); }
    // The redirection is set through a free function, so it would outlast the fixture if it were
    // not taken back here.
    ~OutlinePrinting() override { RedirectPrinting({}); }

    /// An empty choice leaves the range as it is offered.
    void Print(std::string_view choice = {})
    {
        // This has to exist before the command goes out: SendMessage returns only when the command
        // has been handled, which is too late to answer the dialog.
        const CWhenShown range("Print", [choice](UiWindow dialog) {
            if (!choice.empty())
                dialog.Item(choice).Click();
            dialog.Item("OK").Click();
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        Settle();
    }

    std::vector<std::string> Pages() const { return ReadPdfPages(m_path); }
    bool WasPrinted() const { return !FileContents(m_path).empty(); }

private:
    const std::string m_path = TestPath("outline.pdf");
};

TEST_F(OutlinePrinting, CollapsedRowsArePrintedOnNumberedPages)
{
    std::vector<SampleEntry> entries = {{0, "root"}};
    std::string expected[] = {"Page 1 root", "Page 2"};
    for (int row = 1; row < 60; ++row) {
        entries.push_back({1 + (row - 1) % 3, Format("row%d", row)});
        // Page 1 takes the root and rows 1 to 51, which makes 52 rows, and rows 52 to 59 go to
        // page 2. The root stays collapsed on the screen throughout.
        expected[row < 52 ? 0 : 1] += " " + entries.back().text;
    }
    Show(entries);
    Print();
    EXPECT_EQ(Pages(), (Texts{expected[0], expected[1]}));
    EXPECT_EQ(Rows(), "root");
    EXPECT_FALSE(view->IsPrinting());
}

TEST_F(OutlinePrinting, TheRangeFollowsTheChoice)
{
    Show({{0, "first"}, {0, "second"}, {1, "reply"}, {1, "more"}, {0, "third"}});
    // y = 25 lies in the second row (20 to 40), so "second" opens and "reply" becomes row 2, which
    // is clicked next.
    UiWindow(*view).DoubleClick({25, 25});
    ClickRow(2);
    const std::pair<const char*, const char*> cases[] = {{"", "Page 1 second reply more"},
                                                         {"Selected Item", "Page 1 reply"},
                                                         {"Entire Section", "Page 1 first second reply more third"}};
    for (const auto& [choice, text] : cases) {
        Print(choice);
        EXPECT_EQ(Pages(), Texts{text});
    }
}

TEST_F(OutlinePrinting, ATallRowGoesOnOverThePages)
{
    Show({{0, "tall", 120}, {0, "end"}});
    Print();
    const Texts pages = Pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[1].starts_with("Page 2 tall:54 tall:55")) << pages[1];
    EXPECT_TRUE(pages[2].ends_with("tall:119 end")) << pages[2];
}

TEST_F(OutlinePrinting, CancelAbortsTheDocumentAndTheWindowIsRepainted)
{
    Show(List(200));
    int prepared = 0;
    view->onPrepare = [&](const CNodeRef&) {
        // The order of the two operands matters: a node prepared for the screen must not raise the
        // count. It ends at exactly 60, so no further node is prepared for printing after the
        // cancel.
        if (view->IsPrinting() && ++prepared == 60) {
            view->ResetRows();
            UiWindow::Find("Vantrell Print").Item("Cancel").Click();
        }
        return true;
    };
    Print();
    EXPECT_EQ(prepared, 60);
    EXPECT_FALSE(WasPrinted());
    EXPECT_FALSE(UiWindow::Find("Vantrell Print").Exists());
    EXPECT_EQ(Rows(), "n0 n1 n2 n3 n4 n5");
}

TEST_F(OutlinePrinting, TheViewMayCloseMeanwhile)
{
    Show(List(200));
    // Show has fetched only what the window needs of the 200 nodes, so printing has to fetch, and
    // the view is destroyed inside that fetch.
    model->duringFetch = [this] { view.reset(); };
    Print();
    EXPECT_FALSE(view);
    EXPECT_FALSE(WasPrinted());
}

TEST_F(OutlinePrinting, AFailureIsReportedOnce)
{
    CMessageBoxes boxes;
    RedirectPrinting(TestPath("missing/outline.pdf"));
    Show(List(100));
    Print();
    EXPECT_EQ(boxes.Take(), Texts{"Error printing"});
}

} // namespace
