#include "toolkit/utilw/progress.h"

#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDD_PROGRESS = 8103;

// clang-format off
const CDialogTemplate kLayout{IDD_PROGRESS, "Progress Bar", {199, 81}, {
    ValueText(CProgress::kMessageId, 10, 8, 180).With(SS_CENTER),
    CustomControl(kProgressBarClass, CProgress::kBarId, 10, 20, 180, 14),
    ValueText(CProgress::kLowId, 10, 38, 50),
    ValueText(CProgress::kMiddleId, 75, 38, 50).With(SS_CENTER),
    ValueText(CProgress::kHighId, 140, 38, 50).With(SS_RIGHT),
    ValueText(CProgress::kCountId, 10, 49, 180).With(SS_CENTER),
    CancelButton(75, 60),
}};
// clang-format on

} // namespace

CProgress::CProgress(std::string_view message, int32_t low, int32_t high, bool showCount, FeedbackOptions options)
    : CFeedbackDlg(IDD_PROGRESS, kMessageId, std::move(options)), m_message(message), m_low(low), m_high(high),
      m_showCount(showCount)
{
    VT_ASSERT(low < high);
}

bool CProgress::SetBitmap(uint16_t bitmapId, BarBitmapMode mode, COLORREF background)
{
    if (!m_bitmap.LoadBitmap(bitmapId))
        return false;
    m_bitmapMode = mode;
    m_background = background;
    if (m_hWnd)
        ApplyBitmap();
    return true;
}

void CProgress::SetColors(COLORREF background, COLORREF bar)
{
    constexpr COLORREF kDarkBlue = RGB(0, 0, 160);
    const bool visible = background != bar;
    m_background = visible ? background : kWhite;
    m_barColor = visible ? bar : kDarkBlue;
    if (m_hWnd)
        GetBar().SetColors(m_barColor, m_background);
}

bool CProgress::SetPos(int32_t position)
{
    if (!m_hWnd || position < m_low || position > m_high)
        return false;
    GetBar().SetPos(position);
    if (m_showCount)
        SetDlgItemText(kCountId, Format("%ld of %ld", position, m_high));
    PumpWaitingMessages();
    return true;
}

bool CProgress::OnInitDialog()
{
    CFeedbackDlg::OnInitDialog();
    SetDlgItemText(kMessageId, m_message);
    ShowScale();
    GetBar().SetRange(m_low, m_high, m_low);
    GetBar().SetColors(m_barColor, m_background);
    ApplyBitmap();
    return true;
}

void CProgress::ShowScale()
{
    const int64_t middle = m_low + (int64_t{m_high} - m_low) / 2;
    SetDlgItemText(kLowId, std::to_string(m_low));
    SetDlgItemText(kMiddleId, middle == m_low ? "" : std::to_string(middle));
    SetDlgItemText(kHighId, std::to_string(m_high));
}

void CProgress::ApplyBitmap()
{
    const int oldHeight = GetBar().GetWindowRect().Height();
    if (!GetBar().SetBitmap(m_bitmap, m_background, m_bitmapMode))
        return;

    const int growth = GetBar().GetWindowRect().Height() - oldHeight;
    for (const UINT id : std::initializer_list<UINT>{kLowId, kMiddleId, kHighId, kCountId, IDCANCEL}) {
        CWnd& control = GetControl(id);
        control.MoveWindow(CRect(GetWindowPosInParent(control) + CPoint{0, growth}, control.GetWindowRect().Size()));
    }
    CRect rect = GetWindowRect();
    rect.bottom += growth;
    MoveWindow(rect);
}
