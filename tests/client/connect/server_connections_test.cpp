#include "client/connect/server_connections_dlg.h"
#include "tests/client/connect/profile_keys.h"
#include "tests/support/dialog_check.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kList = CServerConnectionsDlg::kListId;
constexpr UINT kName = CServerConnectionsDlg::kNameId;
constexpr UINT kType = CServerConnectionsDlg::kTypeId;
constexpr UINT kServerName = 2034;
constexpr UINT kNetwork = 2032;
constexpr UINT kNodeOrIp = 2033;
constexpr UINT kPhone = 190;
constexpr UINT kZone = 2141;

void Edit(int index, const std::function<void(UiWindow)>& script)
{
    const CWhenShown shown("Server Connections", [&](UiWindow dialog) {
        Settle();
        script(dialog);
    });
    CServerConnectionsDlg::Run(nullptr, index);
}

TEST(ServerConnections, MakesOneOfEachKindAndKeepsThePageThatNewLeaves)
{
    Edit(-1, [](UiWindow dialog) {
        const auto begin = [&](const char* name, const char* type) {
            dialog.Item("New").Click();
            TypeText(name);
            dialog.Item(kType).Select(type);
        };
        TypeText("Lab, west");
        dialog.Item(kNetwork).Enter("0000ABCD");
        dialog.Item(kNodeOrIp).Enter("00C0DFA01234");
        begin("Hall", "NETBIOS");
        dialog.Item(kServerName).Enter("FOR,UM");
        dialog.Item("Two (2)").Click();
        begin("Net", "TCP/IP");
        dialog.Item(kNodeOrIp).Enter("192.0.2.7");
        begin("Home", "Dial-up");
        dialog.Item(kPhone).Enter("9,5550100");
        begin("Mac", "Apple Talk");
        dialog.Item(kServerName).Enter("Forum");
        dialog.Item(kZone).Enter("Attic");
        EXPECT_EQ(dialog.Item(kList).Items(), (Texts{"Lab west", "Hall", "Net", "Home", "Mac"}));
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(GetConnections(), (Texts{"sLab west,#0000ABCD:00C0DFA01234", "nHall,FORUM,2", "tNet,#192.0.2.7",
                                       "aHome,1,2400,9,5550100,<9600 baud Hayes compatible", "kMac,Forum,Attic"}));
}

TEST(ServerConnections, DeletingClosesUpTheKeysOnlyOnOk)
{
    const Texts before{"tOne,a", "tTwo,b", "lKept", "tThree,c", "", "tHidden,d"};
    SetConnections(before);
    for (const char* button : {"Cancel", "OK"}) {
        EXPECT_EQ(GetConnections(), before);
        Edit(1, [&](UiWindow dialog) {
            dialog.Item("Delete").Click();
            EXPECT_EQ(dialog.Item(kName).Text(), "One");
            dialog.Item(button).Click();
        });
    }
    EXPECT_EQ(GetConnections(), (Texts{"tOne,a", "lKept", "tThree,c", "", "", "tHidden,d"}));
}

TEST(ServerConnections, TheLastOneCanBeDeletedAndThereIsNoKeyAfterZ)
{
    SetConnections({"tOnly,a"});
    Edit(0, [](UiWindow dialog) {
        dialog.Item("Delete").Click();
        EXPECT_FALSE(dialog.Item("Delete").IsEnabled());
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(GetConnections(), Texts{});

    SetConnections(Texts(26, "tSame,a"));
    Edit(0, [](UiWindow dialog) {
        EXPECT_FALSE(dialog.Item("New").IsEnabled());
        dialog.Item("Delete").Click();
        EXPECT_TRUE(dialog.Item("New").IsEnabled());
        dialog.Item("Cancel").Click();
    });
}

TEST(ServerConnections, ABadAddressOrNoNameHoldsTheSelection)
{
    SetConnections({"sLab,#:", "tNet,a"});
    CMessageBoxes boxes;
    Edit(0, [&](UiWindow dialog) {
        const struct {
            const char *name, *network, *node, *message;
        } cases[] = {
            {"Lab", "0000ABC", "1", "Network address must be 8 digits"},
            {"Lab", "0000ABCX", "1", "Node address must be 12 digits"},
            {"Lab", "0000ABCX", "00C0DFA0123X", "Network address must contain hex digits only"},
            {"Lab", "0000ABCD", "00C0DFA0123X", "Node address must contain hex digits only"},
            {" ", "0000ABCD", "00C0DFA01234", "Please enter a name for this connection"},
        };
        for (const auto& [name, network, node, message] : cases) {
            dialog.Item(kName).Enter(name);
            dialog.Item(kNetwork).Enter(network);
            dialog.Item(kNodeOrIp).Enter(node);
            dialog.Item(kList).Select(1);
            EXPECT_EQ(dialog.Item(kList).Selection(), 0);
            dialog.Item("OK").Click();
            EXPECT_EQ(boxes.Take(), Texts(2, message));
        }
        dialog.Item("Cancel").Click();
    });
}

TEST(ServerConnections, WhatThePagesCannotShowSurvivesAVisit)
{
    const Texts values{"nHall,FORUM,7", "aHome,8,300,5550100,<14400 baud Hayes compatible", "tNet,talk.example.com"};
    SetConnections(values);
    Edit(0, [](UiWindow dialog) {
        dialog.Item(kList).Select(1);
        dialog.Item(kList).Select(2);
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(GetConnections(), values);
}

TEST(AddressPages, EditTheAddressOfAServersRecord)
{
    const struct {
        int type;
        ServerAddress before;
        UINT control;
        const char *typed, *address;
        uint16_t flag;
    } cases[] = {
        {0, {"FORUM", 0}, kNetwork, "12", "12:", 1},
        {0, {"12:34", 1}, kServerName, "FORUM", "FORUM", 0},
        {1, {"OLD,3", 5}, kServerName, "NEW", "NEW,3", 5},
        {2, {"talk", 0}, kNodeOrIp, "192.0.2.7", "192.0.2.7", 1},
        {3, {"2,9600,1,<2400 baud Hayes compatible", 0}, kPhone, "7", "2,9600,7,<2400 baud Hayes compatible", 0},
        {4, {"Forum:Attic", 0}, kZone, "Cellar", "Forum:Cellar", 0},
    };
    SetConnections({"tNet,a"});
    Edit(-1, [&](UiWindow dialog) {
        auto& host = dynamic_cast<CPolyParent&>(*CWnd::FromHandle(dialog.Handle()));
        for (const auto& [type, before, control, typed, address, flag] : cases) {
            host.SelectPage(type);
            auto& page = dynamic_cast<CAddressPage&>(*host.GetCurrentPage());
            EXPECT_EQ(FindLayoutFaults(page), Texts{});
            ServerAddress server = before;
            page.LoadServer(server);
            page.SaveServer(server);
            EXPECT_FALSE(server.modified) << address;

            dialog.Item(control).Enter(typed);
            page.SaveServer(server);
            EXPECT_EQ(std::tie(server.address, server.flag, server.modified), std::tuple(address, flag, true));
        }
        dialog.Item("Cancel").Click();
    });
}

} // namespace
