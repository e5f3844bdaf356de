#include "toolkit/misc/config.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(Config, ReadsNumbersCutsLongValuesAndListsByPrefix)
{
    const CConfig config(
        WriteTestFile("a.ini", "[Vantrell]\nLetters=abc\nEmpty=\nNumber= 42x\nConnectABC=3\nConnectA=1\n"
                               "connectB=2\nConnectAB=" +
                                   std::string(600, 'x')));
    EXPECT_EQ(config.GetInt(CConfig::kAppSection, "Letters", 7), 0);
    EXPECT_EQ(config.GetInt(CConfig::kAppSection, "Empty", 7), 7);
    EXPECT_EQ(config.GetInt(CConfig::kAppSection, "Number", 7), 42);
    EXPECT_EQ(config.GetString("Other", "Number", "none"), "none");
    EXPECT_EQ(config.GetString(CConfig::kAppSection, "ConnectAB").size(), 499u);
    EXPECT_EQ(config.GetPath(CConfig::kAppSection, "ConnectAB"), std::string(600, 'x'));
    EXPECT_EQ(config.GetPath("Other", "Number", "/none"), "/none");
    EXPECT_EQ(config.GetSectionKeys(CConfig::kAppSection, "Connect"), (Strings{"1", std::string(99, 'x')}));
}

TEST(Config, WritesReachTheProgramsProfileAtOnce)
{
    EXPECT_TRUE(CConfig().WriteStringArray("List", "Item", {"a", "", "c"}));
    EXPECT_EQ(CConfig("vantrell.ini").GetString("List", "Item3"), "c");
    EXPECT_TRUE(CConfig::IsPresent("List", "Item2"));
    EXPECT_TRUE(CConfig().DeleteKey("List", "Item2"));
    EXPECT_FALSE(CConfig::IsPresent("List", "Item2"));
    EXPECT_FALSE(CConfig().WriteStringArray("List", "Item", {"two\nlines", "b"}));
}
