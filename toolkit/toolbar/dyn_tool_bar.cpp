#include "toolkit/toolbar/dyn_tool_bar.h"

#include "toolkit/toolbar/toolbar_frame.h"

#include <algorithm>

namespace {

constexpr int kDockedOutline = 1;
constexpr int kFloatingOutline = 3;

bool IsFloating(uint32_t side)
{
    return !(side & CBRS_ALIGN_ANY);
}

/// What the bars leave of the frame: in an MDI frame, the MDI client.
CRect GetPaneRect(const CWnd& frame)
{
    const CWnd* pane = frame.GetDlgItem(AFX_IDW_PANE_FIRST);
    return pane ? frame.ScreenToClient(pane->GetWindowRect()) : frame.GetClientRect();
}

uint32_t GetSideReached(CPoint corner, const CRect& pane, CSize button)
{
    if (corner.y <= pane.top)
        return kDockedTop;
    if (corner.y + 2 * button.cy > pane.bottom)
        return kDockedBottom;
    if (corner.x <= pane.left)
        return kDockedLeft;
    if (corner.x + 2 * button.cx > pane.right)
        return kDockedRight;
    return kFloating;
}

CSize GetNarrowestWiderThan(const std::vector<CSize>& shapes, int width)
{
    const auto shape = std::find_if(shapes.rbegin(), shapes.rend(), [width](CSize s) { return s.cx > width; });
    return shape == shapes.rend() ? shapes.front() : *shape;
}

CSize GetWidestHigherThan(const std::vector<CSize>& shapes, int height)
{
    const auto shape = std::ranges::find_if(shapes, [height](CSize s) { return s.cy > height; });
    return shape == shapes.end() ? shapes.back() : *shape;
}

} // namespace

bool CDynToolBar::Create(CFrameWnd& parent, uint32_t style, UINT id)
{
    return CreateBar(parent, style | WS_CLIPSIBLINGS | (IsFloating(style) ? WS_THICKFRAME : 0), id);
}

std::vector<CRect> CDynToolBar::LayOutButtons(uint32_t side) const
{
    const ButtonLayout layout = GetLayout(side);
    if (IsHorizontalSide(side))
        return layout.InRow();
    return IsVerticalSide(side) ? layout.InColumn() : layout.InRows(m_widthLimit, GetRowGap());
}

std::vector<CRect> CDynToolBar::GetItemRects() const
{
    return LayOutButtons(GetSide());
}

CSize CDynToolBar::GetSizeAround(CSize buttons, uint32_t side) const
{
    const CRect insets = GetInsets(side);
    const CSize margin = IsFloating(side) ? CMiniFrame::GetFloatingBarMargin() : CSize{};
    return {buttons.cx + 1 + insets.right + margin.cx, buttons.cy + 1 + insets.bottom + margin.cy};
}

CSize CDynToolBar::GetSizeForSide(uint32_t side) const
{
    return GetSizeAround(GetExtent(LayOutButtons(side)), side);
}

void CDynToolBar::FitToButtons()
{
    m_size = GetSizeForSide(GetSide());
}

CPoint CDynToolBar::ClientToFrame(CPoint point) const
{
    return GetParent()->ScreenToClient(ClientToScreen(point));
}

void CDynToolBar::OnNcLButtonDown(int hitCode, CPoint screenPoint)
{
    if (hitCode == HTCAPTION || (hitCode >= HTLEFT && hitCode <= HTBOTTOM))
        StartTracking(hitCode, GetParent()->ScreenToClient(screenPoint));
    else
        CMFCToolBar::OnNcLButtonDown(hitCode, screenPoint);
}

void CDynToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (HitTest(point) == kNoButton)
        StartTracking(HTCAPTION, ClientToFrame(point));
    else
        CMFCToolBar::OnLButtonDown(flags, point);
}

void CDynToolBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_tracking)
        CMFCToolBar::OnMouseMove(flags, point);
    else if (GetCapture() != this)
        EndTracking();
    else if (m_tracking->part == HTCAPTION)
        TrackDrag(ClientToFrame(point));
    else
        TrackResize(ClientToFrame(point));
}

void CDynToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_tracking)
        return CMFCToolBar::OnLButtonUp(flags, point);
    if (m_tracking->part == HTCAPTION || m_tracking->widthLimit != m_widthLimit)
        CommitTracking();
    EndTracking();
}

void CDynToolBar::OnRButtonDown(UINT, CPoint point)
{
    OnCancelMode();
    if (auto* frame = dynamic_cast<CMDIFrameWndTB*>(GetParent()))
        frame->OnToolBarContextMenu(*this, ClientToFrame(point));
}

void CDynToolBar::OnCancelMode()
{
    EndTracking();
    CMFCToolBar::OnCancelMode();
}

void CDynToolBar::OnClose()
{
    ShowWindow(SW_HIDE);
    GetFrame()->RecalcLayout();
}

void CDynToolBar::StartTracking(int part, CPoint point)
{
    const CWnd& frame = *GetParent();
    Tracking& tracking = m_tracking.emplace(frame);
    tracking.part = part;
    tracking.startPoint = point;
    tracking.rect = tracking.startRect = frame.ScreenToClient(GetWindowRect());
    tracking.side = GetSide();
    tracking.widthLimit = m_widthLimit;
    SetCapture();
    ShowOutline();
}

void CDynToolBar::TrackDrag(CPoint point)
{
    Tracking& tracking = *m_tracking;
    const CRect pane = GetPaneRect(*GetParent());
    CPoint corner = tracking.startRect.TopLeft() + (point - tracking.startPoint);
    uint32_t side = GetSideReached(corner, pane, GetButtonSize());

    // A long bar that is held near its right end would never get its corner to the right edge.
    if (side == kFloating && point.x > pane.right) {
        side = kDockedRight;
        corner.x = point.x - GetButtonSize().cx;
    }

    tracking.rect = CRect(corner, side == tracking.side ? tracking.rect.Size() : GetSizeForSide(side));
    tracking.side = side;
    ShowOutline();
}

void CDynToolBar::TrackResize(CPoint point)
{
    Tracking& tracking = *m_tracking;
    const CRect& bar = tracking.startRect;
    const std::vector<CSize> shapes = GetLayout(kFloating).GetShapes(GetRowGap());
    const CSize margin = GetSizeAround({}, kFloating);
    const bool fromTopLeft = tracking.part == HTRIGHT || tracking.part == HTBOTTOM;
    const CPoint distance = fromTopLeft ? point - bar.TopLeft() : bar.BottomRight() - point;
    const CSize shape = tracking.part == HTLEFT || tracking.part == HTRIGHT
                            ? GetNarrowestWiderThan(shapes, distance.x - margin.cx)
                            : GetWidestHigherThan(shapes, distance.y - margin.cy);

    const CSize size = GetSizeAround(shape, kFloating);
    tracking.rect = CRect(fromTopLeft ? bar.TopLeft() : bar.BottomRight() - CPoint{size.cx, size.cy}, size);
    tracking.widthLimit = shape.cx + 1;
    ShowOutline();
}

void CDynToolBar::ShowOutline()
{
    m_tracking->outline.Show(m_tracking->rect, IsFloating(m_tracking->side) ? kFloatingOutline : kDockedOutline);
}

void CDynToolBar::CommitTracking()
{
    const uint32_t side = m_tracking->side;
    m_position = m_tracking->rect.TopLeft();
    m_widthLimit = m_tracking->widthLimit;
    ModifyStyle(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | WS_THICKFRAME, side | (IsFloating(side) ? WS_THICKFRAME : 0));
    FitToButtons();
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    GetFrame()->RecalcLayout();
    Invalidate();
}

void CDynToolBar::EndTracking()
{
    if (!m_tracking)
        return;
    m_tracking.reset();
    if (GetCapture() == this)
        ReleaseCapture();
}
