#include "platform/viewer/picture_display.h"

#include "platform/drawing/picture_files.h"
#include "platform/drawing/printing.h"

#include <algorithm>

namespace {

constexpr int kStep = 16;

} // namespace

CSize CPictureDisplay::Layout(CSize window, CPoint&)
{
    const CSize size = m_picture.GetSize();
    const auto countSteps = [](int pixels, int room) { return pixels <= room ? 0 : (pixels + kStep - 1) / kStep; };
    return {countSteps(size.cx, window.cx), countSteps(size.cy, window.cy)};
}

CSize CPictureDisplay::GetPage(CSize window) const
{
    return {window.cx / kStep, window.cy / kStep};
}

void CPictureDisplay::Draw(CDC& dc, const CRect& window, CPoint origin) const
{
    const CSize size = m_picture.GetSize();
    const CPoint corner{std::max(window.Width() - size.cx, 0) / 2 - origin.x * kStep,
                        std::max(window.Height() - size.cy, 0) / 2 - origin.y * kStep};
    dc.FillSolidRect(window, GetSysColor(COLOR_BTNFACE));
    dc.BitBlt({corner, size}, CMemoryDC(m_picture), {});
}

bool CPictureDisplay::Print(CPrinterDC& dc, CSize page)
{
    const CSize size = m_picture.GetSize();
    const double scale = std::min({1.0, 1.0 * page.cx / size.cx, 1.0 * page.cy / size.cy});
    const CSize printed{static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale)};
    return dc.StartPage() && dc.StretchBlt({CPoint{}, printed}, CMemoryDC(m_picture), {CPoint{}, size}) && dc.EndPage();
}

void CPictureDisplay::Copy() const
{
    SetClipboardPicture(m_picture);
}
