/*
 * Keeps a row of buttons, draws them and turns mouse presses into commands for the parent window.
 * Button state lives in the style bits of m_buttons, and changes to it go through SetButtonStyle,
 * which repaints a button only when its bits differ. A press runs from OnLButtonDown through
 * OnMouseMove to OnLButtonUp, with m_pressedButton and the mouse capture marking it as active;
 * EndPress is the common way out. Between presses, OnUpdateCmdUI asks the command handlers for
 * each button's state. Drawing and hit testing both take their rectangles from the virtual
 * GetItemRects, so an override moves both together.
 */
#include "toolkit/toolbar/tool_bar.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/dc.h"
#include "platform/frames/frame_wnd.h"

#include <algorithm>

namespace {

constexpr int kButtonMargin = 6;
constexpr int kWidestBar = 0x7FFF;
// Added to a command id to form the help answer: id 100 becomes 0x10064.
constexpr LRESULT kCommandHelpBase = 0x10000;

uint16_t WithBits(uint16_t style, uint16_t bits, bool on)
{
    return static_cast<uint16_t>(on ? style | bits : style & ~bits);
}

/// All the pixels of a button, with the lines that it shares.
CRect GetDrawnRect(const CRect& itemRect)
{
    return {itemRect.left, itemRect.top, itemRect.right + 1, itemRect.bottom + 1};
}

class CButtonCmdUI : public CCmdUI {
public:
    explicit CButtonCmdUI(const ToolBarButton& button) : CCmdUI(button.id), m_style(button.style) {}

    uint16_t GetStyle() const { return m_style; }

    void SetCheck(int check) override
    {
        // Also turns the button into a check box, so later clicks toggle it in OnLButtonUp.
        // Checked and indeterminate exclude each other: 1 sets the first, 2 the second, and other
        // values clear both.
        m_style = WithBits(m_style | TBBS_CHECKBOX, TBBS_CHECKED, check == 1);
        m_style = WithBits(m_style, TBBS_INDETERMINATE, check == 2);
        m_isCheckSet = true;
    }

    /// A button that no handler has checked this time is not shown pressed while it is disabled: the window that
    /// checked it last may have closed, and with it the command.
    void DropStaleCheck()
    {
        if (!m_isCheckSet && !IsEnabled())
            m_style &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    }

private:
    // Changes only this object's copy of the style; OnUpdateCmdUI writes it back to the bar once
    // the handlers have run.
    void OnEnable(bool on) override { m_style = WithBits(m_style, TBBS_DISABLED, !on); }

    uint16_t m_style;
    bool m_isCheckSet = false;
};

} // namespace

bool CMFCToolBar::CreateBar(CFrameWnd& parent, uint32_t style, UINT id)
{
    if (!CreateControlBar(parent, style, id))
        return false;
    FitToButtons();
    return true;
}

void CMFCToolBar::SetSizes(CSize button, CSize image)
{
    // With a 16 by 15 image the smallest button accepted is 22 by 21. A rejected call leaves both
    // old sizes in place.
    if (!VT_ASSERT(image.cx > 0 && image.cy > 0 && button.cx >= image.cx + kButtonMargin &&
                   button.cy >= image.cy + kButtonMargin))
        return;
    m_buttonSize = button;
    m_imageSize = image;
    FitToButtons();
    Invalidate();
}

void CMFCToolBar::SetHeight(int height)
{
    m_size.cy = height;
    // A height of 30 with buttons 22 high leaves a border of 4. A height of 16 gives -3, which is
    // raised to 0 below so that the buttons start at the top edge.
    m_topBorder = (height - m_buttonSize.cy) / 2;
    if (m_topBorder < 0) {
        DebugTrace(Format("Warning: CMFCToolBar::SetHeight(%d) is smaller than button", height));
        m_topBorder = 0;
    }
    Invalidate();
}

void CMFCToolBar::FitToButtons()
{
    const CRect insets = GetInsets(GetSide());
    m_size = {kWidestBar, insets.top + m_buttonSize.cy + insets.bottom};
}

bool CMFCToolBar::LoadBitmap(uint16_t bitmapId)
{
    Invalidate();
    return m_imageWell.Load(bitmapId);
}

bool CMFCToolBar::SetButtons(std::span<const UINT> ids)
{
    if (!VT_ASSERT(!ids.empty()))
        return false;
    // Has to come before the list is cleared, since EndPress still uses m_pressedButton as an
    // index into it.
    EndPress();
    m_buttons.clear();
    int image = 0;
    // Separators use up no image: a button, a separator and a button get images 0 and 1. In a
    // separator the image field holds its size instead.
    for (const UINT id : ids)
        m_buttons.push_back(id == ID_SEPARATOR ? ToolBarButton{id, TBBS_SEPARATOR, kSeparatorSize}
                                               : ToolBarButton{id, 0, image++});
    FitToButtons();
    Invalidate();
    return true;
}

bool CMFCToolBar::IsButton(int index) const
{
    return VT_ASSERT(index >= 0 && index < GetCount());
}

int CMFCToolBar::CommandToIndex(UINT id) const
{
    // With duplicate ids the first button wins.
    const auto button = std::ranges::find(m_buttons, id, &ToolBarButton::id);
    return button == m_buttons.end() ? kNoButton : static_cast<int>(button - m_buttons.begin());
}

ToolBarButton CMFCToolBar::GetButtonInfo(int index) const
{
    return IsButton(index) ? m_buttons[index] : ToolBarButton{};
}

void CMFCToolBar::SetButtonInfo(int index, UINT id, uint16_t style, int image)
{
    if (!IsButton(index))
        return;
    m_buttons[index] = {id, style, image};
    InvalidateRect(GetDrawnRect(GetItemRect(index)), false);
}

void CMFCToolBar::SetButtonStyle(int index, uint16_t style)
{
    // The comparison matters because OnUpdateCmdUI comes here for its buttons on every update;
    // without it they would be invalidated each time.
    if (IsButton(index) && m_buttons[index].style != style)
        SetButtonInfo(index, m_buttons[index].id, style, m_buttons[index].image);
}

ButtonLayout CMFCToolBar::GetLayout(uint32_t side) const
{
    return {m_buttons, m_buttonSize, GetInsets(side).TopLeft()};
}

std::vector<CRect> CMFCToolBar::GetItemRects() const
{
    return GetLayout(GetSide()).InRow();
}

CRect CMFCToolBar::GetItemRect(int index) const
{
    return IsButton(index) ? GetItemRects()[index] : CRect();
}

int CMFCToolBar::HitTest(CPoint point) const
{
    // Fetched once for the loop, as GetItemRect would lay out the whole row again for each button.
    const std::vector<CRect> rects = GetItemRects();
    for (int i = 0; i < GetCount(); ++i) {
        if (!m_buttons[i].IsSeparator() && rects[i].PtInRect(point))
            return i;
    }
    return kNoButton;
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler)
{
    // A command handler may destroy the bar while DoUpdate runs, so the loop checks this reference
    // before it touches a member again.
    const WeakRef<CMFCToolBar> self = this;
    for (int i = 0; i < GetCount(); ++i) {
        // A button held down keeps its state until the press ends, and a separator has no command
        // to ask about.
        if (m_buttons[i].style & (TBBS_SEPARATOR | TBBS_PRESSED))
            continue;
        CButtonCmdUI ui(m_buttons[i]);
        ui.DoUpdate(target, disableIfNoHandler);
        if (!self)
            return;
        ui.DropStaleCheck();
        SetButtonStyle(i, ui.GetStyle());
    }
}

void CMFCToolBar::DoPaint(CDC& dc)
{
    CDynBar::DoPaint(dc);
    if (m_buttons.empty())
        return;
    if (!VT_ASSERT(m_imageWell.IsLoaded()))
        return DebugTrace("Error: can't draw toolbar");

    const std::vector<CRect> rects = GetItemRects();
    for (int i = 0; i < GetCount(); ++i) {
        const CRect rect = GetDrawnRect(rects[i]);
        if (!m_buttons[i].IsSeparator() && dc.RectVisible(rect))
            m_imageWell.DrawButton(dc, rect, m_buttons[i].style, m_buttons[i].image, m_imageSize);
    }
}

LRESULT CMFCToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELPHITTEST) {
        if (const int index = HitTest(UnpackPoint(lParam)); index != kNoButton)
            return kCommandHelpBase + GetItemID(index);
    }
    return CDynBar::WindowProc(message, wParam, lParam);
}

void CMFCToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = HitTest(point);
    // A click beside the buttons belongs to the base class, whereas one on a disabled button is
    // swallowed without starting a press.
    if (index == kNoButton)
        return CDynBar::OnLButtonDown(flags, point);
    if (m_buttons[index].style & TBBS_DISABLED)
        return;

    // An earlier press may still be open if its release never arrived. It is closed first, or its
    // button would stay drawn as pressed once the index is overwritten.
    EndPress();
    m_pressedButton = index;
    SetCapture();
    ShowPressed(true);
    GetParent()->SendMessage(WM_SETMESSAGESTRING, GetItemID(index));
}

void CMFCToolBar::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pressedButton == kNoButton)
        CDynBar::OnMouseMove(flags, point);
    else if (GetCapture() == this)
        ShowPressed(HitTest(point) == m_pressedButton);
    else
        EndPress();
}

void CMFCToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressedButton == kNoButton)
        return CDynBar::OnLButtonUp(flags, point);

    const int index = m_pressedButton;
    // Must be worked out before EndPress, which gives up the capture and forgets the index.
    const bool chosen = GetCapture() == this && HitTest(point) == index && !(m_buttons[index].style & TBBS_DISABLED);
    EndPress();
    if (!chosen)
        return;

    // Clears indeterminate and then flips checked, so an indeterminate button that was not checked
    // becomes checked. This happens before the command is sent, so its handler already finds the
    // new state.
    if (const uint16_t style = m_buttons[index].style; style & TBBS_CHECKBOX)
        SetButtonStyle(index, WithBits(style, TBBS_INDETERMINATE, false) ^ TBBS_CHECKED);
    // Comes last because the handler may change or destroy the bar.
    GetParent()->SendMessage(WM_COMMAND, GetItemID(index));
}

void CMFCToolBar::OnCancelMode()
{
    EndPress();
    CDynBar::OnCancelMode();
}

void CMFCToolBar::OnSysColorChange()
{
    m_imageWell.Reload();
    Invalidate();
}

void CMFCToolBar::ShowPressed(bool pressed)
{
    SetButtonStyle(m_pressedButton, WithBits(m_buttons[m_pressedButton].style, TBBS_PRESSED, pressed));
    // Paints at once, so that even a quick click is seen.
    UpdateWindow();
}

void CMFCToolBar::EndPress()
{
    if (m_pressedButton == kNoButton)
        return;
    ShowPressed(false);
    // Reset before the capture is released, because ReleaseCapture notifies the window that loses
    // it. A nested call to EndPress then finds nothing to do.
    m_pressedButton = kNoButton;
    if (GetCapture() == this)
        ReleaseCapture();
    if (const CWnd* frame = GetParent())
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}
