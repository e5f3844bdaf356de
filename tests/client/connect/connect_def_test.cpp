#include "client/connect/client_sessions.h"
#include "client/connect/connect_def_list.h"
#include "client/connect/transport_registry.h"
#include "platform/core/clock.h"
#include "tests/client/connect/profile_keys.h"
#include "tests/support/hex.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

TEST(ConnectDef, ValuesAreWrittenBackInTheirRegularForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sLab,#0000ABCD:00C0DFA01234", "sLab,#0000ABCD:00C0DFA01234"},
        {"sLab,FORUM", "sLab,FORUM"},
        {"nLab,FORUM,7", "nLab,FORUM,7"},
        {"nLab,FORUM", "nLab,FORUM,0"},
        {"nLab,FORUM,x", "invalid"},
        {"tLab,#", "tLab,#"},
        {"tLab,talk.example.com", "tLab,talk.example.com"},
        {"aHome,1,115200,9,,5550100,<Fast, new", "aHome,1,115200,9,,5550100,<Fast, new"},
        {"aHome,8,300,5550100", "aHome,8,300,5550100,<"},
        {"aHome,1,115201,5550100,<", "invalid"},
        {"aHome,1,299,5550100,<", "invalid"},
        {"aHome,9,9600,5550100,<", "invalid"},
        {"aHome,11,9600,5550100,<", "invalid"},
        {"kMac,Forum@Second floor", "kMac,Forum,Second floor"},
        {"xLab,FORUM", "invalid"},
        {"t", "invalid"},
    };
    for (const auto& [value, written] : cases) {
        const auto def = CConnectDef::Parse(value);
        EXPECT_EQ(def ? def->GetProfileValue() : "invalid", written) << value;
    }
}

TEST(ConnectDef, ANumericSpxAddressGivesItsBytes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sLab,#0000ABCD:00c0dfA01234", "00 00 AB CD 00 C0 DF A0 12 34 00 00 00 00"},
        {"sLab,#0000ABCD:123", "00 00 AB CD 12 00 00 00 00 00 00 00 00 00"},
    };
    for (const auto& [value, hex] : cases)
        EXPECT_EQ(Hex(dynamic_cast<CSpxConnectDef&>(*CConnectDef::Parse(value)).GetIpxAddress()), hex);
}

TEST(ConnectDef, AModemSpeedAboveWhatTheLineTakesCallsAt9600)
{
    CTestClock clock;
    clock.SetIdleStep(50);
    CScriptedModem modem;
    modem.line.UseAsPort(1);
    modem.answers["ATD"] = "";
    CMessageBoxes boxes;

    const auto def = CConnectDef::Parse("aHome,1,115200,5550100,<");
    ASSERT_TRUE(def);
    EXPECT_TRUE(def->Open({}));
    EXPECT_TRUE(PumpUntil([&] { return !modem.commands.empty() && modem.commands.back() == "ATDT5550100"; }));
    EXPECT_EQ(modem.line.GetSpeed(), 9600);
    EXPECT_EQ(boxes.Take(), Texts{});
    DeleteTransportRegistry();
}

TEST(ConnectDefList, SkipsWhatItCannotUseAndWarnsOnce)
{
    CMessageBoxes boxes;
    SetConnections({"tOne,a", "lKept", "aBad,9,9600,1,<", "tTwo,b", "xUnknown", "tHidden,c"});
    for (int time = 0; time < 2; ++time) {
        const CConnectDefList list = LoadConnectionDefs();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list[1].GetName() + list[1].GetKey(), "TwoConnectD");
    }
    ASSERT_EQ(boxes.All().size(), 1u);
    EXPECT_TRUE(boxes.All()[0].text.ends_with("at least partially corrupt."));
}
