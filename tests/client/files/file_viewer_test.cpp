/*
 * Opens files in the viewers and reads back what a user would get: the title, the text by way of
 * the clipboard, and the colours on the screen. View posts a document, has the client fetch and
 * show it, and pumps messages until things settle; Selection and WholeText then send menu commands
 * to the frame, which act on the viewer active at that moment. In launch mode the same View leads
 * to a desktop program, which WaitForProgram reports. The quick viewer takes a path, not a
 * document, and is found by its window title.
 */
#include "client/base/search_expr.h"
#include "client/files/file_viewer.h"
#include "client/files/launch.h"
#include "client/files/quick_viewer.h"
#include "platform/core/text.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/drawing/printing.h"
#include "platform/drawing/window_dc.h"
#include "platform/system/file_system.h"
#include "platform/window/clipboard.h"
#include "platform/window/help.h"
#include "tests/client/files/files_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_driver.h"

#include <algorithm>

using namespace std::string_literals;

namespace {

class FileViewer : public CFilesFixture {
public:
    // The last search is remembered for the whole run, as a user's is, and a viewer marks its terms.
    void SetUp() override
    {
        CFilesFixture::SetUp();
        SetLastSearchText({});
    }

    void View(const std::string& name, const std::string& contents, FetchFileMode mode = FetchFileMode::View)
    {
        const CFileDocument& document = PostDocument(name, contents);
        Vosk().OpenFileItem(document, {.mode = mode, .markMatches = true, .wait = WaitMode::Wait});
        Settle();
    }

    std::string Title() const { return frame.MDIGetActive() ? frame.MDIGetActive()->GetWindowText() : ""; }
    CWnd& Display() const { return *frame.MDIGetActive()->GetDlgItem(AFX_IDW_PANE_FIRST)->GetDlgItem(3); }
    void Choose(UINT command) { frame.SendMessage(WM_COMMAND, command); }

    std::string Selection()
    {
        // Emptied first, so that text from an earlier copy cannot pass for the selection when
        // nothing gets copied.
        SetClipboardText("");
        Choose(ViewerCommand::kCopy);
        return GetClipboardText().value_or("");
    }

    std::string WholeText()
    {
        Choose(ViewerCommand::kSelectAll);
        return Selection();
    }

    // Looks at each second pixel of each second row, so a patch of 2 by 2 pixels is certain to be
    // hit: one at (5, 7) covers (6, 8). A line one pixel wide can be missed.
    bool Shows(COLORREF color) const
    {
        Settle();
        const CClientDC dc(Display());
        const CRect area = Display().GetClientRect();
        for (int y = 0; y < area.bottom; y += 2) {
            for (int x = 0; x < area.right; x += 2) {
                if (dc.GetPixel({x, y}) == color)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(FileViewer, ShowsTextAndProgramsWithoutRunningAnything)
{
    const struct {
        const char* name;
        // A std::string because some of the contents hold zero bytes, at which a char pointer
        // would end.
        std::string contents;
        const char* title;
        // Text comes back with CR LF at its line ends and one byte per character: the UTF-8 pair
        // C3 A9 in a.txt and the single E9 in b.xyz both give E9. The 1A at the end of b.xyz is
        // dropped.
        const char* text;
    } cases[] = {
        {"a.txt", "one\ntwo\r\n\tcaf\xC3\xA9", "View a.txt (Text) ", "one\r\ntwo\r\n\tcaf\xE9"},
        {"b.xyz", "caf\xE9\x1A", "View b.xyz (Text) ", "caf\xE9"},
        {"c.sh", "#!/bin/sh\ntouch ran", "View c.sh (Text) ", "#!/bin/sh\r\ntouch ran"},
        {"d.exe", "MZ\0\x90"s, "View d.exe (Hex dump) ",
         "00000000  4D 5A 00 90                                      MZ..            \r\n"},
        {"e.pdf", "\177ELF\0"s, "View e.pdf (Hex dump) ",
         "00000000  7F 45 4C 46 00                                   .ELF.           \r\n"},
    };
    // A program for PDF is there, yet e.pdf is not one by its contents, so it is dumped and not
    // launched.
    InstallProgram("application/pdf");
    for (const auto& [name, contents, title, text] : cases) {
        View(name, contents);
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(WholeText(), text);
    }
    EXPECT_FALSE(fileCache.HasLaunchedTasks());
}

TEST_F(FileViewer, ShowsAPictureWhateverItsNameAndKeepsItInTheCacheMeanwhile)
{
    const std::string header =
        BytesFromHex("42 4D 46 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 02 00 00 00 02 00 00 00 01 00 18 00");
    const std::string redRow = BytesFromHex("00 00 FF 00 00 FF 00 00");
    View("photo", header + std::string(24, '\0') + redRow + redRow);
    EXPECT_EQ(Title(), "View photo (BMP picture) ");
    EXPECT_TRUE(Shows(RGB(255, 0, 0)));

    // The open viewer holds its file, so the cache may drop what is unlocked without taking the
    // picture away. Once the viewer has closed, the same call removes the file.
    fileCache.DropUnlocked();
    EXPECT_EQ(ListCache().size(), 1u);
    frame.MDIGetActive()->SendMessage(WM_CLOSE);
    Settle();
    fileCache.DropUnlocked();
    EXPECT_EQ(ListCache(), Texts{});
}

TEST_F(FileViewer, AnUnknownFormatGoesToItsProgramOrIsOfferedAsText)
{
    const std::string pdf = "%PDF-1.4\n\0\1"s;
    boxes.Answer(IDCANCEL);
    View("a.pdf", pdf);
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(boxes.Take().size(), 1u);

    // By its contents, as the name says nothing.
    InstallProgram("application/pdf");
    View("report", pdf);
    EXPECT_EQ(FileContents(WaitForProgram()), pdf);
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(PumpUntil([&] { return !fileCache.HasLaunchedTasks(); }));
}

TEST_F(FileViewer, LaunchAsksForAProgramInsteadOfRunningAScript)
{
    // InstallProgram puts this text before its own "=gone.desktop;editor.desktop;", so the first
    // line is a complete entry and text/plain gets the rest. Both types lead to the same script.
    InstallProgram("application/x-shellscript=editor.desktop\ntext/plain");
    for (const char* name : {"a.sh", "b.txt"}) {
        CWhenShown openFile("Open File", [&](UiWindow dialog) {
            EXPECT_EQ(dialog.Item(2007).Text(), "No association exists for file "s + name + ".");
            EXPECT_EQ(dialog.Item(2005).Text(), "notepad.exe");
            dialog.Item("OK").Click();
        });
        View(name, "#!/bin/sh\ntouch owned", FetchFileMode::Launch);
        EXPECT_EQ(FileContents(WaitForProgram()), "#!/bin/sh\ntouch owned");
    }
    // The contents, run as a script, would have made a file named owned in this directory, which
    // is the current one.
    EXPECT_EQ(ListDirectory(TestPath("work")), Texts{});
}

TEST_F(FileViewer, APathIsOneAbsoluteArgumentAndNeverPartOfACommandLine)
{
    InstallProgram("text/plain");
    const std::string name = "-x $(touch owned); y.txt";
    WriteTestFile("work/" + name, "text");
    // The name is relative and starts with a dash. The program has to get the absolute path, which
    // it cannot take for an option, as a single argument with its spaces and shell signs intact.
    ShellOpenFile(name, name);
    EXPECT_EQ(WaitForProgram(), TestPath("work/" + name));

    WriteTestFile("share/applications/editor.desktop", "[Desktop Entry]\nExec=sh -c \"cat %f\"\n");
    CWhenShown openFile("Open File", [](UiWindow dialog) {
        dialog.Item(2005).Enter("no-such-program");
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(ShellOpenFile(name, name), CFileCache::kNoTask);
    EXPECT_EQ(boxes.Take(), Texts{"An error occurred when trying to launch the application."});
}

TEST_F(FileViewer, FindGoesOnAndWrapsOnceWhenAllowed)
{
    // TIDE begins at byte 65534 of the file and so lies across the 65536 mark: 4 bytes of Tide and
    // 65530 line ends come before it.
    View("a.txt", "Tide" + std::string(65530, '\n') + "TIDE tide");
    Choose(ViewerCommand::kFind);
    const UiWindow find = UiWindow::Find("Find");
    find.Item(CFindDialog::kText).Enter("tide");
    const auto findNext = [&] {
        find.Item(IDOK).Click();
        return Selection();
    };
    for (const char* expected : {"Tide", "TIDE", "tide"})
        EXPECT_EQ(findNext(), expected);
    EXPECT_TRUE(Shows(GetSysColor(COLOR_HIGHLIGHT)));

    boxes.Answer(IDOK);
    EXPECT_EQ(findNext(), "Tide");
    EXPECT_EQ(boxes.Take().size(), 1u);
    find.Item(CFindDialog::kUp).Click();
    findNext();
    EXPECT_EQ(boxes.Take(), Texts{"No matches found.  Beginning of file reached."});

    frame.MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(find.Exists());
}

TEST_F(FileViewer, MarksTheTermsOfTheLastSearchAndStepsThroughThem)
{
    SetLastSearchText("tide or gauge");
    View("a.txt", "Tide, tides and TIDE." + std::string(29977, ' ') + "Gauge");
    EXPECT_TRUE(Shows(RGB(255, 255, 0)));
    EXPECT_EQ(Selection(), "Tide");
    // The word "tides" is passed over because terms match whole words. At the last match the
    // command stays where it is, hence Gauge twice.
    for (const char* expected : {"TIDE", "Gauge", "Gauge"}) {
        Choose(ViewerCommand::kNextMatch);
        EXPECT_EQ(Selection(), expected);
    }
    Choose(ViewerCommand::kPreviousMatch);
    EXPECT_EQ(Selection(), "TIDE");

    CMDIChildWnd& first = *frame.MDIGetActive();
    View("b.txt", "other");
    first.MDIActivate();
    const CMenu popup = frame.GetShownMenu().GetSubMenu(2);
    // Going back to the first viewer must not add its commands to the menu a second time.
    EXPECT_EQ(std::ranges::count(popup.GetItems(), "Next Match", &MenuItem::text), 1);
}

TEST_F(FileViewer, PrintsEveryLine)
{
    std::string text;
    for (int line = 1; line <= 100; ++line)
        text += Format("line %d\n", line);
    View("a.txt", text);
    RedirectPrinting(TestPath("out.pdf"));
    Choose(ID_FILE_PRINT);
    RedirectPrinting({});

    const Texts pages = ReadPdfPages(TestPath("out.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    // Joining both pages with one space has to give the 100 lines in order, so a line lost or
    // printed twice at the page break shows up.
    EXPECT_EQ(std::string(Trim(pages[0])) + ' ' + std::string(Trim(pages[1])), ReplaceAll(Trim(text), "\n", " "));
}

TEST_F(FileViewer, AnEmbeddedFileIsDeletedWithItsViewer)
{
    View("a.txt", "outer");
    const ViewerEmbeddedFile file{WriteTestFile("work/tmp1", "inner"), "inner.txt"};
    // SendMessage returns after the notice has been handled, so the local file may be passed by
    // address. The new viewer is then the active one, and WM_CLOSE below goes to it.
    frame.MDIGetActive()->SendMessage(ViewerNotice::kViewEmbeddedFile, 0, ToParam(&file));
    EXPECT_EQ(WholeText(), "inner");
    frame.MDIGetActive()->SendMessage(WM_CLOSE);
    Settle();
    EXPECT_EQ(ListDirectory(TestPath("work")), Texts{});
}

TEST_F(FileViewer, TheQuickViewerRetriesAsTextOrClosesWithTheError)
{
    CQuickViewer::ViewFile(frame, WriteTestFile("notes.xyz", "notes"), "notes.xyz");
    const UiWindow viewer = UiWindow::Find("View notes.xyz");
    viewer->SendMessage(WM_COMMAND, ViewerCommand::kSelectAll);
    viewer->SendMessage(WM_COMMAND, ViewerCommand::kCopy);
    EXPECT_EQ(GetClipboardText(), "notes");

    // Help there is about viewing, not about the window that opened the viewer.
    viewer->SetFocus();
    PressKey(VK_F1);
    EXPECT_TRUE(GetShownHelpText().starts_with("Viewing Files")) << GetShownHelpText().substr(0, 40);
    WinHelp(HELP_QUIT);

    CQuickViewer::ViewFile(frame, TestPath("gone"), "gone");
    EXPECT_EQ(boxes.Take(), Texts{"File open failed"});
    EXPECT_FALSE(UiWindow::Find("View gone").Exists());
}

TEST_F(FileViewer, TheQuickViewerKeepsItsKeysFromTheWindowsBehindIt)
{
    // It belongs to the window that opened it, here one that stands for a compose window, while a viewer of the
    // frame is active.
    View("behind.txt", "Behind");
    const UiWindow behind = *frame.MDIGetActive();
    CWnd opener;
    ASSERT_TRUE(opener.CreateEx(0, "", "Reply", WS_POPUP | WS_VISIBLE, {40, 40, 200, 200}, &frame));

    // Ctrl+F4 would close the active child of an MDI frame, so the viewer has to take the key
    // before the frame acts on it.
    for (const auto& [key, modifiers] : {std::pair{VK_F4, KeyModifiers{.control = true}}, {VK_ESCAPE, {}}}) {
        CQuickViewer::ViewFile(opener, WriteTestFile("notes.txt", "notes"), "notes.txt");
        const UiWindow viewer = UiWindow::Find("View notes.txt");
        ASSERT_TRUE(viewer.Exists());
        viewer->SetFocus();
        PressKey(key, modifiers);
        Settle();
        EXPECT_FALSE(viewer.Exists()) << key;
        EXPECT_TRUE(behind.Exists()) << key;
    }
}

} // namespace
