/*
 * Runs the outline's commands by id, key and mouse, and checks the rows, the enabled states, the
 * dialogs and what the server holds afterwards. A command acts on the selected row or chip, so a
 * test shows a section and selects something before it runs one. Dialogs are answered by handlers
 * set up before the command, while a draft stays open until PostDraft fills it in, sends it and
 * gives the focus back to the list.
 */
#include "client/base/command_ids.h"
#include "client/dialogs/compose_dlg.h"
#include "client/view/outline_dialogs.h"
#include "platform/core/clock.h"
#include "platform/frames/test_menus.h"
#include "platform/window/clipboard.h"
#include "tests/client/view/outline_fixture.h"

using namespace Command;

namespace {

// Keeps the text that an update handler sets, so the content of a status pane can be checked
// without a status bar.
class CPaneState : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void SetText(std::string_view shown) override { text = shown; }

    std::string text;
};

class OutlineCommands : public COutlineFixture {
public:
    // The draft is found through the focus, so this has to be called before another window takes
    // it.
    static UiWindow Draft() { return UiWindow::Focused()->GetTopLevelWindow()->GetSafeHwnd(); }

    // A null subject or text leaves that field as the draft opened with it: replies are posted
    // without entering a subject, and a pasted draft already has its text.
    void PostDraft(const char* subject, const char* text)
    {
        const UiWindow draft = Draft();
        if (subject)
            draft.Item(IDC_COMPOSE_SUBJECT).Enter(subject);
        if (text)
            draft.Item(IDC_COMPOSE_MESSAGE).Enter(text);
        draft.Item(IDOK).Click();
        Sync();
        stand->SetActiveWindow();
        List().SetFocus();
    }
};

TEST_F(OutlineCommands, PostsSubjectsAndRepliesWhereTheSelectionIs)
{
    Show("Archive");
    Run(kNewSubject);
    PostDraft("Old charts", "Who keeps them?");
    Select("Old charts");
    Run(kReply);
    PostDraft(nullptr, "I do myself");
    Select("I do myself");
    Run(kReply);
    PostDraft(nullptr, "In the cellar");
    // A reply is selected here, but the new subject goes into the section and not below that
    // reply. In a folder, as further down, it goes into the folder.
    Run(kNewSubject);
    PostDraft("Old logs", "And these?");
    EXPECT_EQ(Rows(), (Texts{"Old charts", ">I do myself", ">In the cellar", "Old logs"}));

    Show("Engineering");
    Open("Specifications");
    Select("Metres or feet?");
    Run(kNewSubject);
    PostDraft("Colour", "Grey?");
    EXPECT_EQ(server.Item("Colour").Number("parent"), server.IdOf("Specifications"));
    EXPECT_EQ(Rows().at(4), ">Colour");
}

TEST_F(OutlineCommands, PastesAsAReplyOnlyWhereOneIsTaken)
{
    SetClipboardText("From the clipboard");
    Show("Tidewater");
    // The first title takes no reply, so the paste becomes a subject and needs a title typed in.
    // For the second, the reply is already chosen when the dialog opens.
    for (const auto& [title, mayReply] :
         {std::pair{"Welcome to Vantrell", false}, {"Moving to the second floor", true}}) {
        Select(title);
        CWhenShown pasteAs("Paste As", [&](UiWindow dialog) {
            EXPECT_EQ(dialog.Item(IDC_PASTE_AS_REPLY).IsEnabled(), mayReply);
            EXPECT_EQ(dialog.Item(IDC_PASTE_AS_REPLY).IsChecked(), mayReply);
            dialog.Item(IDOK).Click();
        });
        Run(ID_EDIT_PASTE);
        PostDraft(mayReply ? nullptr : "Pasted", nullptr);
    }
    EXPECT_EQ(server.Item("Pasted").Text("text"), "From the clipboard");
    EXPECT_EQ(ItemOf("From the clipboard").GetParent(), &ItemOf("Moving to the second floor"));
}

TEST_F(OutlineCommands, AreEnabledByTheItemAndTheRights)
{
    // The order of the cases matters: Specifications and TG200.TXT are opened by the first "v1"
    // case and stay open, which is how the later cases find v2 and SERIAL.TXT without opening
    // anything. The locked SERIAL.TXT can be unlocked, but neither locked again nor updated.
    const struct {
        const char* section;
        Texts opened;
        const char* row;
        UINT command;
        bool enabled;
    } cases[] = {
        {"Tidewater", {}, "Welcome to Vantrell", kReply, false},
        {"Tidewater", {}, "Welcome to Vantrell", kMark, false},
        {"Tidewater", {}, "Moving to the second floor", kReply, true},
        {"Tidewater", {}, "Moving to the second floor", kDelete, false},
        {"Tidewater", {}, "Moving to the second floor", kDrop, false},
        {"Personal", {}, "A second engineer for firmware", kDrop, true},
        {"Personal", {}, "A second engineer for firmware", kNewFolder, false},
        {"Engineering", {}, "Specifications", kReply, false},
        {"Engineering", {}, "Specifications", ID_EDIT_COPY, false},
        {"Engineering", {}, "Specifications", kDelete, true},
        {"Engineering", {"Specifications", "TG200.TXT"}, "v1", kDelete, true},
        {"Engineering", {}, "v2", kDelete, false},
        {"Engineering", {}, "v2", kLock, true},
        {"Engineering", {}, "v2", kUnlock, false},
        {"Engineering", {}, "v2", kAddFile, false},
        {"Engineering", {}, "SERIAL.TXT", kAddFile, true},
        {"Engineering", {}, "SERIAL.TXT", kLock, false},
        {"Engineering", {}, "SERIAL.TXT", kUpdate, false},
        {"Engineering", {}, "SERIAL.TXT", kUnlock, true},
        {"Engineering", {}, "Metres or feet?", kView, false},
        {"Engineering", {}, "v3 (Current)", kDelete, false},
    };
    for (const auto& [section, opened, row, command, enabled] : cases) {
        Show(section);
        for (const std::string& title : opened)
            Open(title);
        Select(row);
        EXPECT_EQ(IsEnabled(command), enabled) << row << " " << command;
    }
    CSection& engineering = *stand->GetCurrentSection();
    // The table expects unlocking to be enabled on this row. With the right to post alone it no
    // longer is, so it depends on the rights in the section.
    engineering.SetRights(SectionRight::Post);
    Select("SERIAL.TXT");
    EXPECT_FALSE(IsEnabled(kUnlock));
    Show("Management");
    EXPECT_FALSE(IsEnabled(kNewSubject));
}

TEST_F(OutlineCommands, DeletesOnesOwnChildlessReplyAfterAsking)
{
    const uint32_t reply = server.Post(kUser, "Boat show in March", "", "Count me out");
    Show("Sales");
    Open("Boat show in March");
    Select("I can do");
    // This reply may not be deleted, and the key does not even ask: the two questions taken at the
    // end both belong to the other reply.
    PressKey(VK_DELETE);
    Select("Count me out");
    // No comes first and keeps all three rows, so the same reply is still there to be deleted by
    // Yes.
    for (const int answer : {IDNO, IDYES}) {
        boxes.Answer(answer);
        PressKey(VK_DELETE);
        Sync();
        EXPECT_EQ(Rows().size(), answer == IDYES ? 2u : 3u);
    }
    EXPECT_EQ(boxes.Take(), Texts(2, "Are you sure you want to delete this message?"));
    EXPECT_ANY_THROW(server.Item(reply));
}

TEST_F(OutlineCommands, AReplyThatTheServerKeepsComesBackToItsRow)
{
    server.Post(kUser, "Boat show in March", "", "Count me out");
    // A second reply stands after the one to be deleted, so a row that came back at the end of the
    // list instead of in its place would be noticed.
    server.Post(kUser, "Boat show in March", "", "Count me in");
    Show("Sales");
    Open("Boat show in March");
    const Texts shown = Rows();
    Select("Count me out");
    server.Refuse(Code::DeleteItem, 99);
    boxes.Answer(IDYES);
    PressKey(VK_DELETE);
    Sync();
    EXPECT_EQ(Rows(), shown);
    // Box 0 is the question, box 1 the report of the refusal.
    EXPECT_EQ(boxes.Take().at(1), "The server could not delete/drop the specified item.  Contact the server "
                                  "administrator for more information.");
}

TEST_F(OutlineCommands, TheCountsThatTheServerSendsWhileADeletionWaitsHold)
{
    CTestClock clock;
    const uint32_t reply = server.Post(kUser, "Boat show in March", "", "Count me out");
    Show("Sales");
    CItem& deleted = client.Load(reply);
    CItem& section = client.Load("Sales");
    server.Refuse(Code::DeleteItem, 99);
    server.Fault("withhold", Code::DeleteItem);
    // Called directly, this asks no question, so the one box taken at the end is the report of the
    // refusal.
    ASSERT_TRUE(Vosk().DeleteItem(deleted, RemovalKind::Delete));
    Sync();

    // Another posting, unseen, has the subscription bring the section's count.
    server.Post("Ben Okafor", "Sales", "Price list", "Is there a new one?");
    // Moving the test clock on makes the subscription due while the answer to the deletion is
    // still withheld.
    clock.Advance(7000);
    Sync();
    ASSERT_EQ(server.Received(Code::Subscribe).size(), 1u);
    // "Boat show in March", its two replies and "Price list".
    ASSERT_EQ(section.GetChildCount(), 4);
    server.Run("release");
    Sync();
    EXPECT_EQ(boxes.Take().size(), 1u);
    // The count of 4 that came from the server already includes the reply. If the refusal added it
    // once more, this would be 5.
    EXPECT_EQ(section.GetChildCount(), 4);
}

TEST_F(OutlineCommands, TheDeleteKeyOffersToDropAPrivateDiscussion)
{
    Show("Personal");
    Open("A second engineer for firmware");
    CWhenShown question("Delete Private Discussion", [](UiWindow dialog) { dialog.Item("Drop").Click(); });
    PressKey(VK_DELETE);
    Sync();
    EXPECT_EQ(Rows(), Texts{});
    EXPECT_EQ(server.Received(Code::DropItem).size(), 1u);
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(OutlineCommands, EveryMarkCommandTogglesTheDiscussionsNormalMark)
{
    Show("Sales");
    Open("Boat show in March");
    Select("I can do");
    // The three commands do the same here: the first run sets level 2, the second takes it back to
    // 0, so the next command starts unmarked. The mark goes to the discussion although a reply is
    // selected.
    for (const UINT command : {kMarkHigh, kMarkLow, kMarkNone}) {
        for (const int level : {2, 0}) {
            Run(command);
            EXPECT_EQ(server.Run("item", {{"item", "Boat show in March"}, {"user", kUser}}).at(0).Number("level"),
                      level);
        }
    }
}

TEST_F(OutlineCommands, ShowsAThreadInFullAsSummariesAndClosed)
{
    Show("Support");
    const char* const title = "Gauge on the north pier reads low";
    Select(title);
    Run(kShowAll);
    EXPECT_GT(Posted("It was the").GetHeight(), 50);
    Run(kShowSummaries);
    EXPECT_LT(Posted("It was the").GetHeight(), 25);
    Select("It was the");
    // The selected reply loses its row, so the selection has to move up to the discussion.
    Run(kCollapseThread);
    EXPECT_EQ(Rows(), Texts{title});
    EXPECT_EQ(Current(), title);
}

TEST_F(OutlineCommands, AChipHasItsOwnMenuAndSize)
{
    Show("Hardware");
    Open("Battery life in the cold");
    const auto menuAt = [&](CPoint point) {
        Texts labels;
        CTimer closer;
        // An open menu holds up RightClick until it is closed, so the timer has to be running
        // before the click. It reads the labels once the menu is there and ends it with 0,
        // choosing no command.
        closer.Start(1, [&] {
            if (GetTrackedMenu().IsNull())
                return;
            for (const MenuItem& item : GetTrackedMenu().GetItems())
                labels.push_back(item.text);
            EndTrackedMenu(0);
        });
        Ui().RightClick(point);
        return labels;
    };
    EXPECT_EQ(menuAt({200, 250}), (Texts{"New Subject...", "New Folder..."}));
    EXPECT_EQ(menuAt(Posted("Battery life in the cold").chips.at(0).CenterPoint()).at(0), "View");

    // The right click has selected the chip, and it stays selected after the menu closes, so the
    // size shown and the disabled Delete are those of the attachment.
    CPaneState size(ID_INDICATOR_SIZE);
    size.DoUpdate(List(), false);
    EXPECT_EQ(size.text, "1k");
    EXPECT_FALSE(IsEnabled(kDelete));
    EXPECT_EQ(menuAt(TextOf("Battery life in the cold")).at(0), "Reply...");
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    EXPECT_EQ(List().GetSelectedChip()->GetName(), "BATTERY.TXT");
}

} // namespace

TEST_F(OutlineCommands, AClickOnTheAuthorShowsWhoWroteIt)
{
    constexpr UINT kNameField = 185;
    Show("Tidewater");
    const CPostedRow& row = Posted("Welcome to Vantrell");
    ASSERT_FALSE(row.authorRect.IsRectEmpty());
    std::string name;
    {
        // The handler fills name by reference and closes the dialog, and the block ends the
        // handler before the name is compared.
        CWhenShown information("Personal Information", [&](UiWindow dialog) {
            name = dialog.Item(kNameField).Text();
            dialog.Close();
        });
        Ui().Click(row.authorRect.CenterPoint());
        Sync();
    }
    EXPECT_EQ(name, "Grace Holt");
    // The click that opens the information must also select the row.
    EXPECT_EQ(Current(), "Welcome to Vantrell");
}
