/*
 * Takes new subjects and replies from the first keystroke to the server's record, and through the
 * ways a draft can be held up: refusal, a late answer, a lost link, a deleted item, a session that
 * ends. The server can be told to refuse, withhold or drop at a given request, which fixes the
 * moment at which something happens. Answers to message boxes are queued before the step that
 * asks, and the boxes shown are taken afterwards. A box that is not taken fails the test in the
 * fixture's TearDown.
 */
#include "client/dialogs/new_subject_dlg.h"
#include "client/dialogs/reply_dlg.h"
#include "client/files/file_services.h"
#include "client/vosk/model/drafts.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/window/clipboard.h"
#include "tests/client/dialogs/compose_fixture.h"
#include "tests/support/dialog_check.h"

#include <algorithm>
#include <functional>

namespace {

// Counted from 0, after Attachments, Spelling and FYI. A reply has the original message as a
// further tab.
constexpr int kOptionsTab = 3;
constexpr int kOriginalMessageTab = 4;

constexpr char kNotAdded[] =
    "The server could not add the new item.  Contact the server administrator for more information.";
constexpr char kConfirmDiscard[] = "Your message has not been posted.  Do you want to discard it?";
constexpr char kConfirmDiscardTwo[] = "2 messages have not been posted.  Do you want to discard them?";
constexpr char kConfirmClose[] = "Your Vantrell session will be closed.";
constexpr char kItemGone[] = "Server could not locate this item.";
constexpr char kSchedule[] = "TG-200 release schedule";
constexpr char kOfferClipboard[] = "Connection to server has been lost, and the compose window will be closed.  Would "
                                   "you like your message text copied to the clipboard?";

class Compose : public CComposeFixture {
protected:
    // Names the user because the tracking level differs from one user to another.
    ControlLine AsAnnSees(ControlValue item) { return server.Run("item", {{"item", item}, {"user", kUser}}).at(0); }
    ControlLine LastChildOf(ControlValue item) { return server.Run("children", {{"item", item}}).back(); }
    // Both are needed: a window that came back while its request is still open is visible, but its
    // Post button is disabled.
    static bool CanPost(UiWindow dialog) { return dialog.IsVisible() && dialog.Item("Post").IsEnabled(); }
    // Reads the client's list, not the server's, so it shows whether the client has taken in a
    // change.
    std::vector<ItemId> DiscussionsOf(const char* section)
    {
        std::vector<ItemId> ids;
        for (const CNodeRef& item : client.LoadChildren(AsItem(Vosk().GetPostBox(&client.Load(section)))))
            ids.push_back(AsItem(item)->GetId());
        return ids;
    }

    /// What a script's object does: it counts as a view for as long as it lives, and nobody is asked when it goes.
    void LetGoAsAScript()
    {
        // Up by one and down again: the release makes the session look at whether its last view
        // has gone, and what follows from that is carried out while settling.
        Vosk().AddViewRef();
        Vosk().ReleaseView();
        Settle();
    }
    // The session may be gone altogether or just on its way out, so the pointer is tested first.
    bool IsOpen() const { return client.GetVosk() && !client.GetVosk()->IsClosing(); }
};

TEST_F(Compose, ASubjectReachesTheServerTrimmedAndMarked)
{
    const UiWindow dialog = OpenNewSubject();
    EXPECT_EQ(FindLayoutFaults(*dialog.operator->()), Texts{});
    TypeText("Caf\xE9 at ten \n");
    TypeText("\n  First line\n\tSecond line \n\n");
    PostAndClose(dialog);

    const ControlLine posted = AsAnnSees("Caf\xE9 at ten");
    // The indent of the first line and the tab survive, the blanks and empty lines after the last
    // word do not, and the line break is stored as CR LF.
    EXPECT_EQ(posted.Text("text"), "  First line\r\n\tSecond line");
    EXPECT_EQ(posted.Number("level"), 2);
    EXPECT_EQ(pane.shownSections, Texts{"Lounge"});
    // The new subject is linked into the cached list right behind the discussion that was there,
    // without the list being read again.
    EXPECT_EQ(Vosk().FindCachedItem(posted.Number("id"))->GetPrevItem()->GetId(), server.IdOf(kLunch));
}

TEST_F(Compose, NothingIsSentWithoutATextAndASubject)
{
    const UiWindow dialog = OpenNewSubject();
    Write(dialog, "", " \n");
    // Text and subject are both missing here, and the box names the text: it is checked first, and
    // blanks do not count as text.
    dialog.Item("Post").Click();
    EXPECT_EQ(boxes.Take(), Texts{"Posting must contain a text message."});
    EXPECT_TRUE(dialog.Item(IDC_COMPOSE_MESSAGE).HasFocus());

    TypeText("Text");
    dialog.Item("Post").Click();
    EXPECT_EQ(boxes.Take(), Texts{"Please enter a subject for the message."});
    EXPECT_TRUE(dialog.Item(IDC_COMPOSE_SUBJECT).HasFocus());

    boxes.Answer(IDYES);
    dialog.Item("Cancel").Click();
    EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard});
    EXPECT_FALSE(dialog.Exists());
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST_F(Compose, WhatWasWrittenIsThrownAwayOnlyWhenTheUserSaysSo)
{
    // Cancel, Escape and the close box all end the window.
    const struct {
        const char* how;
        std::function<void(UiWindow)> close;
    } ways[] = {{"Cancel", [](UiWindow dialog) { dialog.Item("Cancel").Click(); }},
                {"Escape", [](UiWindow) { PressKey(VK_ESCAPE); }},
                {"close box", [](UiWindow dialog) { dialog.Close(); }}};
    for (const auto& [how, close] : ways) {
        // Every way of closing gets three tries: untouched, which asks nothing, then written with
        // No, which must keep window and text, then with Yes.
        UiWindow dialog = OpenReply();
        close(dialog);
        EXPECT_EQ(boxes.Take(), Texts{}) << how << ": nothing was written";
        ASSERT_FALSE(dialog.Exists()) << how;

        dialog = OpenReply();
        TypeText("Half a thought");
        boxes.Answer(IDNO);
        close(dialog);
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard}) << how;
        ASSERT_TRUE(dialog.Exists()) << how;
        EXPECT_EQ(GetMessage(dialog), "Half a thought") << how;

        boxes.Answer(IDYES);
        close(dialog);
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard}) << how;
        EXPECT_FALSE(dialog.Exists()) << how;
    }

    // A subject alone is work too; blanks are not.
    UiWindow dialog = OpenNewSubject();
    Write(dialog, "Only a subject", "");
    boxes.Answer(IDNO);
    dialog.Item("Cancel").Click();
    EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard});
    // No answer is queued, as a subject of blanks must not lead to a question.
    dialog.Item(IDC_COMPOSE_SUBJECT).Enter("  ");
    dialog.Item("Cancel").Click();
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_FALSE(dialog.Exists());
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST_F(Compose, EndingTheSessionAsksOnceForAllThatWasWritten)
{
    CVosk* const session[] = {&Vosk()};
    // Stays empty, so three windows are open while the question speaks of 2 messages.
    const UiWindow untouched = OpenReply();
    const UiWindow written = OpenNewSubject();
    Write(written, "Half a subject", "Half a thought");
    const UiWindow other = OpenReply();
    TypeText("Another");

    // No, which keeps them, is what Enter answers.
    EXPECT_FALSE(EndSessions(nullptr, session, DraftPolicy::Ask));
    EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscardTwo});
    // Closing the session's last view asks its own question first.
    for (const int answer : {IDOK, IDNO, IDCANCEL})
        boxes.Answer(answer);
    // The first call uses up OK and No: closing is confirmed, but the drafts are kept. The second
    // uses Cancel and stops before the drafts are mentioned. That makes three boxes for two calls.
    EXPECT_FALSE(Vosk().ConfirmClose(nullptr));
    EXPECT_FALSE(Vosk().ConfirmClose(nullptr));
    EXPECT_EQ(boxes.Take(), (Texts{kConfirmClose, kConfirmDiscardTwo, kConfirmClose}));
    EXPECT_FALSE(Vosk().IsClosing());
    EXPECT_TRUE(untouched.Exists() && written.Exists() && other.Exists());
    EXPECT_EQ(GetMessage(other), "Another");

    boxes.Answer(IDOK);
    boxes.Answer(IDYES);
    EXPECT_TRUE(Vosk().ConfirmClose(nullptr));
    EXPECT_EQ(boxes.Take(), (Texts{kConfirmClose, kConfirmDiscardTwo}));
    // No view holds it here.
    EXPECT_FALSE(client.GetVosk());
    // One Yes ends all three windows, the untouched one included.
    EXPECT_FALSE(untouched.Exists() || written.Exists() || other.Exists());
}

TEST_F(Compose, AScriptsLastObjectLeavesTheSessionOpenWhileADraftHoldsWork)
{
    const UiWindow dialog = OpenReply();
    TypeText("Not yet");
    LetGoAsAScript();
    EXPECT_EQ(boxes.Take(), Texts{});
    ASSERT_TRUE(client.GetVosk());
    EXPECT_FALSE(Vosk().IsClosing());
    EXPECT_EQ(GetMessage(dialog), "Not yet");

    // The session goes with the draft, and only then.
    const UiWindow empty = OpenReply();
    empty.Item("Cancel").Click();
    Settle();
    ASSERT_TRUE(client.GetVosk());
    // Once posted, the draft no longer holds the session, and the release made earlier takes
    // effect without another call.
    PostAndClose(dialog);
    EXPECT_TRUE(PumpUntil([&] { return !client.GetVosk(); }));
    EXPECT_EQ(LastChildOf(kLunch).Text("text"), "Not yet");
}

TEST_F(Compose, AScriptsReleaseLeavesAPostingOnItsWayToBeAnswered)
{
    // Refused, the draft is the user's again, and keeps the session until it has been posted.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        // Each pass ends with the session gone, so the next one needs a new log-in, and the new
        // session has to be given the pane again.
        ASSERT_EQ(client.LogIn(kUser), ServerError::None);
        Vosk().SetTileWindow(&pane);
        const UiWindow dialog = OpenReply();
        const std::string text = refused ? "Posted at the second try" : "Posted at once";
        TypeText(text);
        if (refused)
            server.Refuse(Code::AddItem, 99);
        // The server keeps back its answer until "release", so the script lets go while the
        // outcome of the posting is still open.
        server.Fault("withhold", Code::AddItem);
        dialog.Item("Post").Click();
        server.Sync();
        LetGoAsAScript();
        EXPECT_TRUE(IsOpen());

        server.Run("release");
        if (refused) {
            ASSERT_TRUE(PumpUntil([&] { return CanPost(dialog); }));
            EXPECT_EQ(host.TakeNotices(), Texts{kNotAdded});
            // Gives a session that was wrongly let go the time to close before it is checked.
            Settle();
            EXPECT_TRUE(IsOpen());
            dialog.Item("Post").Click();
        }
        ASSERT_TRUE(PumpUntil([&] { return !client.GetVosk(); }));
        EXPECT_FALSE(dialog.Exists());
        EXPECT_EQ(boxes.Take(), Texts{});
        const ControlRows replies = server.Run("children", {{"item", kLunch}});
        // Exactly one reply bears the text, so the refused try has left nothing behind and the
        // second was not sent twice.
        EXPECT_EQ(std::ranges::count(replies, text, [](const ControlLine& reply) { return reply.Text("text"); }), 1);
    }
}

TEST_F(Compose, AfterAScriptsReleaseAPostedDraftsAttachmentIsSentWhole)
{
    const CFileServices transfers;
    // Text, as the server's record of it is read more quickly. Each piece differs, so that none can be lost unseen.
    std::string plan;
    // Each piece has 25 characters, so 49152 of them make exactly 1228800 bytes. The last number,
    // 49151, still fits into six digits, which keeps the pieces equally long.
    for (int piece = 0; plan.size() < 1'228'800; ++piece)
        plan += Format("piece %06d of the plan;", piece);
    const std::string path = WriteTestFile("plan.bin", plan);
    const UiWindow dialog = OpenReply();
    TypeText("The plan is attached.");
    {
        const CWhenCommonDialog chooser(Texts{path});
        dialog.Item("Attach...").Click();
    }
    // Let go before posting: first the draft keeps the session open, and later the transfer has
    // to.
    LetGoAsAScript();
    ASSERT_TRUE(IsOpen());

    // The window goes once the posting is accepted, and the file is still on its way.
    server.Fault("withhold", Code::UploadFile);
    PostAndClose(dialog);
    Settle();
    EXPECT_TRUE(IsOpen());
    server.Run("release");
    ASSERT_TRUE(PumpUntil([&] { return !client.GetVosk(); }));
    // Compared outside the macro, since EXPECT_EQ would print both texts, over a megabyte each,
    // when they differ.
    EXPECT_TRUE(server.Item("plan.bin").Text("contents") == plan);
    EXPECT_EQ(host.TakeNotices(), Texts{});
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(Compose, AScriptsReleaseLeavesADownloadToArrive)
{
    const CFileServices transfers;
    auto& battery = client.Load<CSubject>("Battery life in the cold");
    // Keeps a reference to the subject while its attachment is used below.
    const CNodeRef held = &battery;
    // The attachments are read after the fetch, and the size is asserted because the first one is
    // taken by index.
    ASSERT_TRUE(Vosk().FetchItem(battery));
    ASSERT_EQ(battery.GetAttachments().size(), 1u);
    bool downloaded = false;
    server.Fault("withhold", Code::FetchFile);
    ASSERT_EQ(Vosk().OpenFileItem(*battery.GetAttachment(0),
                                  {.destination = TestPath("battery.txt"),
                                   .onDone = [&](bool succeeded, const std::string&) { downloaded = succeeded; }}),
              FileError::None);

    LetGoAsAScript();
    EXPECT_TRUE(IsOpen());
    server.Run("release");
    // The session closes by itself once the transfer is done, and the callback has run by then.
    ASSERT_TRUE(PumpUntil([&] { return !client.GetVosk(); }));
    EXPECT_TRUE(downloaded);
    EXPECT_EQ(FileContents(TestPath("battery.txt")), server.Item("BATTERY.TXT").Text("contents"));
    EXPECT_EQ(host.TakeNotices(), Texts{});
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(Compose, TextHandedToTheWindowIsTheUsersWork)
{
    // Paste As and a drop of text open the window with it.
    CItem& folder = client.Load("Specifications");
    const struct {
        const char* caption;
        // Run inside the loop, one at a time, so that only one window with a given caption is open
        // when it is looked up.
        std::function<bool()> open;
    } ways[] = {
        {"Reply", [&] { return CReplyDlg::Open(pane, Vosk(), client.Load(kLunch), "Pasted minutes"); }},
        {"New Subject",
         [&] { return CNewSubjectDlg::Open(pane, Vosk(), PostBoxOf("Lounge"), nullptr, "Pasted minutes"); }},
        {"New Subject in Folder \"Specifications\"",
         [&] { return CNewSubjectDlg::Open(pane, Vosk(), PostBoxOf("Engineering"), &folder, "Pasted minutes"); }},
    };
    for (const auto& [caption, open] : ways) {
        ASSERT_TRUE(open()) << caption;
        Settle();
        const UiWindow dialog = UiWindow::Find(caption);
        // No answer is queued, so the question gets its default, No, and the window must stay with
        // its text.
        PressKey(VK_ESCAPE);
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard}) << caption;
        ASSERT_TRUE(dialog.Exists()) << caption;
        EXPECT_EQ(GetMessage(dialog), "Pasted minutes") << caption;

        boxes.Answer(IDYES);
        dialog.Item("Cancel").Click();
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard}) << caption;
        EXPECT_FALSE(dialog.Exists()) << caption;
    }
}

TEST_F(Compose, OnlyABulletinNamedExactlySoIsATemplate)
{
    const struct {
        const char *section, *title, *expected;
    } cases[] = {{"Sales", "<template> for orders", "Customer:"}, {"Support", "<Template>", ""}};
    for (const auto& [section, title, expected] : cases) {
        server.Run("post", {{"user", kAdministrator},
                            {"parent", section},
                            {"kind", "bulletin"},
                            {"title", title},
                            {"text", "Customer:"}});
        client.Load(title);
        const UiWindow dialog = OpenNewSubject(section);
        EXPECT_EQ(GetMessage(dialog), expected) << title;
        // The section wrote that, not the user.
        dialog.Close();
        EXPECT_EQ(boxes.Take(), Texts{}) << title;
        EXPECT_FALSE(dialog.Exists()) << title;
    }
}

TEST_F(Compose, ASubjectInAFolderCannotBeABulletin)
{
    CItem& folder = client.Load("Specifications");
    ASSERT_TRUE(CNewSubjectDlg::Open(pane, Vosk(), PostBoxOf("Engineering"), &folder, "Dropped text"));
    Settle();
    const UiWindow dialog = UiWindow::Find("New Subject in Folder \"Specifications\"");
    // Goes into the subject, as the message was handed in with the window; the server's record
    // below shows both in their places.
    TypeText("Cable length");
    SelectTab(dialog, kOptionsTab);
    EXPECT_FALSE(dialog.Item("Post as Bulletin").IsEnabled());
    PostAndClose(dialog);

    EXPECT_EQ(server.Item("Cable length").Number("parent"), server.IdOf("Specifications"));
    EXPECT_EQ(server.Item("Cable length").Text("text"), "Dropped text");
}

TEST_F(Compose, ABulletinGivesUpTheMarkAndMayBeAnonymous)
{
    const UiWindow dialog = OpenNewSubject("Engineering");
    Write(dialog, "Lab closed", "On Monday.");
    SelectTab(dialog, kOptionsTab);
    const UiWindow mark = dialog.Item("Mark discussion");
    // Goes there, back and there again: choosing a bulletin clears the mark and locks it, and
    // taking the choice back restores both.
    for (const bool bulletin : {true, false, true}) {
        dialog.Item("Post as Bulletin").Check(bulletin);
        EXPECT_EQ(mark.IsChecked(), !bulletin);
        EXPECT_EQ(mark.IsEnabled(), !bulletin);
    }
    dialog.Item("Anonymous").Check();
    PostAndClose(dialog);

    const ControlLine posted = AsAnnSees("Lab closed");
    EXPECT_EQ(posted.Text("kind"), "bulletin");
    // The anonymous posting is stored with 1 as its author, and as a bulletin it carries no mark,
    // which is level 0.
    EXPECT_EQ(posted.Number("author"), 1);
    EXPECT_EQ(posted.Number("level"), 0);
}

TEST_F(Compose, ABulletinIsListedBeforeTheDiscussionsAndNothingTwice)
{
    CItem& postBox = PostBoxOf("Engineering");
    const auto listed = [&] {
        std::vector<ItemId> ids;
        for (const CNodeRef& child : client.LoadChildren(&postBox))
            ids.push_back(AsItem(child)->GetId());
        return ids;
    };
    // Also loads the client's list before the posting, so the bulletin has to be fitted into a
    // list that is already there. With more than one entry, a wrong place would show.
    ASSERT_GT(listed().size(), 1u);

    const UiWindow dialog = OpenNewSubject("Engineering");
    Write(dialog, "Lab closed", "On Monday.");
    SelectTab(dialog, kOptionsTab);
    dialog.Item("Post as Bulletin").Check();
    PostAndClose(dialog);

    std::vector<ItemId> stored;
    for (const ControlLine& child : server.Run("children", {{"item", postBox.GetId()}}))
        stored.push_back(static_cast<ItemId>(child.Number("id")));
    ASSERT_EQ(stored.front(), server.IdOf("Lab closed"));
    // Equality with the server's order covers both claims: a bulletin at the wrong place and an
    // entry listed twice would each make the lists differ.
    EXPECT_EQ(listed(), stored);
}

TEST_F(Compose, TheOptionsAreThoseThatTheSectionAllows)
{
    // Each policy opens its own option and leaves the other shut. The bypass right opens both
    // where the section allows neither.
    const struct {
        SectionPolicies policies;
        SectionRights rights;
        bool anonymous, bulletin;
    } cases[] = {
        {{}, {}, false, false},
        {SectionPolicy::AllowAnonymous, {}, true, false},
        {SectionPolicy::AllowBulletins, {}, false, true},
        {{}, SectionRight::BypassPolicies, true, true},
    };
    for (const auto& [policies, rights, anonymous, bulletin] : cases) {
        // Set on the client's copy of the section before the window is opened, which is why every
        // case opens a new one.
        client.Load<CSection>("Lounge").SetPolicies(policies);
        client.Load<CSection>("Lounge").SetRights(rights);
        const UiWindow dialog = OpenNewSubject();
        SelectTab(dialog, kOptionsTab);
        EXPECT_EQ(dialog.Item("Anonymous").IsEnabled(), anonymous);
        EXPECT_EQ(dialog.Item("Post as Bulletin").IsEnabled(), bulletin);
        dialog.Close();
    }
}

TEST_F(Compose, AReplyShowsWhatItAnswersAndCanMarkTheDiscussion)
{
    // The reply goes to an answer, not to the discussion itself, so the window has to find its way
    // up to the discussion for the title and for the mark.
    const ItemId answered = server.Post("Ben Okafor", kLunch, "", "Twelve or one?");
    const UiWindow dialog = OpenReply(answered);
    EXPECT_EQ(dialog.Item(IDC_COMPOSE_DISCUSSION).Text(), kLunch);
    TypeText("Twelve.");
    SelectTab(dialog, kOriginalMessageTab);
    EXPECT_EQ(dialog.Item(2072).Text(), "Ben Okafor");
    // This control belongs to the page that is shown, not to the window, so the page has to be
    // asked, and its tab must be selected first.
    EXPECT_EQ(dynamic_cast<CPolyParent&>(*dialog.operator->()).GetCurrentPage()->GetDlgItemText(106), "Twelve or one?");
    dialog.Item("Mark discussion").Check();
    PostAndClose(dialog);

    EXPECT_EQ(LastChildOf(answered).Text("text"), "Twelve.");
    // The mark lands on the discussion, not on the answer. Level 2 on the server is Normal in the
    // client; the next test has 1 for High.
    EXPECT_EQ(AsAnnSees(kLunch).Number("level"), 2);
    EXPECT_EQ(client.Load(kLunch).GetTrackLevel(), TrackLevel::Normal);
}

TEST_F(Compose, AReplyLeavesAnExistingMarkAlone)
{
    const UiWindow dialog = OpenReply(kSchedule);
    // The box shows the mark that is there and cannot be changed, so posting must not turn level 1
    // into the 2 that a new mark gets.
    EXPECT_TRUE(dialog.Item("Mark discussion").IsChecked());
    EXPECT_FALSE(dialog.Item("Mark discussion").IsEnabled());
    TypeText("Agreed.");
    PostAndClose(dialog);

    EXPECT_EQ(AsAnnSees(kSchedule).Number("level"), 1);
    EXPECT_EQ(client.Load(kSchedule).GetTrackLevel(), TrackLevel::High);
}

TEST_F(Compose, ARefusedDraftComesBackAndCanBePostedAgain)
{
    const UiWindow dialog = OpenReply();
    TypeText("Count me in too.");
    dialog.Item("Mark discussion").Check();
    server.Refuse(Code::AddItem, 99);
    dialog.Item("Post").Click();
    ASSERT_TRUE(PumpUntil([&] { return CanPost(dialog); }));
    EXPECT_EQ(host.TakeNotices(), Texts{kNotAdded});
    // The ticked mark was part of the posting and must not take effect when the server turns it
    // down.
    EXPECT_EQ(client.Load(kLunch).GetTrackLevel(), TrackLevel::None);

    // Typed without a click first: the window has to return with the focus in the message and the
    // caret behind the old text.
    TypeText(" Really.");
    PostAndClose(dialog);
    EXPECT_EQ(LastChildOf(kLunch).Text("text"), "Count me in too. Really.");
}

TEST_F(Compose, ADraftWithoutAnAnswerIsShownAgainButCannotBePostedTwice)
{
    const UiWindow dialog = OpenReply();
    TypeText("Slow.");
    server.Fault("withhold", Code::AddItem);
    dialog.Item("Post").Click();
    server.Sync();
    EXPECT_TRUE(dialog.Exists() && !dialog.IsVisible());

    // Makes the wait for the answer run out at once while the request stays open at the server,
    // which brings the window back.
    SetTimeoutMs(1);
    const bool cameBack = PumpUntil([&] { return dialog.IsVisible(); });
    // Restored before the assertion, because a failed one leaves the test and later waits would
    // run with 1 ms.
    SetTimeoutMs(kDefaultTimeoutSeconds * 1000);
    ASSERT_TRUE(cameBack);
    EXPECT_FALSE(CanPost(dialog));
    // Sends the command past the disabled button, so the window itself has to turn it down. One
    // request is all the server may see.
    dialog->SendMessage(WM_COMMAND, IDOK);
    TypeText("This would be lost.");
    // The server already has "Slow.", so what is typed now must not get into the text.
    EXPECT_EQ(GetMessage(dialog), "Slow.");

    server.Run("release");
    // The late answer still counts: the posting was accepted, and the window goes without a second
    // try.
    EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
    EXPECT_EQ(server.Received(Code::AddItem).size(), 1u);
}

TEST_F(Compose, APostingThatIsTooLongStays)
{
    const std::string text(70000, 'x');
    ASSERT_TRUE(CReplyDlg::Open(pane, Vosk(), client.Load(kLunch), text));
    Settle();
    const UiWindow dialog = UiWindow::Find("Reply");
    dialog.Item("Post").Click();

    // Turned down by the client in a box of its own, before any request is sent; the server's
    // refusals come as notices from the host instead.
    EXPECT_EQ(boxes.Take(), Texts{kNotAdded});
    EXPECT_TRUE(CanPost(dialog));
    EXPECT_TRUE(GetMessage(dialog) == text);
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
    // The count is unchanged, so no reply was left in the discussion for a posting that did not
    // take place.
    EXPECT_EQ(client.Load(kLunch).GetReplyCount(), 2);
}

TEST_F(Compose, WheneverTheLinkIsLostTheTextIsOfferedToTheClipboard)
{
    const struct {
        const char* moment;
        // Empty means that the link is cut while the user writes; otherwise Post is clicked and
        // the link goes when this request arrives.
        std::optional<Code> fatalRequest;
    } cases[] = {{"writing", {}}, {"loading the list", Code::GetChildren}, {"posting", Code::AddItem}};
    for (const auto& [moment, fatalRequest] : cases) {
        // The pass before lost its connection, so each one logs in anew and has no list loaded.
        // That is why posting can run into GetChildren.
        ASSERT_EQ(client.LogIn(kUser), ServerError::None);
        Vosk().SetTileWindow(&pane);
        const UiWindow dialog = OpenNewSubject();
        // The line break at the end is there to be trimmed: the clipboard must hold "writing", not
        // "writing" and an empty line.
        Write(dialog, "Lost", std::string(moment) + "\n");
        boxes.Answer(IDYES);
        if (fatalRequest) {
            server.Fault("drop", *fatalRequest);
            dialog.Item("Post").Click();
        } else {
            server.Run("drop");
        }
        ASSERT_TRUE(PumpUntil([&] { return !dialog.Exists(); })) << moment;
        EXPECT_EQ(boxes.Take(), Texts{kOfferClipboard}) << moment;
        EXPECT_EQ(GetClipboardText(), moment);
    }
}

TEST_F(Compose, AnEmptyDraftGoesWithTheLinkUnasked)
{
    const UiWindow dialog = OpenReply();
    server.Run("drop");
    // Nothing is queued or taken here, so a question would be found in TearDown and fail the test.
    EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
}

TEST_F(Compose, AnEndedSessionOffersTheClipboardOnlyForWhatWasPostedAndNotConfirmed)
{
    const UiWindow posted = OpenReply();
    TypeText("On its way");
    // Left without an answer, so this draft is neither the user's to discard nor known to have
    // arrived.
    server.Fault("withhold", Code::AddItem);
    posted.Item("Post").Click();
    const UiWindow written = OpenNewSubject();
    Write(written, "Given up", "Never mind");

    boxes.Answer(IDYES);
    // The first Yes discards the written draft, the second accepts the clipboard. The question
    // speaks of one message although two windows are open.
    boxes.Answer(IDYES);
    CVosk* const session[] = {&Vosk()};
    EXPECT_TRUE(EndSessions(nullptr, session, DraftPolicy::Ask));
    EXPECT_FALSE(written.Exists());
    // Goes later than the other window, as its offer is made only while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return !posted.Exists(); }));
    EXPECT_EQ(boxes.Take(), (Texts{kConfirmDiscard, kOfferClipboard}));
    EXPECT_EQ(GetClipboardText(), "On its way");
}

TEST_F(Compose, ADraftOutlastsTheListFromWhichItWasOpened)
{
    const UiWindow dialog = OpenNewSubject();
    Write(dialog, "Still here", "Text");
    // Ends the window but not the object, so the sections it was asked to show can still be read.
    // There must be none, and the posting must go through.
    pane.DestroyWindow();
    PostAndClose(dialog);
    EXPECT_EQ(server.Item("Still here").Text("text"), "Text");
    EXPECT_EQ(pane.shownSections, Texts{});
}

TEST_F(Compose, AnItemThatAnotherUserDeletesGoesWhileTheWindowKeepsItsText)
{
    constexpr char kMove[] = "Moving to the second floor";
    constexpr char kInFolder[] = "New Subject in Folder \"Specifications\"";
    CItem& folder = client.Load("Specifications");
    const auto firstChildOf = [&](ControlValue item) {
        return server.Run("children", {{"item", item}}).at(0).Number("id");
    };
    // Two levels below the discussion, so that deleting the discussion removes the item being
    // answered without naming it.
    const auto deepReply = static_cast<ItemId>(firstChildOf(firstChildOf(kMove)));
    const struct {
        const char *window, *section, *deleted;
        std::function<bool()> open;
    } cases[] = {
        {"Reply", "Engineering", kSchedule, [&] { return CReplyDlg::Open(pane, Vosk(), client.Load(kSchedule)); }},
        {"Reply", "Tidewater", kMove, [&] { return CReplyDlg::Open(pane, Vosk(), client.Load(deepReply)); }},
        {kInFolder, "Engineering", "Specifications",
         [&] { return CNewSubjectDlg::Open(pane, Vosk(), PostBoxOf("Engineering"), &folder); }},
    };
    for (const auto& [window, section, deleted, open] : cases) {
        SCOPED_TRACE(deleted);
        Follow(section);
        // Looked up before the deletion, while the server still finds the item by its title.
        const ItemId id = server.IdOf(deleted);
        ASSERT_TRUE(open());
        Settle();
        const UiWindow dialog = UiWindow::Find(window);
        // Compares addresses, not text. That works because the table holds kInFolder itself; an
        // equal literal in its place need not match.
        if (window == kInFolder)
            dialog.Item(IDC_COMPOSE_SUBJECT).Enter("Still wanted");
        dialog->GetDlgItem(IDC_COMPOSE_MESSAGE)->SetFocus();
        TypeText("Worth keeping");

        DeleteOnServer(deleted);
        EXPECT_EQ(boxes.Take(), Texts{});
        // The item leaves the cache and the list although a window was opened on it, and the
        // window must get by without it.
        EXPECT_EQ(Vosk().FindCachedItem(id), nullptr);
        EXPECT_EQ(std::ranges::count(DiscussionsOf(section), id), 0);

        dialog.Item("Post").Click();
        // The client knows that the item is gone and says so itself; no AddItem request is sent
        // for any of the cases.
        EXPECT_EQ(boxes.Take(), Texts{kItemGone});
        EXPECT_TRUE(CanPost(dialog));
        EXPECT_EQ(GetMessage(dialog), "Worth keeping");
        boxes.Answer(IDYES);
        dialog.Item("Cancel").Click();
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard});
    }
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST_F(Compose, AListThatTheServerHasReadAgainWhileAReplyHoldsOneOfItsItemsIsReadOnceTheReplyCloses)
{
    const auto discussions = [&] {
        std::vector<ItemId> ids;
        for (const CNodeRef& item : client.LoadChildren(&PostBoxOf("Engineering")))
            ids.push_back(AsItem(item)->GetId());
        return ids;
    };
    const ItemId schedule = server.IdOf(kSchedule);
    const auto reply = static_cast<ItemId>(server.Run("children", {{"item", kSchedule}}).at(0).Number("id"));
    std::vector<ItemId> expected = discussions();
    // Takes the discussion out of a list read before the deletion, which gives the order expected
    // once the list is read again. It must have been there exactly once.
    ASSERT_EQ(std::erase(expected, schedule), 1U);
    ASSERT_FALSE(expected.empty());

    // Ann does not follow the section yet, so she hears of the deletion only as she starts to.
    const UiWindow dialog = OpenReply(reply);
    DeleteOnServer(kSchedule);
    Follow("Engineering");
    Settle();
    // Still listed, though the server has deleted it, because the open reply holds an item below
    // it.
    EXPECT_EQ(std::ranges::count(discussions(), schedule), 1);

    dialog.Item("Cancel").Click();
    ASSERT_FALSE(dialog.Exists());
    Settle();
    // Nobody asks for a refresh: closing the window lets go of the item, and the list then matches
    // the server's.
    EXPECT_EQ(discussions(), expected);
    EXPECT_EQ(Vosk().FindCachedItem(reply), nullptr);
}

TEST_F(Compose, ADeletionThatMeetsAPostingOnItsWayEndsAsTheServerDecided)
{
    // Carried out first, the reply goes with its discussion; refused, it stays in the window to be copied out.
    const struct {
        const char *section, *discussion;
        bool deletedFirst;
    } cases[] = {{"Engineering", kSchedule, false}, {"Tidewater", "Moving to the second floor", true}};
    for (const auto& [section, discussion, deletedFirst] : cases) {
        SCOPED_TRACE(discussion);
        Follow(section);
        const ItemId id = server.IdOf(discussion);
        const UiWindow dialog = OpenReply(discussion);
        TypeText("On its way");
        if (deletedFirst) {
            // Holds back the news of the deletion, so that Ann still sees the discussion and posts
            // to it after the server has removed it.
            server.Fault("withhold", Code::Subscribe);
            DeleteOnServer(discussion);
        }
        server.Fault("withhold", Code::AddItem);
        dialog.Item("Post").Click();
        server.Sync();
        ASSERT_TRUE(dialog.Exists() && !dialog.IsVisible());
        if (!deletedFirst)
            DeleteOnServer(discussion);
        // The discussion has left the cache when the posting went first, and is still there when
        // the news is held back.
        EXPECT_EQ(Vosk().FindCachedItem(id) == nullptr, !deletedFirst);

        server.Run("release");
        server.Sync();
        EXPECT_EQ(Vosk().FindCachedItem(id), nullptr);
        if (!deletedFirst) {
            // The server accepted this reply before the deletion, so the window closes without a
            // notice, although its discussion has gone meanwhile.
            EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
            EXPECT_EQ(host.TakeNotices(), Texts{});
            continue;
        }
        ASSERT_TRUE(PumpUntil([&] { return CanPost(dialog); }));
        EXPECT_EQ(host.TakeNotices(), Texts{kNotAdded});
        // By now the deletion is known, so this try ends in a box and sends nothing.
        dialog.Item("Post").Click();
        EXPECT_EQ(boxes.Take(), Texts{kItemGone});
        EXPECT_EQ(GetMessage(dialog), "On its way");
        boxes.Answer(IDYES);
        dialog.Item("Cancel").Click();
        EXPECT_EQ(boxes.Take(), Texts{kConfirmDiscard});
    }
    // One request for each case; the second click on Post adds none.
    EXPECT_EQ(server.Received(Code::AddItem).size(), 2u);
}

} // namespace
