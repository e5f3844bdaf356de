/*
 * Posts through the real dialogs and checks where the results appear in the outline. The helpers
 * fill in a dialog, Post() waits until it has closed, and Rows() waits for the server before it
 * reads the list. Subject and reply dialogs stay open beside the outline, while the folder dialog
 * is modal and has to be answered from a callback.
 */
#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/new_folder_dlg.h"
#include "client/dialogs/new_subject_dlg.h"
#include "client/dialogs/reply_dlg.h"
#include "client/vosk/model/message.h"
#include "tests/client/view/viewer_fixture.h"

namespace {

/// What the dialogs that post leave in the outline from which they were opened.
class PostingFromOutline : public CViewerFixture {
protected:
    CMessageList& Outline() const { return Tiles().GetOutline(); }

    /// Each row by its subject or name, a reply by its text.
    Texts Rows()
    {
        // Reading the rows includes the wait, so a test can compare them straight after posting.
        Sync();
        Texts rows;
        for (int i = 0; i < Outline().GetRows().GetSize(); ++i) {
            const auto& item = *Outline().GetRows()[i].GetNode().As<CPostedItem>();
            rows.push_back(item.GetHeadline().empty() ? item.GetBodyText() : item.GetHeadline());
        }
        return rows;
    }

    void Post(UiWindow dialog)
    {
        dialog.Item("Post").Click();
        // The dialog does not close within the click, so messages are pumped until it has gone.
        EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
    }

    UiWindow WriteSubject(const std::string& subject)
    {
        EXPECT_TRUE(CNewSubjectDlg::Open(Outline(), Vosk(), *Outline().GetContextItem(), nullptr, "Text"));
        // The dialog must have settled before typing, because the keys go to whatever has the
        // focus.
        Settle();
        TypeText(subject);
        return UiWindow::Find("New Subject");
    }

    void MakeFolder(const std::string& name)
    {
        // The callback must be in place before DoModal(), which does not return until the dialog
        // is closed. The line break at the end of the name confirms it.
        const CWhenShown user("New Folder", [&](UiWindow) { TypeText(name + "\n"); });
        EXPECT_EQ(CNewFolderDlg(Outline(), Vosk(), *Outline().GetContextItem()).DoModal(), IDOK);
    }
};

TEST_F(PostingFromOutline, SubjectsBulletinsAndFoldersAppearInTheirPlaces)
{
    GoTo("Archive");
    Post(WriteSubject("First"));
    EXPECT_EQ(Rows(), Texts{"First"});
    Post(WriteSubject("Second"));
    EXPECT_EQ(Rows(), (Texts{"First", "Second"}));
    MakeFolder("Folder");
    EXPECT_EQ(Rows(), (Texts{"Folder", "First", "Second"}));

    const UiWindow dialog = WriteSubject("Notice");
    // The bulletin box is on this page, which is selected before the box is looked for.
    dynamic_cast<CComposeDlg&>(*dialog.operator->()).SelectPage(3);
    dialog.Item("Post as Bulletin").Check();
    Post(dialog);
    // Bulletins come before folders and folders before subjects, whatever the order of posting.
    EXPECT_EQ(Rows(), (Texts{"Notice", "Folder", "First", "Second"}));
}

TEST_F(PostingFromOutline, AReplyOpensItsDiscussion)
{
    GoTo("Lounge");
    ASSERT_TRUE(CReplyDlg::Open(Outline(), Vosk(), client.Load("Lunch on Friday"), "Me too."));
    Settle();
    Post(UiWindow::Find("Reply"));
    EXPECT_EQ(Rows(), (Texts{"Lunch on Friday", "Count me in.", "Anything but the canteen.", "Me too."}));
}

TEST_F(PostingFromOutline, ADraftOfAReplySurvivesANewFolderInFrontOfItsDiscussion)
{
    GoTo("Lounge");
    ASSERT_TRUE(CReplyDlg::Open(Outline(), Vosk(), client.Load("Lunch on Friday"), "Me too."));
    Settle();
    const UiWindow reply = UiWindow::Find("Reply");
    // The folder takes the place in front of the discussion for which the draft is open, so the
    // draft must not depend on the row's position.
    MakeFolder("Menus");
    EXPECT_EQ(Rows(), (Texts{"Menus", "Lunch on Friday"}));
    Post(reply);
    EXPECT_EQ(Rows().back(), "Me too.");
}

} // namespace
