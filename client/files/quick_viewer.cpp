/*
 * Shows a file in a popup frame of its own. The viewer library is loaded first, then the frame is
 * created hidden and the file loaded into it, and only a successful load makes the window visible.
 * The display does the viewing and gets commands before the frame does.
 */
#include "client/files/quick_viewer.h"

#include "client/files/file_viewer.h"
#include "client/files/viewer_library.h"
#include "platform/core/string_table.h"
#include "platform/frames/accelerators.h"
#include "platform/window/help.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr char kClassName[] = "VTQFV";
constexpr CRect kPlace{50, 50, 450, 400};
constexpr WPARAM kViewerOptions = 0x6010;
constexpr Accelerator kCloseKeys[] = {{0, VK_ESCAPE, SC_CLOSE}, {FCONTROL, VK_F4, SC_CLOSE}};

} // namespace

void CQuickViewer::ViewFile(CWnd& owner, const std::string& path, const std::string& title)
{
    if (!LoadViewerLibrary())
        return ReportViewerError(ViewResult::NotLoaded);

    CQuickViewer* const viewer = MakeSelfOwned<CQuickViewer>();
    if (!viewer->CreateEx(0, RegisterWndClassOnce(kClassName, CS_HREDRAW | CS_VREDRAW, IDC_ARROW, {}, IDR_FILE_VIEWER),
                          LoadString(IDR_FILE_VIEWER) + title, WS_POPUP | WS_OVERLAPPEDWINDOW, kPlace, &owner))
        return;

    if (const ViewResult result = viewer->Load(path, title); result != ViewResult::Shown) {
        // The frame owns itself, so it is ended by destroying its window and not by deleting the
        // pointer.
        viewer->DestroyWindow();
        return ReportViewerError(result);
    }
    viewer->LoadAccelTable(IDR_FILE_VIEWER);
    viewer->RecalcLayout();
    viewer->ShowWindow(SW_SHOWNORMAL);
}

ViewResult CQuickViewer::Load(const std::string& path, const std::string& title)
{
    if (!m_display.CreateViewer(*this, path, title, kViewerOptions))
        return ViewResult::WindowFailed;
    const ViewResult result = m_display.View(ViewAs::Detected);
    // A file that cannot be shown as its detected type gets one more try as text, and the result
    // of that try is the one reported.
    return result == ViewResult::Shown ? result : m_display.View(ViewAs::Text);
}

bool CQuickViewer::PreTranslateMessage(MSG& message)
{
    if (FindAcceleratorCommand(kCloseKeys, message) == 0)
        return CFrameWnd::PreTranslateMessage(message);
    // Posted and not sent, so that the frame is not destroyed while it is still handling this key.
    PostMessage(WM_CLOSE);
    return true;
}

bool CQuickViewer::OnCmdMsg(const CommandMessage& command)
{
    return m_display.OnCmdMsg(command) || CFrameWnd::OnCmdMsg(command);
}

void CQuickViewer::OnDestroy()
{
    // The viewer is closed before the base class handles the destruction, while its parent frame
    // is still in place.
    m_display.CloseViewer();
    CFrameWnd::OnDestroy();
}

bool CQuickViewer::OnCommandHelp(UINT)
{
    WinHelp(HELP_CONTEXT, IDR_FILE_VIEWER);
    return true;
}
