#include "toolkit/3d/app_3d.h"

#include "platform/controls/ctl3d.h"

#include <gtest/gtest.h>

namespace {

TEST(App3D, IsRegisteredWithTheLibraryFromStartToExit)
{
    CWinApp3D app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(Ctl3dAutoSubclass());
    app.ExitInstance();
    EXPECT_FALSE(Ctl3dAutoSubclass());
}

} // namespace
