#include "client/admin/manage_groups_dlg.h"
#include "client/admin/manage_users_dlg.h"
#include "platform/controls/edit.h"
#include "platform/core/text.h"
#include "tests/server/fixture/server_fixture.h"
#include "toolkit/utilw/virtual_list_box.h"

namespace {

constexpr UINT kFind = 2040;
constexpr UINT kName = 185;
constexpr UINT kTitle = 186;
constexpr UINT kEmail = 191;
constexpr UINT kPassword = 2102;
constexpr UINT kGroups = 2095;
constexpr UINT kInGroups = 2097;
constexpr UINT kMembers = 2080;
constexpr UINT kOrigin = 2148;
constexpr UINT kGroupName = 2041;
constexpr UINT kServers = 1001;
constexpr UINT kAvailable = 1003;

constexpr uint8_t kNotAuthorized = 99;
constexpr char kSaveChanges[] = "User has been changed.  Do you want to save changes?";

class Accounts : public CServerFixture {
protected:
    void SetUp() override { ASSERT_EQ(client.LogIn(kAdministrator), ServerError::None); }

    /// `work` must close the dialog.
    void ManageUsers(const std::function<void(UiWindow)>& work)
    {
        const CWhenShown user("Manage Users", work);
        CManageUsersDlg(&host.GetHostWindow(), Vosk()).DoModal();
        server.Sync();
    }

    void ManageGroups(const std::function<void(UiWindow)>& work)
    {
        const CWhenShown user("Manage Groups", work);
        CManageGroupsDlg::Run(&host.GetHostWindow(), Vosk());
        server.Sync();
    }

    void Type(UiWindow dialog, std::string_view name)
    {
        server.Sync();
        dialog.Item(kFind).Enter(name);
        server.Sync();
    }

    void Pick(UiWindow dialog, std::string_view name)
    {
        Type(dialog, name);
        TypeText("\n");
        server.Sync();
    }

    Texts MembersOf(const char* group)
    {
        server.Sync();
        Texts names;
        for (const std::string& id : Split(server.Item(group).Text("members"), ',')) {
            if (!id.empty())
                names.push_back(server.Item(id).Text("title"));
        }
        return names;
    }

    /// Runs New Group, and gives the dialog to `work` once the name is typed.
    static void NewGroup(UiWindow parent, const char* name, const std::function<void(UiWindow)>& work = {})
    {
        const CWhenShown user("New Group", [&](UiWindow dialog) {
            dialog.Item(kGroupName).Enter(name);
            work ? work(dialog) : dialog.Item("OK").Click();
        });
        parent.Item("New...").Click();
    }

    CMessageBoxes boxes;
};

TEST_F(Accounts, ANewUserCanLogInAndJoinsGroupsOnceSaved)
{
    ManageUsers([&](UiWindow dialog) {
        Pick(dialog, "Holt");
        EXPECT_FALSE(dialog.Item("Administrator").IsEnabled());
        Type(dialog, "Zoe Quinn");
        dialog.Item("New").Click();
        EXPECT_EQ(dialog.Item(kName).Text(), "Zoe Quinn");
        dialog.Item(kTitle).Enter("Pilot");
        dialog.Item(kPassword).Enter("harbour7");
        EXPECT_TRUE(dialog.Item(kPassword)->GetStyle() & ES_PASSWORD);
        dialog.Item(kGroups).Select("Managers");
        EXPECT_EQ(boxes.Take(), Texts{"Please save the new user before joining groups"});

        dialog.Item("Save New").Click();
        EXPECT_EQ(dialog.Item(kPassword).Text(), "");
        for (const char* group : {"Managers", "Engineers"}) {
            dialog.Item(kGroups).Select(group);
            dialog.Item("Join >>").Click();
        }
        dialog.Item(kInGroups).Select("Engineers");
        dialog.Item("Resign").Click();
        EXPECT_EQ(dialog.Item(kInGroups).Items(), Texts{"Managers"});
        dialog.Item("Update").Click();
        dialog.Item("Close").Click();
    });

    const ControlLine zoe = server.Item("Zoe Quinn");
    EXPECT_EQ(zoe.Text("job-title"), "Pilot");
    EXPECT_EQ(zoe.Text("department"), "");
    EXPECT_EQ(zoe.Number("administrator"), 0);
    EXPECT_EQ(MembersOf("Managers"), (Texts{"Carla Mendez", "David Lindqvist", "Zoe Quinn"}));
    EXPECT_EQ(MembersOf("Engineers").size(), 3u);
    for (const ControlLine& message : server.Run("received"))
        EXPECT_EQ(BytesFromHex(message.Text("hex")).find("harbour7"), std::string::npos);
    EXPECT_EQ(CTestClient(server).LogIn("Zoe Quinn", "harbour7"), ServerError::None);
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST_F(Accounts, BadNamesAreNotSent)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Please enter a name."},
        {"7 Seas", "User name must begin with an alphabetic character."},
        {"ANON", "This user name is reserved.  Add operation is cancelled."},
    };
    ManageUsers([&](UiWindow dialog) {
        dialog.Item("New").Click();
        for (const auto& [name, message] : cases) {
            dialog.Item(kName).Enter(name);
            dialog.Item("Save New").Click();
            EXPECT_EQ(boxes.Take(), Texts{message});
        }
        Pick(dialog, "Lee");
        dialog.Item(kName).Enter("");
        dialog.Item("Update").Click();
        EXPECT_EQ(boxes.Take(), Texts{"User name must not be blank."});
        boxes.Answer(IDNO);
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(server.Received(Code::AddUser), Texts{});
    EXPECT_EQ(server.Received(Code::StoreUser), Texts{});
}

TEST_F(Accounts, AChangedNameIsAskedAboutAndARefusalKeepsTheFields)
{
    ManageUsers([&](UiWindow dialog) {
        Pick(dialog, "Lee");
        EXPECT_EQ(dialog.Item(kInGroups).Items(), Texts{"Engineers"});
        dialog.Item(kName).Enter("Ann Marie Moss");
        server.Refuse(Code::StoreUser, kNotAuthorized);
        boxes.Answer(IDYES);
        dialog.Item("Close").Click();
        EXPECT_EQ(boxes.Take().at(0), kSaveChanges);
        ASSERT_TRUE(dialog.IsVisible());
        EXPECT_EQ(dialog.Item(kName).Text(), "Ann Marie Moss");

        boxes.Answer(IDYES);
        Pick(dialog, "Webb");
        EXPECT_EQ(dialog.Item(kName).Text(), "Marcus Webb");
        EXPECT_TRUE(dialog.Item("Outside user").IsChecked());

        Pick(dialog, "Moss");
        dialog.Item(kEmail).Enter("moss@example.com");
        boxes.Answer(IDYES);
        dialog.Close();
    });
    const ControlLine ann = server.Item("Ann Moss");
    EXPECT_EQ(ann.Text("middle-name"), "Marie");
    EXPECT_EQ(ann.Text("email"), "moss@example.com");
    EXPECT_EQ(CTestClient(server).LogIn("Ann Moss"), ServerError::None);
}

TEST_F(Accounts, AnEditedUserIsLeftOnlyWhenItsEditsAreSavedOrDropped)
{
    ManageUsers([&](UiWindow dialog) {
        Type(dialog, "novak");
        const UiWindow rows = dialog.Item(IDC_USER_LIST).Item(kVListInnerId);
        const auto choose = [&](const char* row) {
            rows.Select(row);
            server.Sync();
        };
        choose("Novak, Eva");
        // Joining is stored at once and leaves nothing to save.
        dialog.Item(kGroups).Select("Managers");
        dialog.Item("Join >>").Click();
        EXPECT_EQ(MembersOf("Managers"), (Texts{"Carla Mendez", "David Lindqvist", "Eva Novak"}));
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        dialog.Item(kTitle).Enter("Chief engineer");

        boxes.Answer(IDCANCEL);
        choose("Novak, Jan");
        EXPECT_EQ(boxes.Take(), Texts{kSaveChanges});
        EXPECT_EQ(boxes.All().back().buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
        EXPECT_EQ(dialog.Item(kTitle).Text(), "Chief engineer");
        EXPECT_EQ(rows.Selection(), 0);
        EXPECT_TRUE(dialog.Item("Update").IsEnabled());

        boxes.Answer(IDNO);
        choose("Novak, Jan");
        EXPECT_EQ(dialog.Item(kTitle).Text(), "Field technician");
        dialog.Item(kTitle).Enter("Field lead");
        boxes.Answer(IDYES);
        choose("Novak, Eva");
        EXPECT_EQ(boxes.Take(), (Texts{kSaveChanges, kSaveChanges}));
        EXPECT_EQ(dialog.Item(kTitle).Text(), "Hardware engineer");
        EXPECT_EQ(rows.Selection(), 0);

        dialog.Item(kInGroups).Select("Managers");
        dialog.Item("Resign").Click();
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_EQ(server.Item("Eva Novak").Text("job-title"), "Hardware engineer");
    EXPECT_EQ(server.Item("Jan Novak").Text("job-title"), "Field lead");
    EXPECT_EQ(MembersOf("Managers"), (Texts{"Carla Mendez", "David Lindqvist"}));
}

TEST_F(Accounts, AFailedFetchLeavesNobodyToUpdateAndDeleteAsksNothing)
{
    ManageUsers([&](UiWindow dialog) {
        Pick(dialog, "Holt");
        dialog.Item(kPassword).Enter("newword");
        dialog.Item("Update").Click();
        dialog.Item(kTitle).Enter("Chief");
        dialog.Item("Update").Click();
        EXPECT_EQ(boxes.Take(), Texts{});

        server.Refuse(Code::FetchItems, kNotAuthorized);
        Pick(dialog, "Lee");
        EXPECT_EQ(dialog.Item(kTitle).Text(), "");
        EXPECT_FALSE(dialog.Item("Administrator").IsChecked());
        dialog.Item(kTitle).Enter("Nobody's");
        EXPECT_FALSE(dialog.Item("Update").IsEnabled());
        boxes.Take();

        Type(dialog, "Raman");
        dialog.Item(IDC_USER_LIST).Click({30, 6});
        dialog.Item("Delete").Click();
        EXPECT_EQ(dialog.Item(kName).Text(), "");
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(boxes.Take(), Texts{});
    EXPECT_EQ(server.Item(kAdministrator).Text("job-title"), "Chief");
    EXPECT_ANY_THROW(server.Item("Priya Raman"));
}

TEST_F(Accounts, GroupsKeepTheirMembersWhereverTheirRowsSort)
{
    ManageGroups([&](UiWindow dialog) {
        NewGroup(dialog, "Never", [](UiWindow newGroup) { newGroup.Item("Cancel").Click(); });
        NewGroup(dialog, "Crew");
        EXPECT_EQ(dialog.Item(kMembers).Items(), Texts{"<none>"});
        for (const char* name : {"Webb", "Lee", "Lee", "Raman"})
            Pick(dialog, name);
        dialog.Item(kMembers).Select("Raman, Priya");
        dialog.Item("Remove").Click();

        const CWhenShown user("New Group", [](UiWindow rename) {
            rename.Item(kGroupName).Enter("Watch");
            rename.Item("OK").Click();
        });
        dialog.Item("Rename").Click();
        Pick(dialog, "Okafor");
        EXPECT_EQ(dialog.Item(kGroups).Selection(), 2);

        dialog.Item(kGroups).Select("Engineers");
        dialog.Item("Delete").Click();
        EXPECT_EQ(dialog.Item(kGroups).Items(), (Texts{"Managers", "Watch"}));
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(MembersOf("Watch"), (Texts{"Ann Lee", "Ben Okafor", "Marcus Webb"}));
    EXPECT_EQ(MembersOf("Managers"), (Texts{"David Lindqvist", "Carla Mendez"}));
    EXPECT_ANY_THROW(server.Item("Engineers"));
    EXPECT_ANY_THROW(server.Item("Never"));
}

TEST_F(Accounts, AGroupThatDidNotLoadWholeIsNeverStored)
{
    server.Run("delete", {{"item", "David Lindqvist"}});
    ManageGroups([&](UiWindow dialog) {
        // The group's own record, and the last of its members'.
        for (const int skip : {0, 3}) {
            dialog.Item(kGroups).Select("Managers");
            EXPECT_EQ(dialog.Item(kMembers).Items(), Texts{"Mendez, Carla"});
            server.Fault("refuse", Code::FetchItems, {{"skip", skip}, {"value", kNotAuthorized}});
            dialog.Item(kGroups).Select("Engineers");
            EXPECT_EQ(dialog.Item(kMembers).Items(), Texts{});
            for (const char* button : {"Add >>", "Remove", "Rename"})
                EXPECT_FALSE(dialog.Item(button).IsEnabled()) << button;
        }
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(server.Received(Code::StoreItem), Texts{});
}

TEST_F(Accounts, ARefusedGroupGetsNoRow)
{
    ManageGroups([&](UiWindow dialog) {
        server.Refuse(Code::AddItem, kNotAuthorized);
        NewGroup(dialog, "Crew");
        EXPECT_EQ(boxes.Take(), Texts{"Server could not add the item"});
        EXPECT_EQ(dialog.Item(kGroups).Items(), (Texts{"Engineers", "Managers"}));
        EXPECT_EQ(dialog.Item(kMembers).Items(), (Texts{"Lee, Ann", "Novak, Eva", "Okafor, Ben"}));
        dialog.Item("Close").Click();
    });
}

TEST_F(Accounts, AGroupIsObtainedFromAServerThatOffersOne)
{
    ManageGroups([&](UiWindow dialog) {
        NewGroup(dialog, "Pilots", [&](UiWindow newGroup) {
            const auto obtain = [&] {
                newGroup.Item("Create locally").Click();
                newGroup.Item("Obtain from elsewhere").Click();
                newGroup.Item("OK").Click();
                return boxes.Take();
            };
            EXPECT_EQ(obtain(), Texts{"No server selected"});
            server.Run("add-server", {{"name", "HARBOR"}});
            EXPECT_EQ(obtain(), Texts{"No group selected"});
            server.Run("offer", {{"server", "HARBOR"}, {"group", "Crew"}});
            EXPECT_EQ(obtain(), Texts{});
        });
        EXPECT_EQ(dialog.Item(kOrigin).Text(), "HARBOR:Crew");
        dialog.Item("Close").Click();
    });
    EXPECT_EQ(server.Run("source", {{"item", "Pilots"}}).size(), 1u);
}

TEST_F(Accounts, PublishedRowsFollowWhatTheServerAccepts)
{
    server.Run("add-server", {{"name", "HARBOR"}});
    const auto publishedTo = [&] { return server.Run("published-to", {{"item", "Managers"}}).size(); };
    const CWhenShown user("Publish Group", [&](UiWindow dialog) {
        dialog.Item(kServers).Select("HARBOR");
        server.Refuse(Code::Administration, 1);
        dialog.Item("Add >>").Click();
        EXPECT_EQ(boxes.Take(), Texts{"Error publishing group information"});
        EXPECT_EQ(dialog.Item(kAvailable).Items(), Texts{});
        dialog.Item("Add >>").Click();
        EXPECT_EQ(publishedTo(), 1u);

        dialog.Item(kAvailable).Select("HARBOR");
        server.Refuse(Code::Administration, 1);
        dialog.Item("Remove").Click();
        EXPECT_EQ(boxes.Take(), Texts{"Error cancelling publication of group."});
        dialog.Item("Remove").Click();
        EXPECT_EQ(dialog.Item(kAvailable).Items(), Texts{});
        EXPECT_EQ(publishedTo(), 0u);
        dialog.Item("OK").Click();
    });
    ManageGroups([&](UiWindow dialog) {
        dialog.Item(kGroups).Select("Managers");
        dialog.Item("Publish...").Click();
        dialog.Item("Close").Click();
    });
}

TEST_F(Accounts, LosingTheSessionInTheMiddleOfALoadEndsTheDialog)
{
    Vosk().AddViewRef();
    const CWhenShown user("Manage Groups", [&](UiWindow dialog) {
        server.Fault("drop", Code::FetchItems, {{"skip", 2}});
        dialog.Item(kGroups).Select("Engineers");
        EXPECT_FALSE(dialog.IsVisible());
    });
    CManageGroupsDlg::Run(&host.GetHostWindow(), Vosk());
    EXPECT_EQ(server.Received(Code::StoreItem), Texts{});
}

} // namespace
