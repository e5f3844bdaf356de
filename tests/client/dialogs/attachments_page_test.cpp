/*
 * Works the attachments tab of a compose window through its buttons, its list and its tab labels,
 * against the fixture's test server. The file chooser is answered from code while the click on
 * Attach runs, so the rows can be read as soon as the click returns. Results are checked in the
 * window, in the boxes it brought up, in the cached message and in the requests that reached the
 * server.
 */
#include "client/dialogs/compose_dlg.h"
#include "client/vosk/model/message.h"
#include "platform/dialogs/test_answers.h"
#include "platform/system/file_system.h"
#include "platform/system/profile.h"
#include "tests/client/dialogs/compose_fixture.h"

namespace {

class AttachmentsPage : public CComposeFixture {
protected:
    static void Attach(UiWindow dialog, const Texts& paths)
    {
        // Has to live across the click, because the chooser opens and is answered inside it.
        const CWhenCommonDialog chooser(paths);
        dialog.Item("Attach...").Click();
    }

    static Texts Rows(UiWindow dialog) { return dialog.Item(IDC_ATTACHMENT_LIST).Items(); }
    static std::string TabLabels(UiWindow dialog)
    {
        return dynamic_cast<CComposeDlg&>(*dialog.operator->()).GetTabLabels();
    }
};

TEST_F(AttachmentsPage, FilesAreListedCountedAndPostedLastFirst)
{
    const UiWindow dialog = OpenNewSubject();
    Write(dialog, "Menus", "Three of them.");
    EXPECT_EQ(TabLabels(dialog), "  Attachments  |Spelling|FYI|Options|");
    Attach(dialog, {WriteTestFile("A Menu.TXT", "1")});
    EXPECT_EQ(TabLabels(dialog), "1 Attachment|Spelling|FYI|Options|");
    Attach(dialog, {WriteTestFile("b.txt", "22"), WriteTestFile("c.txt", "333")});
    EXPECT_EQ(TabLabels(dialog), "3 Attachments|Spelling|FYI|Options|");
    // Names are shown in lower case: "A Menu.TXT" becomes "a menu.txt".
    EXPECT_EQ(Rows(dialog), (Texts{"a menu.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(IsSameFile(CProfile().GetString("FileLocs", "AttachDir"), TestPath()));

    dialog.Item(IDC_ATTACHMENT_LIST).Select("b.txt");
    dialog.Item("Remove").Click();
    EXPECT_FALSE(dialog.Item("Remove").IsEnabled());
    EXPECT_TRUE(dialog.Item("Attach...").HasFocus());

    // The first posting is refused, so the rows have to survive the window's return for the second
    // one to carry them.
    server.Refuse(Code::AddItem, 99);
    dialog.Item("Post").Click();
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsVisible(); }));
    PostAndClose(dialog);

    Texts posted;
    for (const auto& attachment : client.Load<CSubject>("Menus").GetAttachments())
        posted.push_back(attachment->GetName() + " " + std::to_string(attachment->GetFileSize()));
    // With b.txt removed, sizes 1 and 3 remain, in reverse of the order in which they were
    // attached.
    EXPECT_EQ(posted, (Texts{"c.txt 3", "a menu.txt 1"}));
}

TEST_F(AttachmentsPage, TheSectionsLimitBindsThoseWhoMayNotBypassIt)
{
    // A kilobyte counts 1000 bytes here: a limit of 50 takes 50000 bytes and turns down 50001.
    const Texts files{WriteTestFile("big", std::string(50001, 'x')), WriteTestFile("fits", std::string(50000, 'x'))};
    const struct {
        int16_t limit;
        SectionRights rights;
        Texts rows;
    } cases[] = {{50, {}, {"fits"}}, {50, SectionRight::BypassPolicies, {"big", "fits"}}, {-1, {}, {"big", "fits"}}};
    for (const auto& [limit, rights, rows] : cases) {
        client.Load<CSection>("Lounge").SetLimits({.maxPostingKilobytes = limit});
        client.Load<CSection>("Lounge").SetRights(rights);
        const UiWindow dialog = OpenReply();
        Attach(dialog, files);
        EXPECT_EQ(Rows(dialog), rows);
        boxes.Answer(IDYES);
        dialog.Close();
    }
    // Attached files are work that closing the window asks about.
    constexpr char kDiscard[] = "Your message has not been posted.  Do you want to discard it?";
    // One file is turned down, in the first case; the bypass right and the limit of -1 let both
    // through. Each of the three windows then asks before it closes.
    EXPECT_EQ(boxes.Take(),
              (Texts{"File " + files[0] + " is too big for this section.", kDiscard, kDiscard, kDiscard}));
}

TEST_F(AttachmentsPage, AFileThatIsGoneOrOneTooManyKeepsTheDraftBack)
{
    const UiWindow dialog = OpenReply();
    TypeText("See the files.");
    const std::string path = WriteTestFile("gone.txt", "x");
    Attach(dialog, {path});
    ASSERT_EQ(RemoveFile(path), FileError::None);
    dialog.Item("Post").Click();
    EXPECT_NE(boxes.Take().at(0).find("gone.txt"), std::string::npos);

    Texts more;
    // Back in place, so that the missing file is not what stops the second try. With the 255 below
    // it makes 256 attachments.
    WriteTestFile("gone.txt", "back");
    for (int i = 0; i < 255; ++i)
        more.push_back(WriteTestFile(std::to_string(i), "x"));
    Attach(dialog, more);
    dialog.Item("Post").Click();
    EXPECT_TRUE(boxes.Take().at(0).starts_with("The server could not add"));

    EXPECT_TRUE(dialog.IsVisible() && dialog.Item("Post").IsEnabled());
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST_F(AttachmentsPage, TheSessionMayCloseWhileFilesAreChosen)
{
    const UiWindow dialog = OpenReply();
    // Runs while the chooser is open: the session ends first and a file is picked afterwards, so
    // the click returns to a window that has to go without taking the file.
    const CWhenCommonDialog chooser([&] {
        Vosk().NotifyClosing(CloseReason::ByUser);
        AnswerFileDialog({WriteTestFile("late.txt", "x")});
    });
    dialog.Item("Attach...").Click();
    EXPECT_FALSE(dialog.Exists());
}

} // namespace
