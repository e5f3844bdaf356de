/*
 * Keeps a scroll bar control at the right edge of the window, below a column of button images.
 * CreateButtons renders the images in advance, OnSize places the bar according to their number,
 * and DrawButtons copies them out when a subclass paints. CreateButtons does not move the bar
 * itself, so a new number of buttons takes effect on the bar at the next OnSize.
 */
#include "toolkit/misc/scroll_buttons_wnd.h"

#include "platform/controls/scroll_bar.h"
#include "platform/drawing/dc.h"
#include "platform/window/metrics.h"
#include "toolkit/misc/toolkit_rsrc.h"

#include <algorithm>

namespace {

constexpr UINT kScrollBarId = 0xEA10;
constexpr int kBeyondAnyWidth = 32000;

CSize GetButtonSize()
{
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
}

} // namespace

CScrollButtonsWnd::CScrollButtonsWnd() : m_scrollBar(std::make_unique<CScrollBar>()), m_columnX(kBeyondAnyWidth) {}

// Defined here because the header only declares CScrollBar, and unique_ptr needs the complete type
// to delete it.
CScrollButtonsWnd::~CScrollButtonsWnd() = default;

CRect CScrollButtonsWnd::GetContentRect() const
{
    CRect content = GetClientRect();
    content.right -= GetButtonSize().cx;
    return content;
}

void CScrollButtonsWnd::CreateButtons(int count, uint16_t firstBitmapId)
{
    m_faces.clear();
    for (int i = 0; i < count; ++i)
        m_faces.push_back(DrawBitmapButton(firstBitmapId + i, GetButtonSize(), OBM_UPARROW, OBM_UPARROWD));
}

int CScrollButtonsWnd::OnCreate(const CREATESTRUCT& create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // The bar starts hidden and without a size; the first OnSize that does not minimize places and
    // shows it.
    m_scrollBar->Create(WS_CHILD | SBS_VERT, kEmptyRect, this, kScrollBarId);
    return 0;
}

int CScrollButtonsWnd::GetColumnHeight() const
{
    return static_cast<int>(m_faces.size()) * (GetButtonSize().cy - 1);
}

void CScrollButtonsWnd::OnSize(SizeType type, int width, int height)
{
    if (type != SIZE_MINIMIZED) {
        const int columnWidth = GetButtonSize().cx;
        // With a column height of 15 and a client height of 200, the bar starts at 14, is 187 high
        // and ends at 201.
        const int columnHeight = GetColumnHeight();
        // Starts at the old or the new column, whichever is further left, so that widening also
        // erases the old images. The huge initial m_columnX makes the first call use the new
        // position.
        InvalidateRect({std::min(m_columnX, width - columnWidth), 0, kBeyondAnyWidth, columnHeight});
        m_columnX = width - columnWidth;
        m_clientHeight = height;
        // The bar's outer border lines fall outside the window.
        m_scrollBar->SetWindowPos(HWND_TOP, m_columnX, columnHeight - 1, columnWidth, height - columnHeight + 2,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    CWnd::OnSize(type, width, height);
}

void CScrollButtonsWnd::DrawButtons(CDC& dc, CMemoryDC& memoryDC) const
{
    CRect button(CPoint{GetContentRect().right, -1}, GetButtonSize());
    if (!dc.RectVisible({button.TopLeft(), CSize{button.Width(), GetColumnHeight()}}))
        return;
    for (const ButtonFaces& faces : m_faces) {
        const CBitmap previous = memoryDC.SelectObject(faces.released);
        dc.BitBlt(button, memoryDC, {});
        // Puts the earlier bitmap back, so that no face stays selected in the memory context.
        memoryDC.SelectObject(previous);
        button.OffsetRect(0, button.Height());
    }
}
