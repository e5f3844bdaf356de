#pragma once

#include "client/view/message_list.h"
#include "client/view/tile_wnd.h"
#include "client/view/viewer.h"
#include "platform/frames/app.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "tests/server/fixture/server_fixture.h"

/// A user who is logged in to a test server, with the viewer open in a bare main frame.
class CViewerFixture : public CServerFixture {
public:
    using CServerFixture::CServerFixture;

    void SetUp() override
    {
        ASSERT_TRUE(frame.LoadFrame(0));
        app.SetMainWnd(&frame);
        frame.MoveWindow(0, 0, 800, 600);
        frame.ShowWindow(SW_SHOWNORMAL);
        LogInAndExplore(client, kUser);
    }

    void TearDown() override { frame.DestroyWindow(); }

    void LogInAndExplore(CTestClient& session, const char* user)
    {
        ASSERT_EQ(session.LogIn(user), ServerError::None);
        CQuorblineViewer::OpenViewer(session.Connection());
        Sync();
    }

    /// Painting fetches, and what is fetched is painted.
    void Sync()
    {
        Settle();
        server.Sync();
        Settle();
    }

    CTileWnd& Tiles() const { return *CTileWnd::Of(Vosk()); }
    CWnd& Viewer() const { return *Tiles().GetParent(); }

    void GoTo(const char* section)
    {
        Tiles().SelectSection(&client.Load(section));
        Sync();
    }

    /// As the menu would.
    void Choose(UINT command)
    {
        frame.SendMessage(WM_COMMAND, command);
        Sync();
    }

    CWinApp app;
    CMDIFrameWnd frame;
};
