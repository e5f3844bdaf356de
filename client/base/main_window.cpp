/*
 * Reaches the application's main window for callers, giving null or posting nothing while there is
 * none.
 */
#include "client/base/main_window.h"

#include "platform/frames/app.h"
#include "platform/frames/mdi_frame_wnd.h"

CMDIFrameWnd* GetMainFrame()
{
    return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

CWnd* GetMainStatusBar()
{
    const CWnd* frame = AfxGetMainWnd();
    return frame ? frame->GetDlgItem(AFX_IDW_STATUS_BAR) : nullptr;
}

void PostDraftDisconnected(const CWnd& window)
{
    // Only the handle travels, so the window may be destroyed before the message arrives.
    if (const CWnd* frame = AfxGetMainWnd())
        frame->PostMessage(WM_DRAFT_DISCONNECTED, static_cast<WPARAM>(window.GetSafeHwnd()));
}
