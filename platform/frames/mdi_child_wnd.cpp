/*
 * Ties a child frame to the MDI client that holds it. Showing, activating and leaving are passed
 * on to the client, while the caption object measures, paints and tracks the non-client area. The
 * client is looked up through the parent window each time, and without such a parent these calls
 * do nothing. The system commands are registered like any other command, so menus, keys and the
 * frame reach them by the same route.
 */
#include "platform/frames/mdi_child_wnd.h"

#include "platform/core/diagnostics.h"
#include "platform/frames/app.h"
#include "platform/frames/internal/child_caption.h"
#include "platform/frames/internal/mdi_client.h"
#include "platform/frames/internal/system_menu.h"
#include "platform/frames/mdi_frame_wnd.h"

CMDIChildWnd::CMDIChildWnd() : m_caption(std::make_unique<CChildCaption>(*this))
{
    AddStateCommand(SC_RESTORE, SIZE_RESTORED, SW_RESTORE);
    AddStateCommand(SC_MINIMIZE, SIZE_MINIMIZED, SW_MINIMIZE);
    AddStateCommand(SC_MAXIMIZE, SIZE_MAXIMIZED, SW_SHOWMAXIMIZED);
    AddCommand(SC_CLOSE, [this] { SendMessage(WM_CLOSE); });
}

CMDIChildWnd::~CMDIChildWnd()
{
    // Needed here because the base destructor no longer reaches this class's WindowProc and its
    // WM_DESTROY branch.
    if (CMDIClient* client = GetClient())
        client->RemoveChild(*this);
}

// The command is disabled while the child is already in that state: a maximized child offers
// Restore and Minimize but not Maximize.
void CMDIChildWnd::AddStateCommand(UINT command, SizeType state, ShowCommand show)
{
    AddCommand(
        command, [this, show] { ShowWindow(show); },
        [this, state](CCmdUI& ui) { ui.Enable(CMDIClient::GetState(*this) != state); });
}

bool CMDIChildWnd::LoadFrame(UINT resourceId, uint32_t style, CWnd* parent)
{
    const auto* frame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    // The child is created hidden and in normal size whatever the caller asks for; the ShowWindow
    // below then lets the client show it.
    CREATESTRUCT create = PrepareFrame(resourceId, (style | WS_CHILD) & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE));

    // Without a parent the creation fails in the usual way, which also frees a frame that owns itself.
    if (VT_ASSERT(frame)) {
        auto& client = static_cast<CMDIClient&>(frame->GetMDIClient());
        const CRect rect = client.GetPlaceForNewChild();
        create.parent = client.GetSafeHwnd();
        create.x = rect.left;
        create.y = rect.top;
        create.cx = rect.Width();
        create.cy = rect.Height();
    }
    if (!CreateEx(std::move(create)))
        return false;
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

CMDIClient* CMDIChildWnd::GetClient() const
{
    return dynamic_cast<CMDIClient*>(GetParent());
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    const CMDIClient* client = GetClient();
    return client ? &client->GetFrame() : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIClient* client = GetClient())
        client->Activate(*this);
}

bool CMDIChildWnd::ShowWindow(ShowCommand command)
{
    // Read first, because showing changes the style. The result is the earlier visibility, not
    // success.
    const bool wasVisible = GetStyle() & WS_VISIBLE;
    if (CMDIClient* client = GetClient())
        client->Show(*this, command);
    return wasVisible;
}

void CMDIChildWnd::DrawMenuBar()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DrawMenuBar();
}

bool CMDIChildWnd::OnCmdMsg(const CommandMessage& command)
{
    // Passes over CFrameWnd's version: on false, the MDI frame that called goes on with its own
    // route.
    return CWnd::OnCmdMsg(command);
}

bool CMDIChildWnd::PreTranslateMessage(MSG&)
{
    return false;
}

void CMDIChildWnd::OnMDIActivate(bool) {}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_caption->TrackButton(message, lParam))
        return 0;

    // Activating or removing the child can run handlers that destroy it, so no member may be
    // touched before this is tested.
    const WeakRef<CMDIChildWnd> self = this;
    if (message == WM_MOUSEACTIVATE)
        MDIActivate();
    else if (CMDIClient* client = message == WM_DESTROY ? GetClient() : nullptr)
        client->RemoveChild(*this);
    if (!self)
        return 0;

    // The base stores a new title before the client hears of it, so the client reads the new text.
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    if (CMDIClient* client = message == WM_SETTEXT && self ? GetClient() : nullptr)
        client->OnChildRenamed(*this);
    return result;
}

bool CMDIChildWnd::OnCommand(UINT id, int code, HWND control)
{
    const WeakRef<CMDIChildWnd> self = this;
    if (CFrameWnd::OnCommand(id, code, control) || !self)
        return true;

    // The command of a context menu may be meant for the frame or the application.
    const CMDIFrameWnd* frame = GetMDIFrame();
    // The frame offers commands to its active child first, so one from an inactive child would act
    // on the wrong window. Notifications from controls are not forwarded.
    return !control && frame && frame->MDIGetActive() == this && frame->SendMessage(WM_COMMAND, id);
}

void CMDIChildWnd::OnNcCalcSize(CRect& rect)
{
    rect = m_caption->GetInside(rect);
}

int CMDIChildWnd::OnNcHitTest(CPoint screenPoint)
{
    return m_caption->HitTest(screenPoint);
}

void CMDIChildWnd::OnNcPaint()
{
    m_caption->Paint();
}

void CMDIChildWnd::OnNcLButtonDown(int hitCode, CPoint screenPoint)
{
    if (hitCode == HTSYSMENU)
        TrackSystemMenu(*GetMDIFrame(), *this);
    else if (!m_caption->PressButton(hitCode))
        CFrameWnd::OnNcLButtonDown(hitCode, screenPoint);
}

// The second press on a caption button counts as an ordinary press, so quick clicks are not lost.
void CMDIChildWnd::OnNcLButtonDblClk(int hitCode, CPoint screenPoint)
{
    if (hitCode == HTCAPTION)
        ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOWMAXIMIZED);
    else if (hitCode == HTSYSMENU)
        SendMessage(WM_CLOSE);
    else
        OnNcLButtonDown(hitCode, screenPoint);
}
