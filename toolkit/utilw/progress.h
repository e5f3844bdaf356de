#pragma once

#include "toolkit/utilw/feedback_dlg.h"
#include "toolkit/utilw/progress_bar.h"

/// A message above a bar with a scale, and optionally a count line.
class CProgress : public CFeedbackDlg {
public:
    enum ControlId : UINT { kBarId = 8000, kMessageId = 8101, kLowId = 8103, kMiddleId, kHighId, kCountId };

    CProgress(std::string_view message, int32_t low, int32_t high, bool showCount, FeedbackOptions options);

    /// False when the bitmap does not load; the bar then keeps its solid colours.
    bool SetBitmap(uint16_t bitmapId, BarBitmapMode mode, COLORREF background);
    void SetColors(COLORREF background, COLORREF bar);

    /// Pumps messages. False, with nothing changed, outside the range or once the window is gone.
    bool SetPos(int32_t position);

protected:
    bool OnInitDialog() override;

private:
    CProgressBar& GetBar() const { return GetControl<CProgressBar>(kBarId); }
    void ShowScale();
    void ApplyBitmap();

    std::string m_message;
    int32_t m_low;
    int32_t m_high;
    bool m_showCount;
    CBitmap m_bitmap;
    BarBitmapMode m_bitmapMode = BarBitmapMode::None;
    COLORREF m_background = kWhite;
    COLORREF m_barColor = RGB(0, 0, 255);
};
