/*
 * Draws the start-up picture and closes it by counting holds. Start-up has one hold from
 * construction, and the timer adds a second once it is set. EndStartUp and OnTimer give them back
 * through Release, which destroys the window at zero. A click with Shift or Ctrl lifts the count
 * so far that these two releases cannot reach zero.
 */
#include "client/app/splash_wnd.h"

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/drawing/window_dc.h"
#include "platform/system/profile.h"
#include "platform/window/metrics.h"
#include "toolkit/misc/toolkit_rsrc.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr uint16_t IDB_SPLASH_256 = 1029;
constexpr uint16_t IDB_SPLASH = 1087;

constexpr int kVersionText = 100;
const CStringTable kStrings{{kVersionText, "Version "}};

constexpr UINT kTimer = 4;
constexpr int kShowMs = 2000;
// Two releases still leave 18 of these 20. OnTimer sees at least 19, which is not below the limit
// of 10, and so hides nothing.
constexpr int kPinnedHoldCount = 20;
constexpr int kLeastPinnedHoldCount = 10;

constexpr int kAboveCenter = 24;
constexpr CPoint kVersionPlace{15, 241};

} // namespace

CSplashWnd* CSplashWnd::Show()
{
    const WeakRef<CSplashWnd> splash = MakeSelfOwned<CSplashWnd>();
    return splash->Open() ? splash.Get() : nullptr;
}

bool CSplashWnd::Open()
{
    const bool colorful = CProfile().GetInt(kProductName, "colors256", 1) != 0 && GetColorDepth() > 7;
    VT_ASSERT(m_picture.LoadBitmap(colorful ? IDB_SPLASH_256 : IDB_SPLASH));

    // One pixel on each side is for the border, so that the picture fits the client area.
    const CSize size{m_picture.GetSize().cx + 2, m_picture.GetSize().cy + 2};
    const CPoint place{(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
                       (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2 - kAboveCenter};
    if (!CreateEx(0, RegisterWndClassOnce("splash", CS_BYTEALIGNWINDOW, IDC_ARROW), "", WS_POPUP | WS_BORDER,
                  CRect(place, size)))
        return false;

    // Without a caption and without being activated, it stays above every other window.
    ShowWindow(SW_SHOWNOACTIVATE);
    m_startTick = GetTickCount();
    // Without a timer there is no second hold, and the window goes as soon as start-up ends.
    if (SetTimer(kTimer, kShowMs))
        ++m_holdCount;
    UpdateWindow();
    return true;
}

void CSplashWnd::EndStartUp()
{
    // Release may destroy the window and this object with it, so the reference is tested before
    // any member is read.
    const WeakRef<CSplashWnd> self = this;
    Release();
    if (self && GetTickCount() - m_startTick > kShowMs)
        ReleaseTimerHold();
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(*this);
    m_picture.Draw(dc, CRect({}, m_picture.GetSize()));

    const FileVersion version = GetProgramVersion();
    dc.SelectObject(CToolkitRsrc::Get().GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    dc.TextOut(kVersionPlace.x, kVersionPlace.y,
               LoadString(kVersionText) + Format("%d.%d", version.major, version.minor));
}

void CSplashWnd::OnTimer(UINT)
{
    // Start-up may still hold the window, but then it is asking the user something.
    if (m_holdCount < kLeastPinnedHoldCount)
        ShowWindow(SW_HIDE);
    ReleaseTimerHold();
}

void CSplashWnd::OnLButtonDown(UINT flags, CPoint)
{
    if (flags & (MK_SHIFT | MK_CONTROL))
        m_holdCount = kPinnedHoldCount;
}

void CSplashWnd::ReleaseTimerHold()
{
    // KillTimer fails when the timer is already gone, so its hold is given back once, whether
    // OnTimer or EndStartUp comes first.
    if (KillTimer(kTimer))
        Release();
}

void CSplashWnd::Release()
{
    if (--m_holdCount == 0)
        VT_ASSERT(DestroyWindow());
}
