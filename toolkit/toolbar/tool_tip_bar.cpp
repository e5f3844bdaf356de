/*
 * Watches the pointer on idle passes and shows a button's prompt once the pointer has rested
 * there. OnIdleUpdateCmdUI calls CheckHover, which finds the button, lets HasRested judge the time
 * and then calls ShowHelp. m_currentCommand remembers whose help was shown or clicked away, and
 * m_hoverStart when the present wait began. HideTip undoes what ShowHelp did, and its argument
 * decides whether the current command is forgotten too.
 */
#include "toolkit/toolbar/tool_tip_bar.h"

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/drawing/pictures.h"
#include "platform/frames/app.h"
#include "platform/window/metrics.h"
#include "toolkit/misc/toolkit_rsrc.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr size_t kLongestTip = 127;
constexpr int kGapAboveButton = 5;

void PostStatusText(UINT stringId)
{
    if (const CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_SETMESSAGESTRING, stringId);
}

int GetVisibleCursorHeight()
{
    constexpr uint32_t kTransparentRow = 0xFFFFFFFF;
    const auto mask = GetCursorMask();
    size_t height = mask.size();
    // Drops the rows below the picture, whose mask bits are all set. A cursor whose last visible
    // row is number 20 counts as 21 high.
    while (height > 1 && mask[height - 1] == kTransparentRow)
        --height;
    return static_cast<int>(height);
}

const CFont& GetTipFont()
{
    return CToolkitRsrc::Get().GetFont();
}

} // namespace

CToolTipBar::~CToolTipBar()
{
    // The tip owns itself and would otherwise outlive the bar.
    HideTip(true);
}

void CToolTipBar::ShowBar(bool show)
{
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CToolTipBar::OnIdleUpdateCmdUI()
{
    // The empty message wakes the message loop, which then becomes idle again and checks once
    // more. Without it a motionless pointer would never complete its wait.
    if (CheckHover())
        PostMessage(WM_NULL);
    CDynToolBar::OnIdleUpdateCmdUI();
}

void CToolTipBar::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = true;
    NoteClick(point);
    CDynToolBar::OnLButtonDown(flags, point);
}

void CToolTipBar::OnLButtonUp(UINT flags, CPoint point)
{
    m_pressed = false;
    CDynToolBar::OnLButtonUp(flags, point);
}

void CToolTipBar::OnRButtonDown(UINT flags, CPoint point)
{
    NoteClick(point);
    CDynToolBar::OnRButtonDown(flags, point);
}

void CToolTipBar::NoteClick(CPoint point)
{
    HideTip(false);
    if (const int index = HitTest(point); index != kNoButton) {
        // Making the clicked button current keeps its tip from returning while the pointer stays
        // there. The flag makes the next button wait the full delay.
        m_currentCommand = GetItemID(index);
        m_afterClick = true;
    }
}

bool CToolTipBar::CheckHover()
{
    // A press on a disabled button captures nothing, so its release may have gone to another window.
    m_pressed = m_pressed && IsKeyDown(VK_LBUTTON);
    if (m_pressed)
        HideTip(false);
    if (!CanShowHelp()) {
        HideTip(true);
        return false;
    }

    const CPoint point = ScreenToClient(GetCursorPos());
    // Child controls are looked up first, because HitTest passes over separators and a control may
    // stand in the place of one.
    const int control = FindControlAt(point);
    const int index = control != kNoButton ? control : HitTest(point);
    if (index == kNoButton) {
        HideTip(false);
        // Remembers that some help was current, so the next button can skip the wait, yet matches
        // no button, so returning to the same one shows its help again.
        if (m_currentCommand != kNoCommand)
            m_currentCommand = kBetweenButtons;
        return false;
    }

    const UINT command = GetItemID(index);
    // Another window may cover the bar at this point, and then the pointer is not on the button at
    // all.
    if (WindowFromPoint(GetCursorPos()) != (control != kNoButton ? GetDlgItem(command) : this)) {
        HideTip(true);
        return false;
    }
    if (command == m_currentCommand) {
        m_hoverStart.reset();
        return false;
    }
    if (!HasRested())
        return true;
    ShowHelp(index);
    return m_showTips;
}

bool CToolTipBar::CanShowHelp() const
{
    const CWnd* main = AfxGetMainWnd();
    return main && main->IsWindowEnabled() && !main->IsIconic() && IsWindowVisible() && (m_statusHelp || m_showTips) &&
           GetActiveWindow() && GetWindowRect().PtInRect(GetCursorPos());
}

int CToolTipBar::FindControlAt(CPoint point) const
{
    for (const int index : m_controlIndices) {
        if (GetItemRect(index).PtInRect(point))
            return index;
    }
    return kNoButton;
}

bool CToolTipBar::HasRested()
{
    int64_t start = GetTickCount();
    // With a delay of 1000 at tick 50000, the start is put back to 48999, so the next pass
    // measures 1001 and shows the tip. After a click it stays 50000. HideTip clears both
    // m_afterClick and m_hoverStart, so the flag is read before it and the start stored after it.
    if (m_currentCommand != kNoCommand) {
        // Whoever slides on from one tip to the next does not wait again.
        if (!m_afterClick)
            start -= m_delay + 1;
        HideTip(true);
    }
    if (!m_hoverStart) {
        m_hoverStart = start;
        return false;
    }
    return !m_showTips || GetTickCount() - *m_hoverStart > m_delay;
}

void CToolTipBar::ShowHelp(int index)
{
    // Set before anything can fail, so a missing prompt or window is not tried again on every
    // pass.
    m_currentCommand = GetItemID(index);
    m_hoverStart.reset();
    m_helpShown = true;
    if (m_statusHelp)
        PostStatusText(m_currentCommand);
    CloseTipWindow();
    if (!m_showTips)
        return;

    const std::string prompt = LoadString(static_cast<int>(m_currentCommand));
    if (!VT_ASSERT(!prompt.empty()))
        return;
    auto* tip = MakeSelfOwned<CPopupTip>();
    tip->SetText(prompt.substr(0, kLongestTip));
    tip->SetTipFont(GetTipFont());
    if (tip->Show(GetTipPosition(ClientToScreen(GetItemRect(index))), m_tipStyle))
        m_tip = tip->GetSafeHwnd();
}

CPoint CToolTipBar::GetTipPosition(const CRect& button) const
{
    CPoint position = GetCursorPos();
    position.y += GetVisibleCursorHeight();
    // Too near the bottom, the tip goes above the button instead. With a button top of 1050 and a
    // font height of 12 it starts at 1033, or 1028 for the box style. lfHeight may be negative,
    // hence the absolute value.
    if (position.y + GetSystemMetrics(SM_CYCURSOR) > GetSystemMetrics(SM_CYSCREEN)) {
        position.y = button.top - std::abs(GetTipFont().GetLogFont().lfHeight) - kGapAboveButton;
        if (m_tipStyle == TipStyle::Box3D)
            position.y -= kGapAboveButton;
    }
    return position;
}

void CToolTipBar::HideTip(bool forgetCommand)
{
    if (std::exchange(m_helpShown, false)) {
        PostStatusText(AFX_IDS_IDLEMESSAGE);
        CloseTipWindow();
    }
    if (forgetCommand) {
        m_currentCommand = kNoCommand;
        m_afterClick = false;
    }
    m_hoverStart.reset();
}

void CToolTipBar::CloseTipWindow()
{
    // The handle is forgotten as the message is posted, so a tip is asked to close only once.
    if (m_tip != kNoWindow)
        ::PostMessage(std::exchange(m_tip, kNoWindow), WM_CLOSE);
}
