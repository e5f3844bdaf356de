/*
 * Opens and runs the Explore window, a frame around one CTileWnd that fills its client area.
 * Commands are offered to the outline first, then to the tile window and last to the frame.
 * Administrators get an extra Admin menu, present only while this window is the active child.
 */
#include "client/view/viewer.h"

#include "client/admin/manage_groups_dlg.h"
#include "client/admin/manage_servers_dlg.h"
#include "client/admin/manage_users_dlg.h"
#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/view/message_list.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "toolkit/misc/popup_menu.h"
#include "toolkit/misc/window_helpers.h"

using namespace Command;

namespace {

constexpr int kAdminMenuText = 12;
constexpr UINT kExploreHelp = 80;

const CStringTable kStrings{
    {IDR_VIEWER, "Explore"},
    {kAdminMenuText, "&Admin"},
    {kExploreHelp, "Help for &Explore\tF1"},
};

/// Between Item and Window.
constexpr int kAdminMenuPosition = 4;

// False for a null Vosk and also while the connection has no own user.
bool IsAdministrator(const CVosk* vosk)
{
    const UserRef user = vosk ? vosk->GetConnection().GetOwnUser() : nullptr;
    return user && user->IsAdministrator();
}

} // namespace

void CQuorblineViewer::OpenViewer(CClientConnection& connection)
{
    CMDIFrameWnd* const mainFrame = GetMainFrame();
    if (!VT_ASSERT(mainFrame && connection.GetVosk()))
        return;

    // Asked before the new viewer is loaded, which would otherwise count as a child itself. The
    // first window opens maximized, and later ones are shown beside those already there.
    const bool isFirstChild = mainFrame->GetMDIClient().GetChildren().empty();
    auto* const viewer = MakeSelfOwned<CQuorblineViewer>(*connection.GetVosk());
    if (!viewer->LoadFrame(IDR_VIEWER, WS_OVERLAPPEDWINDOW, mainFrame))
        return;

    if (isFirstChild)
        viewer->ShowWindow(SW_SHOWMAXIMIZED);
    else
        ShowMDIChild(*viewer, *mainFrame);
}

CQuorblineViewer::CQuorblineViewer(CVosk& vosk)
    : CVoskFrame(vosk, kExplore, kExploreHelp), m_tiles(std::make_unique<CTileWnd>(vosk))
{
    AddAdminCommand(kManageServers, CManageServersDlg::Run);
    AddAdminCommand(kManageUsers, [](CWnd* parent, CVosk& own) { CManageUsersDlg(parent, own).DoModal(); });
    AddAdminCommand(kManageGroups, CManageGroupsDlg::Run);
}

void CQuorblineViewer::AddAdminCommand(UINT command, void (*run)(CWnd* parent, CVosk& vosk))
{
    // The right is checked again when the command runs, not only when its menu item is updated,
    // since a command can arrive without the item having been refreshed.
    const auto handler = [this, run] {
        if (IsAdministrator(GetVosk()))
            run(this, *GetVosk());
    };
    AddCommand(command, handler, [this](CCmdUI& ui) { ui.Enable(IsAdministrator(GetVosk())); });
}

CQuorblineViewer::~CQuorblineViewer() = default;

bool CQuorblineViewer::PreCreateWindow(CREATESTRUCT& create)
{
    create.className = RegisterWndClassOnce("qbviewer", 0, IDC_ARROW, {}, IDR_VIEWER);
    return CVoskFrame::PreCreateWindow(create);
}

bool CQuorblineViewer::OnCreateClient(const CREATESTRUCT& create)
{
    // The base class sets the menu and loads the accelerators first. Creating the tile window
    // comes last because its OnCreate already goes to the root level, which may wait for the
    // server.
    return CVoskFrame::OnCreateClient(create) &&
           m_tiles->Create({}, {}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, this, AFX_IDW_PANE_FIRST);
}

bool CQuorblineViewer::OnCmdMsg(const CommandMessage& command)
{
    return m_tiles->GetOutline().OnCmdMsg(command) || m_tiles->OnCmdMsg(command) || CVoskFrame::OnCmdMsg(command);
}

void CQuorblineViewer::OnSetFocus(HWND)
{
    m_tiles->GetOutline().SetFocus();
}

void CQuorblineViewer::OnMDIActivate(bool active)
{
    CVoskFrame::OnMDIActivate(active);
    ShowAdminMenu(active && IsAdministrator(GetVosk()));
}

void CQuorblineViewer::ShowAdminMenu(bool show)
{
    // Acts only on a change. Repeated activation would otherwise insert a second Admin menu, and a
    // second removal would take whatever menu then stands at that position. With File, Edit,
    // Section and Item at 0 to 3, Admin goes in at 4 and pushes Window to 5; without Admin, 4 is
    // the Window menu.
    if (std::exchange(m_hasAdminMenu, show) == show)
        return;

    CMenu menu = GetMenu();
    if (show) {
        CPopupMenu popup;
        popup.AppendMenu(kManageUsers, "Manage &Users...");
        popup.AppendMenu(kManageGroups, "Manage &Groups...");
        popup.AppendMenu(kManageServers, "Manage &Servers...");
        menu.InsertPopup(kAdminMenuPosition, LoadString(kAdminMenuText), popup);
    } else {
        menu.RemoveMenu(kAdminMenuPosition);
    }
    DrawMenuBar();
}
