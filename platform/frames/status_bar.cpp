/*
 * Shows a message and, to its right, a row of indicators. The message is the window text; the
 * indicators get theirs in OnUpdateCmdUI, which asks the frame's command handlers through a
 * CPaneCmdUI. An indicator's width is measured from its string resource, not from its current
 * text, so the panes stay put when one goes blank. After SetIndicators the texts are empty until
 * the next update.
 */
#include "platform/frames/status_bar.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/drawing/dc.h"
#include "platform/frames/frame_wnd.h"

#include <algorithm>

namespace {

/// Around and between the panes.
constexpr int kGap = 2;
/// Inside a pane, its sunken edge included.
constexpr CSize kPadding{4, 3};

// Catches the text that an update handler sets. A disabled indicator shows nothing, whatever its
// text.
class CPaneCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;

    void SetText(std::string_view text) override { m_text = text; }
    std::string GetShownText() const { return IsEnabled() ? m_text : std::string(); }

private:
    std::string m_text;
};

void DrawPane(CDC& dc, const CRect& pane, std::string_view text, unsigned alignment)
{
    if (pane.IsRectEmpty())
        return;
    dc.FillSolidRect(pane, GetSysColor(COLOR_BTNHIGHLIGHT));
    // Leaves one pixel of highlight at the right and bottom; the next fill leaves one of shadow at
    // the left and top, so the pane looks sunken.
    dc.FillSolidRect({pane.left, pane.top, pane.right - 1, pane.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(pane.Inflated(-1, -1), GetSysColor(COLOR_BTNFACE));
    // Centred text needs no more, as the pane's width already includes the padding.
    const int padding = alignment == DT_LEFT ? kPadding.cx : 1;
    dc.DrawText(text, pane.Inflated(-padding, -1), alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

bool CStatusBar::Create(CFrameWnd& parent)
{
    if (!CreateControlBar(parent, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return false;
    SetWindowText(LoadString(AFX_IDS_IDLEMESSAGE));
    FitHeightToFont();
    return true;
}

bool CStatusBar::SetIndicators(std::span<const UINT> ids)
{
    // The leading separator stands for the message pane, so three ids make two indicators.
    // Everything is checked before the old list is cleared, so a failure keeps it.
    if (!VT_ASSERT(!ids.empty() && ids.front() == ID_SEPARATOR))
        return false;
    const std::span<const UINT> panes = ids.subspan(1);
    if (std::ranges::any_of(panes, [](UINT id) { return LoadString(static_cast<int>(id)).empty(); }))
        return false;

    m_indicators.clear();
    for (const UINT id : panes)
        m_indicators.push_back({id});
    Invalidate(false);
    return true;
}

std::string CStatusBar::GetPaneText(size_t index) const
{
    if (index == 0)
        return GetWindowText();
    // Pane 0 is the message, so pane 1 is the first indicator.
    return VT_ASSERT(index <= m_indicators.size()) ? m_indicators[index - 1].text : std::string();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd& target, bool)
{
    const WeakRef<CStatusBar> self = this;
    for (size_t i = 0; i < m_indicators.size(); ++i) {
        CPaneCmdUI ui(m_indicators[i].id);
        ui.DoUpdate(target, false);
        // A handler may have destroyed the bar, and its indicators with it.
        if (!self)
            return;
        if (m_indicators[i].text != ui.GetShownText()) {
            m_indicators[i].text = ui.GetShownText();
            Invalidate(false);
        }
    }
}

void CStatusBar::DoPaint(CDC& dc)
{
    CControlBar::DoPaint(dc);
    dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));

    CRect rest = GetClientRect().Inflated(-kGap, -kGap);
    ++rest.top;
    // From right to left, so the message gets the rest. With the right edge at 398, a pane 60 wide
    // starts at 338 and the next ends at 336.
    for (auto indicator = m_indicators.rbegin(); indicator != m_indicators.rend(); ++indicator) {
        const int width = dc.GetTextExtent(LoadString(static_cast<int>(indicator->id))).cx + 2 * kPadding.cx;
        DrawPane(dc, {rest.right - width, rest.top, rest.right, rest.bottom}, indicator->text, DT_CENTER);
        rest.right -= width + kGap;
    }
    DrawPane(dc, rest, GetWindowText(), DT_LEFT);
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT || message == WM_SETFONT)
        Invalidate(false);
    if (message == WM_SETFONT)
        FitHeightToFont();
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CStatusBar::FitHeightToFont()
{
    CScreenDC dc;
    dc.SelectObject(GetFont());
    // A text height of 16 gives 27: 3 of padding and 2 of gap on both sides, and the extra pixel
    // that DoPaint skips at the top.
    SetFixedHeight(dc.GetTextMetrics().tmHeight + 2 * (kPadding.cy + kGap) + 1);
    GetFrame()->RecalcLayout();
}
