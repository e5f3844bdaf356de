/*
 * Drives the Section Manager and New Subsection dialogs page by page, and then asks the test
 * server what it holds. Manage and Create set up a script, show the dialog and let the server
 * catch up after it closes; Open switches the page inside a script. Several tests clear the
 * server's record just before OK, so that only what OK sends is compared. The last tests cover
 * failed checks, pages that did not load and a lost link.
 */
#include "client/admin/topic_info_dlg.h"
#include "tests/client/dialogs/directory_rows.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/dialog_check.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kName = 2044;
constexpr UINT kRights = 2051;
// The check box of a right is this number plus its column, so columns 2 to 5 are the boxes 2026 to
// 2029.
constexpr UINT kFirstDefaultRight = 2024;
constexpr UINT kSubscriptions = 2012;
constexpr UINT kServers = 1029;
constexpr UINT kRemoteSections = 1030;
constexpr UINT kPasskey = 1014;

/// The digest of "key1".
constexpr char kPasskeyHash[] = "C2 AD D6 94 BF 94 2D C7 7B 37 65 92 D9 C8 62 CD";

using Tab = CTopicInfoDlg::Tab;
using Grants = std::map<std::string, int64_t>;

/// Adds a user in Select User by typing the name: the first OK adds it, and the second closes.
void ChooseUser(CTestServer& server, UiWindow dialog, const std::string& name)
{
    dialog.Item(IDC_USER_NAME_FILTER).Enter(name);
    // Both waits come before OK, so that whatever the typing set going is finished by then.
    server.Sync();
    Settle();
    dialog.Item(IDOK).Click();
    dialog.Item(IDOK).Click();
}

class SectionDialog : public CServerFixture {
public:
    void Manage(const char* section, std::function<void(UiWindow)> action)
    {
        // Has to exist before the dialog is shown, as the call that shows it returns only after
        // the dialog has closed.
        const CWhenShown shown("Section Manager", std::move(action));
        ShowTopicInfo(nullptr, Vosk(), client.Load<CSection>(section));
        server.Sync();
    }

    void Create(std::function<void(UiWindow)> action)
    {
        const CWhenShown shown("New Subsection", std::move(action));
        ShowNewTopic(nullptr, Vosk(), client.Load<CSection>("Engineering"));
        server.Sync();
    }

    UiWindow Open(UiWindow dialog, Tab tab)
    {
        // The dialog is itself the tab control. The cast to a reference throws if it is of another
        // class, which fails the test.
        auto& host = dynamic_cast<CPolyTab&>(*dialog.operator->());
        const CRect rect = host.GetTabRect(tab);
        // A click in the middle of the tab, so that the page is changed the way a user does it.
        dialog.Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        server.Sync();
        EXPECT_EQ(host.GetCurrentIndex(), tab);
        // The items of a page can be reached through it or through the dialog. The page is the
        // better way for numbers that occur on more than one, such as kPasskey on Publish and
        // Subscribe.
        return *host.GetCurrentPage();
    }

    /// What is inherited is under the empty name.
    Grants GrantsOf(const char* section)
    {
        Grants grants;
        for (const ControlLine& row : server.Run("security", {{"item", section}}))
            grants[row.Text("name")] = row.Number("rights");
        return grants;
    }

    static void ClickCell(UiWindow list, int row, int column)
    {
        const CRect cell = dynamic_cast<CCheckCellListBox&>(*list.operator->()).GetCellRect(row, column);
        // Five pixels in from the corner of the cell.
        list.Click({cell.left + 5, cell.top + 5});
    }

    static void Photograph(UiWindow dialog, const std::string& name)
    {
        // Without the variable this does nothing, so the tests run the same with or without
        // pictures.
        if (const char* directory = std::getenv("VANTRELL_DIALOG_PICTURES"))
            dialog.SavePicture(directory + ("/section-" + name + ".png"));
    }

    CMessageBoxes boxes;
};

TEST(AdminDialogs, AreLaidOutWell)
{
    CheckEveryDialogTemplate();
}

TEST_F(SectionDialog, CreatesASubsectionWithAllThatWasEntered)
{
    server.Run("add-server", {{"name", "HUB"}});
    server.Run("offer", {{"server", "HUB"}, {"section", "Tools"}});
    Create([&](UiWindow dialog) {
        // The spaces are there to be trimmed: the server is asked for "Testing" below.
        dialog.Item(kName).Enter("  Testing ");
        dialog.Item("Allow bulletins").Check(false);
        dialog.Item(2047).Enter("300");
        dialog.Item("No postings over").Check();
        // Set up before the click, since the icon box opens and closes within it.
        const CWhenShown icons("Select Icon", [](UiWindow box) {
            box.Item(120).Select(5);
            Photograph(box, "icons");
            box.Item("OK").Click();
        });
        dialog.Item("Select...").Click();
        Photograph(dialog, "general");

        Open(dialog, Tab::kSecurityTab).Item("to everyone").Click();
        // Clears four rights for everyone. The result is 0x102, which is 0x1D6, the 470 of Ann
        // Lee, less four bits.
        for (const UINT column : {2, 3, 4, 5})
            dialog.Item(kFirstDefaultRight + column).Check(false);

        const UiWindow purge = Open(dialog, Tab::kPurgeTab);
        purge.Item(2056).Check();
        purge.Item(2057).Enter("90");
        purge.Item(2058).Enter("7");
        Photograph(dialog, "purge");

        const UiWindow publish = Open(dialog, Tab::kPublishTab);
        publish.Item("Always").Click();
        publish.Item("May forward").Check();
        publish.Item(kPasskey).Enter("key1");

        const UiWindow subscribe = Open(dialog, Tab::kSubscribeTab);
        subscribe.Item(kRemoteSections).Select("Tools");
        subscribe.Item("High").Click();
        subscribe.Item(kPasskey).Enter("key1");
        Photograph(dialog, "subscribe-to");
        dialog.Item(IDOK).Click();
    });

    const auto expect = [this](const char* command, const ControlFields& fields) {
        // at(0) throws if the server knows no such section or has no such record, so a missing row
        // fails the test as well.
        const ControlLine row = server.Run(command, {{"item", "Testing"}}).at(0);
        for (const auto& [key, value] : fields)
            EXPECT_EQ(row.Text(key), value.text) << command << " " << key;
    };
    expect("item", {{"icon", 5}, {"policies", 13}, {"size-limit", 300}});
    // The 7 typed into 2058 does not arrive: the script checks box 2056 alone, and the age for
    // bulletins is stored as -1.
    expect("item", {{"inactive-purge-age", 90}, {"bulletin-purge-age", -1}});
    expect("publication", {{"permit", 2}, {"may-forward", 1}, {"read-only", 0}, {"passkey", kPasskeyHash}});
    expect("source", {{"section", "Tools"}, {"days", 999}, {"priority", 0}, {"passkey", kPasskeyHash}});
    EXPECT_EQ(GrantsOf("Testing"), (Grants{{"", 0x102}, {"Ann Lee", 470}, {"Everyone", 0x102}}));
    // The passkey may go out only as its digest, so its letters must not occur in any message that
    // the server received.
    for (const ControlLine& message : server.Run("received"))
        EXPECT_EQ(BytesFromHex(message.Text("hex")).find("key1"), std::string::npos);
    EXPECT_EQ(boxes.Take(), Texts{});

    Manage("Testing", [&](UiWindow dialog) {
        // Everyone has a grant too, but it shows as the choice "to everyone" and not as a row of
        // the list.
        EXPECT_EQ(Open(dialog, Tab::kSecurityTab).Item(kRights).Items(), Texts{"Lee, Ann"});
        EXPECT_TRUE(dialog.Item("to everyone").IsChecked());
        EXPECT_EQ(Open(dialog, Tab::kSubscribeTab).Item(2003).Text(), "HUB");
        Photograph(dialog, "subscription-from");
        dialog.Item(IDCANCEL).Click();
    });
}

TEST_F(SectionDialog, AChangeOfServerForgetsTheChosenSection)
{
    server.Run("add-server", {{"name", "HUB"}});
    server.Run("add-server", {{"name", "BARE"}});
    server.Run("offer", {{"server", "HUB"}, {"section", "Tools"}});
    Create([&](UiWindow dialog) {
        dialog.Item(kName).Enter("Testing");
        const UiWindow page = Open(dialog, Tab::kSubscribeTab);
        page.Item(kRemoteSections).Select("Tools");
        // BARE offers no sections. If the choice of Tools outlived the change of server, OK would
        // ask BARE for a section of HUB.
        page.Item(kServers).Select("BARE");
        page.Item(kRemoteSections).Select("<none>");
        server.Run("forget");
        dialog.Item(IDOK).Click();
    });
    EXPECT_EQ(server.Received(Code::Administration), Texts{});
    // The section itself is still created, with the rights it inherits and those of its maker.
    EXPECT_EQ(GrantsOf("Testing"), (Grants{{"", 0xF1D6}, {"Ann Lee", 470}}));
}

TEST_F(SectionDialog, EditsRightsAndDecidesSubscriptions)
{
    // They are numbered from 0x65 on in this order, which the requests at the end rely on.
    for (const char* name : {"BOSTON", "OSLO", "LIMA"})
        server.Run("add-subscription", {{"item", "Engineering"}, {"server", name}, {"section", "Eng"}});
    Manage("Engineering", [&](UiWindow dialog) {
        dialog.Item(kName).Enter("Design");
        const UiWindow rights = Open(dialog, Tab::kSecurityTab).Item(kRights);
        ASSERT_EQ(rights.Items(), (Texts{"Lee, Ann", "Engineers"}));
        // Select User fills its list from the server, so the name is typed only after the rows
        // have loaded.
        CDirectoryRowsWatcher watcher;
        const CWhenShown select("Select User", [&](UiWindow box) {
            watcher.Watch(box, [&](UiWindow loaded) { ChooseUser(server, loaded, "Raman"); });
        });
        dialog.Item("Add...").Click();
        const Texts rows = rights.Items();
        ASSERT_EQ(rows.size(), 3U);
        // The row is looked up by the name as the list shows it, surname first, since its place
        // depends on the list's order.
        ClickCell(rights, static_cast<int>(std::ranges::find(rows, "Raman, Priya") - rows.begin()), 3);
        Photograph(dialog, "security");
        rights.Select("Lee, Ann");
        const CWhenShown info("Personal Information", [](UiWindow box) { box.Close(); });
        dialog.Item("Info...").Click();
        // Cancel answers the question that comes with removing oneself, so Ann Lee keeps her
        // rights. Engineers goes without a question.
        boxes.Answer(IDCANCEL);
        dialog.Item("Remove").Click();
        rights.Select("Engineers");
        dialog.Item("Remove").Click();

        const UiWindow publish = Open(dialog, Tab::kPublishTab);
        const UiWindow list = publish.Item(kSubscriptions);
        list.Select(0);
        publish.Item("Reject").Click();
        // Changes a right of OSLO but decides nothing, so its row still says pending.
        ClickCell(list, 1, 1);
        EXPECT_EQ(list.Items(), (Texts{"BOSTON:Eng (Rejected)", "OSLO:Eng (pending)", "LIMA:Eng (pending)"}));
        Photograph(dialog, "publish");

        EXPECT_TRUE(Open(dialog, Tab::kSubscribeTab).Item(107).IsVisible());
        Photograph(dialog, "local");
        server.Run("forget");
        dialog.Item(IDOK).Click();
    });

    EXPECT_EQ(boxes.Take(), Texts{"Are you sure you want to delete yourself as Section Manager?"});
    EXPECT_EQ(GrantsOf("Design"), (Grants{{"", 470}, {"Ann Lee", 470}, {"Priya Raman", 0x116}}));
    const Texts sent = server.Received(Code::Administration);
    // After the number come three bytes of rights and one of state. BOSTON, 0x65, is sent with
    // state 2, rejected; OSLO, 0x66, with its first right set and state 0, still pending. LIMA was
    // not touched and is not sent.
    EXPECT_EQ(Texts(sent.begin() + 1, sent.end()),
              (Texts{"75 65 00 00 00 00 00 00 02 00", "75 66 00 00 00 01 00 00 00 00"}));
}

TEST_F(SectionDialog, AFailedCheckAndCancelChangeNothing)
{
    Manage("Engineering", [&](UiWindow dialog) {
        // Several faults are entered at once, and each OK stops at the first check that fails. The
        // test then clears them one by one, to see the next.
        dialog.Item(kName).Enter("   ");
        Open(dialog, Tab::kPublishTab).Item("Always").Click();
        Open(dialog, Tab::kSecurityTab).Item("to everyone").Click();
        Open(dialog, Tab::kPurgeTab).Item(2056).Check();
        dialog.Item(2057).Enter("40000");
        server.Run("forget");
        dialog.Item(IDOK).Click();
        EXPECT_EQ(boxes.Take(), Texts{"You must specify a section name."});

        dialog.Item(kName).Enter("Design");
        boxes.Answer(IDNO);
        dialog.Item(IDOK).Click();
        EXPECT_EQ(boxes.Take(), Texts{"Are you sure you want to grant section management rights to everyone?"});

        // Yes gets past the question about everyone to one more box, and that still keeps the
        // dialog open.
        boxes.Answer(IDYES);
        dialog.Item(IDOK).Click();
        EXPECT_EQ(boxes.Take().size(), 2U);
        dialog.Item(IDCANCEL).Click();
    });
    // The record was cleared before the first OK, so none of the three attempts nor Cancel has
    // sent anything.
    EXPECT_EQ(server.Run("received").size(), 0U);
    EXPECT_EQ(client.Load<CSection>("Engineering").GetName(), "Engineering");
}

TEST_F(SectionDialog, PagesThatDidNotLoadSendNothing)
{
    const Grants before = GrantsOf("Engineering");
    // The security page gets no answer and the publish page a refusal, so neither knows the
    // present settings. Sending their empty fields would wipe what the server has.
    server.Fault("withhold", Code::GetSecurity);
    server.Refuse(Code::Administration, 99);
    Manage("Engineering", [&](UiWindow dialog) {
        EXPECT_FALSE(Open(dialog, Tab::kSecurityTab).Item("Add...").IsEnabled());
        EXPECT_FALSE(Open(dialog, Tab::kPublishTab).Item("Always").IsEnabled());
        dialog.Item(IDOK).Click();
    });
    // Lets the withheld answer go, and waits for the server before its record is read.
    server.Run("release");
    server.Sync();
    // OK still stores the section itself. The one administration request is the page's attempt to
    // load, with none to store after it.
    EXPECT_EQ(server.Received(Code::StoreItem).size(), 1U);
    EXPECT_EQ(server.Received(Code::Administration).size(), 1U);
    EXPECT_EQ(GrantsOf("Engineering"), before);
}

TEST_F(SectionDialog, EndsWhenTheLinkDropsWhileAPageLoads)
{
    server.Fault("drop", Code::Administration);
    const CWhenShown shown("Section Manager", [](UiWindow dialog) {
        // Open would go on to use the page after the switch, by which time the dialog may be gone,
        // so the page is selected directly.
        dynamic_cast<CPolyTab&>(*dialog.operator->()).SelectPage(Tab::kPublishTab);
    });
    // Called without Manage, which would wait for the server over a link that has been dropped.
    ShowTopicInfo(nullptr, Vosk(), client.Load<CSection>("Engineering"));
    EXPECT_EQ(server.Received(Code::StoreItem), Texts{});
}

} // namespace
