/*
 * Drives the Manage Servers dialog as a user would, over a test server that starts out with the
 * servers NORTH and SOUTH. Open runs the dialog and hands it to a script once the first definition
 * has loaded. The tests then compare three things: what the dialog shows, which message boxes came
 * up, and what the server itself holds. Answers to questions are given before the click that
 * brings the question.
 */
#include "client/admin/manage_servers_dlg.h"
#include "tests/server/fixture/server_fixture.h"

namespace {

using Dlg = CManageServersDlg;

constexpr UINT kHostNameId = 2034;
constexpr int kTcp = 2;
constexpr char kChangedQuestion[] = "Server definition has been changed.  Save changes?";
constexpr char kNotUpdated[] = "Error updating server replication information";

class ManageServers : public CServerFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(client.LogIn(kAdministrator), ServerError::None);
        // Added in this order, NORTH is row 0 of the list and SOUTH row 1.
        server.Run("add-server", {{"name", "NORTH"}, {"type", kTcp}, {"address", "north.example"}});
        server.Run("add-server", {{"name", "SOUTH"}, {"type", kTcp}, {"address", "south.example"}});
    }

    /// The script starts with the first server shown, and has to end the dialog.
    void Open(const std::function<void(UiWindow)>& script)
    {
        // Set up before Run, which does not return until the dialog has ended, so the script has
        // to be waiting for it.
        const CWhenShown shown("Manage Servers", [&](UiWindow dialog) {
            // Update is enabled once the definition of the selected server has arrived. A script
            // that started earlier could type into fields that are still to be filled.
            ASSERT_TRUE(PumpUntil([&] { return dialog.Item("Update").IsEnabled(); }));
            script(dialog);
            EXPECT_FALSE(dialog.Exists());
        });
        Dlg::Run(nullptr, Vosk());
    }

    Texts Addresses()
    {
        // Asked of the server, not read from the dialog, so it shows what was really stored.
        Texts addresses;
        for (const ControlLine& row : server.Run("servers"))
            addresses.push_back(row.Text("address"));
        return addresses;
    }

    CMessageBoxes boxes;
};

} // namespace

TEST_F(ManageServers, TheServerHoldsANewDefinitionAsItWasEntered)
{
    Open([&](UiWindow dialog) {
        // Typing a name takes the selection off the list, but does not begin a definition: until
        // New is pressed, choosing a type only brings the message.
        dialog.Item(Dlg::kNameId).Enter("East");
        EXPECT_EQ(dialog.Item(Dlg::kListId).Selection(), -1);
        dialog.Item(Dlg::kTypeId).Select("NETBIOS");
        EXPECT_EQ(boxes.Take(), Texts{"Please enter a server name and press new."});

        dialog.Item("New").Click();
        dialog.Item(Dlg::kTypeId).Select("TCP/IP");
        dialog.Item(kHostNameId).Enter("east.example");
        dialog.Item(Dlg::kPasskeyId).Enter("A");
        // Bar 0 is the high priority and bar 2 the low one, as the checks below show. Bar 1 is
        // left alone and has to arrive empty.
        dialog.Item(Dlg::kTimeBarIds[0])->SendMessage(WM_COMMAND, CTimeBar::kSetAll);
        dialog.Item(Dlg::kTimeBarIds[2])->SendMessage(WM_COMMAND, CTimeBar::kEvery8Hours);
        dialog.Item("Save New").Click();

        EXPECT_EQ(dialog.Item(Dlg::kListId).Items(), (Texts{"NORTH", "SOUTH", "EAST"}));
        // After saving, the dialog goes back to the first server.
        EXPECT_EQ(dialog.Item(kHostNameId).Text(), "north.example");
        dialog.Item("Close").Click();
    });

    const ControlLine east = server.Run("servers").at(2);
    EXPECT_EQ(east.Text("name"), "EAST");
    EXPECT_EQ(east.Number("type"), kTcp);
    EXPECT_EQ(east.Text("address"), "east.example");
    // The server holds 16 bytes for the passkey, not the letter that was entered.
    EXPECT_EQ(east.Text("passkey"), "0C C1 75 B9 C0 F1 B6 A8 31 C3 99 E2 69 77 26 61");
    EXPECT_EQ(east.Text("high"), "FFFFFFFF FFFFFFFF FFFFFFFF");
    EXPECT_EQ(east.Text("medium"), "00000000 00000000 00000000");
    // Every 8 Hours sets one bit in each of the three 32-bit words. So 32 bits span eight hours,
    // and one bit is a quarter of an hour.
    EXPECT_EQ(east.Text("low"), "00000001 00000001 00000001");
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(ManageServers, ADefinitionThatExistsAlreadyIsDropped)
{
    Open([&](UiWindow dialog) {
        // Small letters, to show that the name still counts as that of SOUTH.
        dialog.Item(Dlg::kNameId).Enter("south");
        dialog.Item("New").Click();
        dialog.Item("Save New").Click();
        EXPECT_EQ(boxes.Take(), Texts{"Server already exists"});
        EXPECT_EQ(dialog.Item(Dlg::kListId).Items(), (Texts{"NORTH", "SOUTH"}));

        // With the new definition dropped, NORTH is the one selected, so the first Delete leaves
        // SOUTH and the second empties the list.
        dialog.Item("Delete").Click();
        EXPECT_EQ(Addresses(), Texts{"south.example"});
        dialog.Item("Delete").Click();
        EXPECT_EQ(dialog.Item(Dlg::kListId).Items(), Texts{});
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        dialog.Item("Close").Click();
    });
}

TEST_F(ManageServers, EveryKindOfChangeBringsTheQuestion)
{
    const std::function<void(UiWindow)> changes[] = {
        [](UiWindow dialog) { dialog.Item(kHostNameId).Enter("x"); },
        [](UiWindow dialog) { dialog.Item(Dlg::kPasskeyId).Enter("x"); },
        [](UiWindow dialog) { dialog.Item(Dlg::kTypeId).Select("Dial-up"); },
        [](UiWindow dialog) {
            dialog.Item(Dlg::kTimeBarIds[1]).Click({40, 15});
        },
        [](UiWindow dialog) { dialog.Item(Dlg::kNameId).Enter("x"); },
    };
    // Escape and the close box ask as Close does.
    const std::function<void(UiWindow)> closes[] = {
        [](UiWindow) { PressMnemonic('C'); },
        [](UiWindow) { PressKey(VK_ESCAPE); },
        [](UiWindow dialog) { dialog.Close(); },
    };
    // Five changes share three ways of closing by remainder: changes 0 and 3 close by the
    // mnemonic, 1 and 4 by Escape, and 2 by the close box.
    for (size_t i = 0; i < std::size(changes); ++i) {
        Open([&](UiWindow dialog) {
            changes[i](dialog);
            boxes.Answer(IDNO);
            closes[i % std::size(closes)](dialog);
        });
        // One box for each pass. After the answer No the dialog closes without storing, so the
        // addresses below are the old ones.
        EXPECT_EQ(boxes.Take().size(), 1u) << i;
    }
    EXPECT_EQ(Addresses(), (Texts{"north.example", "south.example"}));
}

TEST_F(ManageServers, AnEditIsStoredOnTheWayOutAndKeptWhenThatIsRefused)
{
    Open([&](UiWindow dialog) {
        dialog.Item(kHostNameId).Enter("one");
        // Leaving the row stores the edit first. As that is refused, the selection goes back to
        // row 0 and the edit is kept.
        server.Refuse(Code::Administration, 1);
        dialog.Item(Dlg::kListId).Select(1);
        EXPECT_EQ(dialog.Item(Dlg::kListId).Selection(), 0);

        server.Refuse(Code::Administration, 1);
        // Yes stores again, and a second refusal keeps the dialog open. That makes three boxes:
        // refusal, question, refusal.
        boxes.Answer(IDYES);
        dialog.Item("Close").Click();
        EXPECT_EQ(boxes.Take(), (Texts{kNotUpdated, kChangedQuestion, kNotUpdated}));

        // Nothing is refused now, so leaving the row stores "one".
        dialog.Item(Dlg::kListId).Select(1);
        dialog.Item("Update").Click();
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        dialog.Item(kHostNameId).Enter("two");
        EXPECT_TRUE(dialog.Item("Update").IsEnabled());
        // Typing a new name also leaves SOUTH, and stores "two" without a click on Update.
        dialog.Item(Dlg::kNameId).Enter("x");
        EXPECT_EQ(Addresses(), (Texts{"one", "two"}));
        boxes.Answer(IDNO);
        dialog.Close();
        EXPECT_EQ(boxes.Take(), Texts{"New server definition has not be saved.  Save it?"});
    });
}

TEST_F(ManageServers, ADefinitionThatDidNotLoadIsNeverStored)
{
    Open([&](UiWindow dialog) {
        // The definition of SOUTH arrives cut short. Storing the fields after that would overwrite
        // the server's good copy with a partial one, so neither leaving the row nor closing may
        // send the edit.
        server.Fault("cut", Code::Administration, {{"skip", 1}, {"value", 3}});
        dialog.Item(Dlg::kListId).Select(1);
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        dialog.Item(kHostNameId).Enter("x");
        dialog.Item(Dlg::kListId).Select(0);
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(Addresses(), (Texts{"north.example", "south.example"}));
}

TEST_F(ManageServers, EndsWhenTheLinkDropsDuringAWait)
{
    Open([&](UiWindow dialog) {
        server.Fault("drop", Code::Administration);
        dialog.Item(Dlg::kListId).Select(1);
        // The script closes nothing here; the dialog has to end by itself once the link is gone.
        EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
    });
}
