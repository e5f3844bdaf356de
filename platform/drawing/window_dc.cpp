#include "platform/drawing/window_dc.h"

#include "platform/drawing/internal/image_canvas.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"

namespace {

class CWindowCanvas : public CImageCanvas {
public:
    CWindowCanvas(const CWnd& window, CRect WindowSurface::*area) : m_window(window.GetSafeHwnd()), m_area(area) {}

    void LimitTo(const QRegion& region) { m_updateRegion = region; }

private:
    Target GetTarget() const override
    {
        const WindowSurface surface = GetWindowSurface(m_window);
        return {surface.image, ToQRect(surface.*m_area)};
    }

    QRegion GetDrawableRegion() const override
    {
        return m_updateRegion ? *m_updateRegion & GetReadableArea() : GetReadableArea();
    }

    void OnDrawn(const QRect& rect) override
    {
        NoteSurfaceDrawn(m_window, FromQRect(rect.translated(GetTarget().area.topLeft())));
    }

    HWND m_window;
    CRect WindowSurface::*m_area;
    std::optional<QRegion> m_updateRegion;
};

} // namespace

CClientDC::CClientDC(const CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::client)) {}

CWindowDC::CWindowDC(const CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::window)) {}

CPaintDC::CPaintDC(CWnd& window) : CDC(std::make_unique<CWindowCanvas>(window, &WindowSurface::client))
{
    const HWND handle = window.GetSafeHwnd();
    const PaintRequest request = BeginWindowPaint(handle);
    static_cast<CWindowCanvas&>(GetCanvas()).LimitTo(request.region);
    if (request.erase)
        SendMessage(handle, WM_ERASEBKGND, 0, ToParam<CDC>(this));
}
