#include "tests/toolkit/toolbar/tool_bar_fixture.h"

#include "platform/core/string_table.h"

namespace {

constexpr uint16_t IDB_IMAGES = 20100;
constexpr UINT kCommands = 10;

const CStringTable kPrompts{{kFirstCommand, "First"}, {kFirstCommand + 1, "Second"}, {kFirstCommand + 2, "Third"}};

} // namespace

CToolBarFrame::CToolBarFrame()
{
    const UINT last = kFirstCommand + kCommands - 1;
    AddCommandRange(kFirstCommand, last, [this](UINT id) { commands.push_back(id); });
    AddUpdateRange(kFirstCommand, last, [this](CCmdUI& state) { state.Enable(state.GetID() != disabledCommand); });
}

CToolBarFixture::CToolBarFixture()
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < kCommands; ++i)
        ids.push_back(kFirstCommand + i);
    ids.insert(ids.begin() + kCommands / 2, ID_SEPARATOR);

    EXPECT_TRUE(frame.LoadFrame(0) && status.Create(frame));
    EXPECT_TRUE(bar.Create(frame) && bar.LoadBitmap(IDB_IMAGES) && bar.SetButtons(ids));
    app.SetMainWnd(&frame);
    frame.MoveWindow(CWnd::AdjustWindowRect({50, 50, 650, 550}, WS_OVERLAPPEDWINDOW));
    frame.ShowWindow(SW_SHOWNORMAL);
    ui = frame;
    Settle();
}

CPoint CToolBarFixture::Button(int index) const
{
    return frame.ScreenToClient(bar.ClientToScreen(bar.GetItemRect(index).CenterPoint()));
}

void CToolBarFixture::DragBarTo(CPoint corner)
{
    const CPoint grip = frame.ScreenToClient(bar.ClientToScreen(CPoint{2, 2}));
    ui.Drag(grip, grip + (corner - Place(bar).TopLeft()));
}
