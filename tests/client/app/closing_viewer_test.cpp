#include "client/base/command_ids.h"
#include "client/view/section_map.h"
#include "client/view/tile_wnd.h"
#include "tests/client/app/running_app.h"
#include "tests/server/fixture/test_client.h"

#include <gtest/gtest.h>

TEST(ClosingTheProgram, WhileTheViewerWaitsForASection)
{
    CTestServer server;
    ASSERT_TRUE(RunApp([&](UiWindow frame) {
        CTestClient client(server);
        ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
        client.Vosk().ShowExplorer();
        frame->SendMessage(WM_COMMAND, Command::kMap);
        server.Sync();
        const UiWindow map = UiWindow::Find("Section Map");
        ASSERT_TRUE(map.Exists());

        // As after a move, the rest of the level has to be asked for again.
        client.Load("Hardware").SetNextSibling(NODE_DROPPED);
        const CNodeRef engineering = &client.Load("Engineering");
        server.Fault("withhold", Code::GetSiblings);
        CMessageBoxes boxes({IDOK});
        frame->PostMessage(WM_CLOSE);
        CTileWnd::Of(client.Vosk())->SelectSection(engineering);

        EXPECT_EQ(boxes.Take(), Texts{"All open sessions will be closed."});
        EXPECT_TRUE(PumpUntil([&] { return !frame.Exists(); }));
        EXPECT_FALSE(map.Exists());
        EXPECT_FALSE(client.GetVosk());
    }));
}
