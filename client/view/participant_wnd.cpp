/*
 * Stacks a participant band above a client window and keeps the two fitted as the band comes and
 * goes or the host is resized. Both routes end in the virtual LayoutClient, which reads the band's
 * bottom edge, so the band has to be shown, hidden or refitted before it runs. The focus and the
 * command to add participants are handed on to the client, if one is set.
 */
#include "client/view/participant_wnd.h"

#include "client/view/message_list.h"
#include "client/vosk/model/message.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/window_helpers.h"

CParticipantWnd::CParticipantWnd(int bandTop) : m_bandTop(bandTop)
{
    AddCommand(CMessageList::kAddParticipantsCommand, &CParticipantWnd::OnAddParticipants);
}

bool CParticipantWnd::PreCreateWindow(CREATESTRUCT& create)
{
    create.style |= WS_CLIPCHILDREN;
    create.className = RegisterWndClassOnce("pl", 0, IDC_ARROW, COLOR_BTNFACE);
    return CWnd::PreCreateWindow(create);
}

int CParticipantWnd::OnCreate(const CREATESTRUCT& create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_participants.Create(*this, m_bandTop);
    return 0;
}

void CParticipantWnd::ShowBand(bool show)
{
    if (show == m_participants.IsShown())
        return;

    const CSize size = GetClientRect().Size();
    if (show)
        m_participants.Show(size.cx);
    else
        m_participants.Hide();
    Invalidate();
    LayoutClient(size);
}

void CParticipantWnd::ShowParticipants(const CPrivateDiscussion& discussion)
{
    m_participants.SetParticipants(discussion.GetParticipantNames(), discussion.GetParticipants());
}

void CParticipantWnd::ClearParticipants(bool hasSelection)
{
    m_participants.Clear(hasSelection);
}

void CParticipantWnd::LayoutClient(CSize size)
{
    PlaceClient(size, m_participants.IsShown() ? m_participants.GetBottom() : 0);
}

void CParticipantWnd::PlaceClient(CSize size, int top)
{
    if (!m_client)
        return;
    // The right edge of the outline's scroll bar is lost under the frame.
    m_client->MoveWindow(0, top, size.cx + 1, std::max(size.cy - top, 0));
    // Its rows are wrapped to the width.
    if (std::exchange(m_clientWidth, size.cx) != size.cx)
        m_client->Invalidate();
}

void CParticipantWnd::OnSize(SizeType type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    // Leaves the last layout alone, so m_clientWidth still holds the last real width when the
    // window is restored.
    if (type == SIZE_MINIMIZED || width == 0)
        return;
    if (m_participants.IsShown())
        m_participants.Show(width);
    LayoutClient({width, height});
}

void CParticipantWnd::OnPaint()
{
    CPaintDC dc(*this);
    if (!m_participants.IsShown())
        return;
    m_participants.PaintLabel(dc);
    // The dividing line takes the band's last row of pixels. The client starts one pixel lower and
    // so does not cover it.
    dc.MoveTo(0, m_participants.GetBottom() - 1);
    dc.LineTo(GetClientRect().right, m_participants.GetBottom() - 1);
}

void CParticipantWnd::OnSetFocus(HWND previous)
{
    // Focus that comes from the client itself is not sent straight back to it.
    if (m_client && m_client->GetSafeHwnd() != previous)
        m_client->SetFocus();
}

void CParticipantWnd::OnAddParticipants()
{
    if (m_client)
        m_client->SendMessage(WM_COMMAND, CMessageList::kAddParticipantsCommand);
}
