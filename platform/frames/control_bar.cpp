/*
 * Gives the bars of a frame their place, background, borders and idle updates. During its creation
 * a bar enters its handle in the frame's m_bars, and the frame's layout later passes one shrinking
 * rectangle through the bars in that order. WM_IDLEUPDATECMDUI ends in OnUpdateCmdUI, which a
 * derived bar supplies.
 */
#include "platform/frames/control_bar.h"

#include "platform/drawing/window_dc.h"
#include "platform/frames/frame_wnd.h"

#include <algorithm>

void CControlBar::OnSizeParent(CRect& layout)
{
    // This tests the bar's own style bit, which is set even while the frame itself is still
    // hidden, so the layout is ready before the frame is shown.
    if (!(GetStyle() & WS_VISIBLE))
        return;

    // A bar that wants 26 pixels where 10 are left gets 10. The fixed height must not be negative,
    // as clamp needs its bounds in order.
    const int height = std::clamp(layout.Height(), 0, m_fixedHeight);
    CRect place = layout;
    // With 0 to 200 left and a height of 20, a bottom bar gets 180 to 200 and leaves 0 to 180.
    if (GetStyle() & CBRS_ALIGN_BOTTOM)
        layout.bottom = place.top = layout.bottom - height;
    else
        layout.top = place.bottom = layout.top + height;
    MoveWindow(place);
}

CFrameWnd* CControlBar::GetFrame() const
{
    return dynamic_cast<CFrameWnd*>(GetParent());
}

bool CControlBar::CreateControlBar(CFrameWnd& parent, uint32_t style, UINT id)
{
    if (!GetClassInfo(kControlBarClass))
        RegisterClass({.name = std::string(kControlBarClass)});
    return Create(kControlBarClass, {}, style | WS_CHILD, {}, &parent, id);
}

void CControlBar::DoPaint(CDC& dc)
{
    const CRect rect = GetClientRect();
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));

    const struct {
        uint32_t border;
        CRect line;
    } lines[] = {
        {CBRS_BORDER_LEFT, {0, 0, 1, rect.bottom}},
        {CBRS_BORDER_TOP, {0, 0, rect.right, 1}},
        {CBRS_BORDER_RIGHT, {rect.right - 1, 0, rect.right, rect.bottom}},
        {CBRS_BORDER_BOTTOM, {0, rect.bottom - 1, rect.right, rect.bottom}},
    };
    for (const auto& [border, line] : lines) {
        if (GetStyle() & border)
            dc.FillSolidRect(line, GetSysColor(COLOR_WINDOWFRAME));
    }
}

void CControlBar::OnIdleUpdateCmdUI()
{
    if (CFrameWnd* frame = GetFrame(); frame && IsWindowVisible())
        OnUpdateCmdUI(*frame, true);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        OnIdleUpdateCmdUI();
        return 0;
    }

    // The border lines and the panes of a bar hang on its right and bottom edges.
    if (message == WM_SIZE)
        Invalidate(false);
    return CWnd::WindowProc(message, wParam, lParam);
}

int CControlBar::OnCreate(const CREATESTRUCT& create)
{
    if (CFrameWnd* frame = GetFrame())
        frame->m_bars.push_back(m_hWnd);
    return CWnd::OnCreate(create);
}

void CControlBar::OnPaint()
{
    CPaintDC dc(*this);
    DoPaint(dc);
}
