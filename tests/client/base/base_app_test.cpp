/*
 * Writes trace settings to the profile, starts the application and compares the lines that reach
 * standard error.
 */
#include "client/base/base_app.h"

#include "platform/system/profile.h"

#include <gtest/gtest.h>

TEST(BaseApp, WritesTheLinesThatItsSettingsLetThrough)
{
    const CProfile profile;
    profile.WriteInt("Vantrell", "trace", 1);
    profile.WriteInt("Trace Options", "Level", 0x103);
    profile.WriteInt("Trace Options", "Mask", 0x10);
    CBaseApp app;
    ASSERT_TRUE(app.InitInstance());

    testing::internal::CaptureStderr();
    Log("one %d", 1);
    // 0x02 shares a bit with Level 0x103, and 0x30 one with Mask 0x10. Each of the next two calls
    // fails one of these tests.
    Trace(0x02, 0x30, "two");
    Trace(0x02, 0x01, "wrong mask");
    Trace(0x04, 0x10, "wrong level");
    Stat("three");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QBLOG: one 1\nQBTRACE: two\nQBSTAT: three\n");
    app.ExitInstance();
}
