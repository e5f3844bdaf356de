#include "client/base/command_ids.h"
#include "client/view/viewer.h"
#include "client/vosk/model/track_list.h"
#include "tests/client/app/running_app.h"
#include "tests/server/fixture/test_client.h"

#include <gtest/gtest.h>

TEST(HitWindows, OpenOnceAndGoWithTheirSession)
{
    CTestServer server;
    EXPECT_TRUE(RunApp([&](UiWindow frame) {
        CMessageBoxes boxes;
        CTestClient client(server);
        ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
        CVosk& vosk = client.Vosk();
        vosk.GetTrackList().RequestMarks();
        CQuorblineViewer::OpenViewer(client.Connection());

        for (const UINT command : {Command::kTrack, Command::kSearch, Command::kTrack, Command::kSearch}) {
            frame->SendMessage(WM_COMMAND, command);
            server.Sync();
        }
        EXPECT_EQ(vosk.GetViewCount(), 3);

        UiWindow::Find("Track - Ann Lee")->PostMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return !vosk.GetTrackWindow(); }));
        EXPECT_EQ(boxes.Take(), Texts{});
        frame->SendMessage(WM_COMMAND, Command::kTrack);
        frame->SendMessage(WM_COMMAND, Command::kSearch);

        server.Fault("withhold", Code::Search, {{"skip", 1}});
        TypeText("gauge\n");
        server.Sync();
        EXPECT_EQ(server.Received(Code::Search).size(), 1u);
        server.Run("drop");
        EXPECT_TRUE(PumpUntil([&] { return !client.GetVosk(); }));
    }));
}
