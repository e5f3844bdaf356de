#include "toolkit/misc/etched_label.h"

#include "platform/drawing/window_dc.h"
#include "toolkit/misc/toolkit_rsrc.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kTextLeft = 8;
constexpr int kLeadLength = 5;
constexpr int kGapAfterText = 3;

} // namespace

void CEtchedLabel::OnPaint()
{
    if (!m_extended)
        ExtendLeft();

    const CToolkitRsrc& resources = CToolkitRsrc::Get();
    const CRect client = GetClientRect();
    const std::string text = GetWindowText();
    CPaintDC dc(*this);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.SelectObject(resources.GetBoldFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    dc.DrawText(text, CRect(kTextLeft, 0, client.right, client.bottom), DT_SINGLELINE | DT_VCENTER);

    const int lineStart = kTextLeft + dc.GetTextExtent(StripMnemonic(text)).cx + kGapAfterText;
    int y = client.Height() / 2;
    for (const CPen& pen : {resources.GetButtonShadowPen(), resources.GetButtonHighlightPen()}) {
        dc.SelectObject(pen);
        dc.MoveTo(0, y);
        dc.LineTo(kLeadLength, y);
        dc.MoveTo(lineStart, y);
        dc.LineTo(client.right, y++);
    }
}

/// The whole line is then the label's own, and is not lost when the dialog repaints its background.
void CEtchedLabel::ExtendLeft()
{
    m_extended = true;
    CRect rect(GetWindowPosInParent(*this), GetWindowRect().Size());
    rect.left -= kTextLeft;
    MoveWindow(rect);
    Invalidate();
}
