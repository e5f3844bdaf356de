/*
 * Provides the contexts that draw on a window, all through one canvas that looks up the window's
 * surface whenever it needs it. The contexts differ in the area they cover, client or whole
 * window, and a paint context is also limited to the region being updated. Drawing uses
 * coordinates from the area's corner, which are moved to the surface's own when pixels are touched
 * or a change is reported. Plain fills try to do without a pixel buffer first.
 */
#include "platform/drawing/window_dc.h"

#include "platform/drawing/internal/image_canvas.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"

namespace {

class CWindowCanvas : public CImageCanvas {
public:
    // `area` points to a member of `WindowSurface`, so the rectangle is read from the current
    // surface each time and follows a window that moves or changes size.
    CWindowCanvas(const CWnd& window, CRect WindowSurface::*area) : m_window(window.GetSafeHwnd()), m_area(area) {}

    void LimitTo(const QRegion& region) { m_updateRegion = region; }

    QRect GetReadableArea() const override
    {
        const WindowSurface surface = GetWindowSurface(m_window);
        if (!surface.image)
            return {};
        const QRect area = ToQRect(surface.*m_area);
        // Clipped in surface coordinates, then moved to the area's own. An area at (10, 20) that
        // lies wholly inside the image yields a rectangle at (0, 0).
        return (area & surface.image->GetRect()).translated(-area.topLeft());
    }

    void Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op) override
    {
        // Only a plain copy of one colour can skip the pixels; a tile or another raster operation
        // goes to the base class.
        if (op == PATCOPY && pattern.tile.isNull() && FillWithoutPixels(rects, pattern.color))
            return;
        CImageCanvas::Fill(rects, pattern, op);
    }

private:
    Target GetTarget() const override
    {
        const WindowSurface surface = GetWindowSurface(m_window);
        QImage* const pixels = surface.image ? &surface.image->GetPixels() : nullptr;
        return {pixels && !pixels->isNull() ? pixels : nullptr, ToQRect(surface.*m_area)};
    }

    QRegion GetDrawableRegion() const override
    {
        // An unset region means no limit, whereas an empty one allows no drawing at all.
        return m_updateRegion ? *m_updateRegion & GetReadableArea() : GetReadableArea();
    }

    bool FillWithoutPixels(std::span<const CRect> rects, QRgb color)
    {
        // A window keeps its pixels once it has them, and a paint may fill many rows.
        if (m_hasPixels)
            return false;
        const WindowSurface surface = GetWindowSurface(m_window);
        m_hasPixels = surface.image && surface.image->HasPixels();
        if (!surface.image || m_hasPixels)
            return false;
        QRegion filled;
        for (const CRect& rect : rects)
            filled += ToQRect(rect);
        // The clip is in context coordinates, so it must be applied before the parts are moved and
        // scaled.
        filled &= GetClip();
        const QPoint corner = ToQRect(surface.*m_area).topLeft();
        QRegion pixels;
        // With the corner at (10, 20) and a ratio of 2, a 5 by 5 part at (0, 0) becomes 10 by 10
        // pixels at (20, 40). Scaling edge by edge keeps adjoining parts free of seams.
        for (const QRect& part : filled)
            pixels += ScaleRect(part.translated(corner), surface.image->GetRatio());
        // On refusal nothing has been reported yet, and the caller falls back to the ordinary
        // fill.
        if (!surface.image->FillSolid(pixels, color))
            return false;
        // The screen may not show the image's colours yet.
        if (!filled.isEmpty())
            OnDrawn(filled.boundingRect());
        return true;
    }

    void OnDrawn(const QRect& rect) override
    {
        NoteSurfaceDrawn(m_window, FromQRect(rect.translated(ToQRect(GetWindowSurface(m_window).*m_area).topLeft())));
    }

    HWND m_window;
    CRect WindowSurface::*m_area;
    std::optional<QRegion> m_updateRegion;
    bool m_hasPixels = false;
};

} // namespace

CClientDC::CClientDC(const CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::client)) {}

CWindowDC::CWindowDC(const CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::window)) {}

CPaintDC::CPaintDC(CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::client))
{
    const HWND handle = window.GetSafeHwnd();
    const PaintRequest request = BeginWindowPaint(handle);
    // The limit must be in place before the erase message below, or the background would be drawn
    // outside the region to be painted.
    static_cast<CWindowCanvas&>(GetCanvas()).LimitTo(request.region);
    // Sent while the context is being constructed, so the background is in place before the paint
    // handler draws with it.
    if (request.erase)
        SendMessage(handle, WM_ERASEBKGND, 0, ToParam<CDC>(this));
}
