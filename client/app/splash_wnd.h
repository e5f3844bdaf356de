#pragma once

#include "platform/window/window.h"
#include "toolkit/misc/bitmaps.h"

/// The picture that shows while the program starts, and for two seconds at least. Start-up and a timer each hold it,
/// and it belongs to its window, which goes with the last hold.
class CSplashWnd : public CWnd {
public:
    /// Null when there can be no such window.
    static CSplashWnd* Show();

    /// Start-up lets go. If it has taken longer than the timer, which has had no turn meanwhile, that lets go too.
    void EndStartUp();

protected:
    void OnPaint() override;
    void OnTimer(UINT id) override;
    /// With Shift or Ctrl, the window stays until the program ends.
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    bool Open();
    void ReleaseTimerHold();
    void Release();

    CDrawBitmap m_picture;
    int m_holdCount = 1;
    int64_t m_startTick = 0;
};
