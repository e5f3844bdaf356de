/*
 * Checks which drops the outline accepts and what a drop then does. The rule test asks the
 * drop-effect functions about loaded items, without a mouse. Other tests carry a row from its icon
 * to a point with injected mouse input, or hand an item straight to MoveDroppedItem. They then
 * compare the rows shown, the message boxes and the move requests that reached the server, so a
 * section has to be shown before its rows can be used.
 */
#include "client/dialogs/compose_dlg.h"
#include "client/view/item_drag.h"
#include "tests/client/view/outline_fixture.h"
#include "tests/support/hex.h"
#include "toolkit/misc/text_entry_dlg.h"

namespace {

class ItemDrag : public COutlineFixture {
public:
    // Selects the row and presses on its icon; the moves and the release come from a timer while
    // Sync runs. The timer refers to locals of this call, so the drag has to end before Sync
    // returns.
    void Drag(const char* row, CPoint to)
    {
        Select(row);
        const CPoint from = IconOf(row);
        InjectMouse(Ui().Handle(), MouseAction::LeftDown, from);
        // The item's text is fetched first, and a button that is released by then has only clicked.
        CTimer mover;
        mover.Start(1, [&] {
            // A tick that comes during a modal wait, or before the press has registered, does
            // nothing and leaves the work to a later one.
            if (Vosk().GetModalWaitCount() != 0 || !IsKeyDown(VK_LBUTTON))
                return;
            // Stopping first keeps a further tick from sending the same moves again.
            mover.Stop();
            for (const CPoint point : {from + CPoint{10, 0}, to, to})
                InjectMouse(Ui().Handle(), MouseAction::Move, point);
            InjectMouse(Ui().Handle(), MouseAction::LeftUp, to);
        });
        Sync();
    }

    size_t CountMoves() { return server.Received(Code::MoveOrCopy).size(); }
};

TEST_F(ItemDrag, TheRulesAllowWhatTheUserMayDo)
{
    const uint32_t own = server.Post(kUser, "Boat show in March", "", "Mine");
    const uint32_t others = server.Post("Ben Okafor", "TG-200 release schedule", "", "His");
    // The own reply may move to Support but not to Management, nor onto Boat show in March, where
    // it already is. The same goes for the release schedule: it may go to Firmware but not to
    // Engineering, which holds it. An item is also refused on itself, as with Specifications.
    const struct {
        ControlValue item;
        ControlValue target;
        bool allowed;
    } cases[] = {
        {own, "Lunch on Friday", true},
        {own, "Support", true},
        {own, "Management", false},
        {own, "Boat show in March", false},
        {own, "Welcome to Vantrell", false},
        {"Boat show in March", "Engineering", false},
        {others, "Metres or feet?", false},
        {others, "TG200.TXT", true},
        {others, "Sales", false},
        {"TG-200 release schedule", "Firmware", true},
        {"TG-200 release schedule", "Engineering", false},
        {"TG200.TXT", "Firmware", false},
        {"Specifications", "Specifications", false},
        {"Hardware", "Firmware", true},
        {"Engineering", "Firmware", false},
    };
    for (const auto& [item, target, allowed] : cases) {
        const CNodeRef dragged = &client.Load(item);
        EXPECT_EQ(GetItemDropEffect(Vosk(), *AsItem(dragged), client.Load(target)),
                  allowed ? DROPEFFECT_MOVE : DROPEFFECT_NONE)
            << AsItem(dragged)->GetTitle() << " onto " << client.Load(target).GetTitle();
    }

    CItem& personal = *client.Connection().GetPersonalSection();
    EXPECT_EQ(GetItemDropEffect(Vosk(), client.Load(own), personal), DROPEFFECT_NONE);
    EXPECT_EQ(GetTextDropEffect(Vosk(), personal), DROPEFFECT_NONE);
    EXPECT_EQ(GetTextDropEffect(Vosk(), client.Load("Management")), DROPEFFECT_NONE);
    EXPECT_EQ(GetTextDropEffect(Vosk(), client.Load("Specifications")), DROPEFFECT_COPY);
    // The table allows this same reply on Support as a move; here it comes along with a text and a
    // last argument of 0, and the drop has no effect.
    EXPECT_EQ(GetDropEffect(Vosk(), {"text", &client.Load(own)}, client.Load("Support"), 0), DROPEFFECT_NONE);
}

TEST_F(ItemDrag, MovesADiscussionIntoAFolder)
{
    Show("Engineering");
    Open("Specifications");
    // The document lies inside the folder that is dragged, so this drop must not even send a
    // request.
    Drag("Specifications", TextOf("TG200.TXT"));
    EXPECT_EQ(CountMoves(), 0u);

    const int before = *ItemOf("Specifications").GetChildCount();
    Drag("TG-200 release schedule", TextOf("Specifications"));
    EXPECT_EQ(boxes.Take(), Texts{"Are you sure you want to move this item?"});
    EXPECT_EQ(Rows(),
              (Texts{"Specifications", ">TG200.TXT", ">SERIAL.TXT", ">Metres or feet?", ">TG-200 release schedule"}));
    // One row was added but the count grows by 6, because it takes in what lies below the
    // discussion as well as the discussion itself.
    EXPECT_EQ(*ItemOf("Specifications").GetChildCount(), before + 6);

    CFlat expected;
    expected.WriteU32(server.IdOf("TG-200 release schedule")).WriteU32(server.IdOf("Engineering") + 1);
    EXPECT_EQ(server.Received(Code::MoveOrCopy), Texts{Hex(expected.WriteU32(server.IdOf("Specifications"))) + " 00"});
}

TEST_F(ItemDrag, AReplyThatLeavesItsDiscussionGetsATitle)
{
    Show("Engineering");
    Open("TG-200 release schedule");
    // Cancel has to come first: it sends nothing and leaves the reply in its place, so the second
    // round can drag the same row and bring the count to 1.
    for (const UINT button : {IDCANCEL, IDOK}) {
        CWhenShown question("Discussion Name", [&](UiWindow dialog) {
            EXPECT_EQ(dialog.Item(CTextEntryDlg::kTextId).Text(), "TG-200 release schedule");
            dialog.Item(CTextEntryDlg::kTextId).Enter("The manual");
            dialog.Item(button).Click();
        });
        Drag("I need a", TextOf("Specifications"));
        EXPECT_EQ(CountMoves(), button == IDOK ? 1u : 0u);
    }
    EXPECT_ANY_THROW(Row("I need a"));
    EXPECT_EQ(ItemOf("TG-200 release schedule").GetChildCount(), 3);
    Open("Specifications");
    EXPECT_EQ(ItemOf("The manual").GetParent(), &ItemOf("Specifications"));
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(ItemDrag, AReplyDroppedOnItsOwnSectionIsListedInItsTurn)
{
    Show("Firmware");
    Open("Filtering out the waves");
    CWhenShown question("Discussion Name", [&](UiWindow dialog) {
        dialog.Item(CTextEntryDlg::kTextId).Enter("Median");
        dialog.Item(IDOK).Click();
    });
    // On its own section the reply becomes a discussion named Median. It has to appear between the
    // two others, so adding it at the end of the list would fail.
    MoveDroppedItem(List(), Vosk(), ItemOf("Try the median"), *stand->GetCurrentSection());
    Sync();
    EXPECT_EQ(Rows(), (Texts{"Filtering out the waves", "Median", "Build 41 is on the server"}));
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(ItemDrag, ARefusedMoveShowsTheItemAgain)
{
    for (const char* const section : {"Hardware", "Firmware"}) {
        Show(section);
        const Texts rows = Rows();
        server.Refuse(Code::MoveOrCopy, 1);
        MoveDroppedItem(List(), Vosk(), ItemOf(rows.front()), client.Load("Engineering"));
        Sync();
        EXPECT_EQ(Rows(), rows);
        EXPECT_TRUE(boxes.Take().back().starts_with("The server could not move the specified item."));
    }
}

TEST_F(ItemDrag, AnotherVoskTakesNoItem)
{
    CTestClient second(server);
    ASSERT_EQ(second.LogIn(kAdministrator), ServerError::None);
    List().MoveWindow(0, 0, 520, 150);
    // The second outline begins at y 150, right below the shortened list, so the drop at y 158
    // lands 8 pixels inside it.
    COutlineStand other(second.Vosk(), {0, 150, 520, 300}, stand.get());
    other.Show(&second.Load<CSection>("Engineering"));
    Show("Firmware");
    Drag("Filtering out the waves", {40, 158});
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_EQ(CountMoves(), 0u);
}

TEST_F(ItemDrag, DroppedTextOpensAReplyOrASubject)
{
    Show("Engineering");
    for (const auto& [row, hasSubject] : {std::pair{"Specifications", true}, {"TG-200 release schedule", false}}) {
        InjectTextDrop(Ui().Handle(), TextOf(row), "Dropped words");
        Sync();
        // The new draft is found through the focus. It is destroyed at the end of the round, so
        // the next one cannot find the old draft.
        auto* const draft = dynamic_cast<CComposeDlg*>(CWnd::GetFocus()->GetTopLevelWindow());
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->GetDlgItemText(IDC_COMPOSE_MESSAGE), "Dropped words");
        EXPECT_EQ(draft->GetRepliedItem(), hasSubject ? nullptr : &ItemOf(row));
        draft->DestroyWindow();
    }
}

} // namespace
