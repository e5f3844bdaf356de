/*
 * Records which parts of windows need painting, sends the paint messages and keeps the image each
 * window draws into. Invalidation adds to a window's region and raises a shared flag;
 * FindWindowToPaint searches the window tree while the flag is up and lowers it once a full search
 * finds nothing. PaintWindow sends the messages, and BeginWindowPaint takes the region, which ends
 * the window's claim. CWindowImage puts off allocating pixels as long as it has seen nothing but a
 * few solid fills.
 */
#include "platform/drawing/window_dc.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Spares each turn of a pump the walk through all windows.
constinit bool g_paintMayBeDue = false;

bool IsPaintDue(const WindowState& window)
{
    return window.frameInvalid || !window.invalid.isEmpty();
}

// Looks at a parent before its children. A window that is hidden, has redraw off or is going away
// shuts out its whole subtree.
WindowState* FindDueIn(WindowState& window)
{
    if (!window.Has(WS_VISIBLE) || !window.redraw || window.life != WindowState::Life::Alive)
        return nullptr;
    if (IsPaintDue(window))
        return &window;
    for (WindowState* const child : window.children) {
        if (WindowState* const due = FindDueIn(*child))
            return due;
    }
    return nullptr;
}

void AddInvalid(WindowState& window, const QRegion& region, bool erase)
{
    const QRegion inside = region & AsQRect(window.GetClientRect());
    // A hidden window records nothing; ShowWindowState invalidates it whole when it appears.
    if (inside.isEmpty() || !window.IsShown())
        return;
    window.invalid += inside;
    // A request to erase sticks until the next paint, even if later calls do not ask for it.
    window.eraseDue |= erase;
    g_paintMayBeDue = true;
}

void InvalidateWithChildren(WindowState& window, const CRect& rect, bool erase)
{
    const CRect inside = rect & window.GetClientRect();
    AddInvalid(window, AsQRect(inside), erase);
    // With WS_CLIPCHILDREN the parent does not draw over its children, so they need no repainting.
    if (window.Has(WS_CLIPCHILDREN) || inside.IsRectEmpty())
        return;
    // Moves the rectangle from the parent's client coordinates into the child's. For a child at x
    // 30 whose client area starts 2 further in, 50 becomes 18.
    for (WindowState* const child : window.children)
        InvalidateWithChildren(*child, inside - child->rect.TopLeft() - child->client.TopLeft(), erase);
}

void PaintTree(WindowState& window)
{
    if (!window.IsShown() || !window.redraw)
        return;
    if (IsPaintDue(window))
        PaintWindow(window);
    // Works on a shared copy, as a paint handler may destroy children or reorder the list.
    for (const WindowPtr& child : ShareWindows(window.children))
        PaintTree(*child);
}

void FitImage(WindowState& window)
{
    const qreal ratio = GetScreenPixelRatio();
    // Rounds up so that no edge lacks pixels: a width of 101 at ratio 1.25 is 126.25, hence 127.
    const QSize size(static_cast<int>(std::ceil(window.content.Width() * ratio)),
                     static_cast<int>(std::ceil(window.content.Height() * ratio)));
    const COLORREF color = GetSysColor(window.windowClass.background.value_or(COLOR_BTNFACE));
    window.image.Fit(size, ratio, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
}

} // namespace

void CWindowImage::Fit(QSize size, qreal ratio, QRgb blank)
{
    if (m_size == size && m_ratio == ratio)
        return;
    // What is kept of a blank image keeps its colour where a grown part takes another.
    if (m_blank != blank || ratio != m_ratio)
        GetPixels();
    // Takes the old pixels out, so that GetPixels below allocates an image of the new size for
    // them to be drawn into.
    const QImage old = std::exchange(m_pixels, {});
    m_size = size;
    m_ratio = ratio;
    m_blank = blank;
    if (!old.isNull())
        QPainter(&GetPixels()).drawImage(0, 0, old);
}

QRect CWindowImage::GetRect() const
{
    return {{}, (QSizeF(m_size) / m_ratio).toSize()};
}

// `area` is in device pixels. True means that the fill is recorded and needs no drawing; false
// means that real pixels exist and the caller has to draw it.
bool CWindowImage::FillSolid(const QRegion& area, QRgb color)
{
    // Beyond these the pixels cost less than painting the fills each time.
    constexpr size_t kMostFills = 16;
    constexpr int kMostRectangles = 64;

    if (HasPixels())
        return false;
    const QRect whole({}, m_size);
    const QRegion inside = area & whole;
    if (inside.rectCount() > kMostRectangles || m_fills.size() >= kMostFills) {
        GetPixels();
        return false;
    }
    // Made opaque, so that it compares equal to a blank colour that came from qRgb.
    color |= 0xFF000000;
    // A fill of the whole image hides all earlier ones and becomes the blank colour.
    if (inside == QRegion(whole)) {
        m_fills.clear();
        m_blank = color;
        return true;
    }
    // Cutting the new area out of older fills keeps them from overlapping, so GetPixels may paint
    // them in any order.
    for (SolidFill& fill : m_fills)
        fill.area -= inside;
    std::erase_if(m_fills, [](const SolidFill& fill) { return fill.area.isEmpty(); });
    // In the blank colour, the cut alone is enough.
    if (color != m_blank && !inside.isEmpty())
        m_fills.push_back({inside, color});
    return true;
}

QImage& CWindowImage::GetPixels()
{
    if (m_pixels.isNull() && !m_size.isEmpty()) {
        m_pixels = QImage(m_size, QImage::Format_RGB32);
        m_pixels.setDevicePixelRatio(m_ratio);
        m_pixels.fill(m_blank);
        for (const SolidFill& fill : std::exchange(m_fills, {})) {
            for (const QRect& rect : fill.area) {
                // Writes device pixels directly; a painter would scale the rectangles by the
                // image's ratio.
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(m_pixels.scanLine(y)) + rect.left(), rect.width(), fill.color);
            }
        }
    }
    return m_pixels;
}

WindowSurface GetWindowSurface(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return {};
    // The image starts at the content's corner, so both rectangles are given relative to it. With
    // shell insets of 4 and 24, the window's own corner lies at (-4, -24).
    const CPoint corner = window->content.TopLeft();
    WindowSurface surface{nullptr, CRect({}, window->rect.Size()) - corner, window->client - corner};
    if (window->IsShown() && !window->content.IsRectEmpty()) {
        FitImage(*window);
        surface.image = &window->image;
    }
    return surface;
}

void NoteSurfaceDrawn(HWND handle, const CRect& area)
{
    const WindowPtr window = FindWindowState(handle);
    if (window && window->widget)
        window->widget->update(AsQRect(area));
}

PaintRequest BeginWindowPaint(HWND handle)
{
    const WindowPtr window = FindWindowState(handle);
    if (!window)
        return {};
    // PaintWindow compares this count to learn whether the handler began a paint.
    ++window->paintsBegun;
    // The region is taken before any drawing, so what is invalidated during the paint stays due
    // for the next one.
    return {std::exchange(window->invalid, {}), std::exchange(window->eraseDue, false)};
}

void InvalidateWindowAndFrame(WindowState& window)
{
    // The old region may reach outside a client area that has just changed size.
    window.invalid = {};
    if (!window.IsShown())
        return;
    AddInvalid(window, AsQRect(window.GetClientRect()), true);
    window.frameInvalid = true;
    g_paintMayBeDue = true;
}

void InvalidateWholeWindow(WindowState& window)
{
    InvalidateWindowAndFrame(window);
    for (WindowState* const child : window.children)
        InvalidateWholeWindow(*child);
}

void SetWindowRedraw(WindowState& window, bool redraw)
{
    window.redraw = redraw;
    // Regions recorded while redraw was off may have outlasted the flag.
    g_paintMayBeDue = true;
}

WindowState* FindWindowToPaint(WindowState* within)
{
    if (!g_paintMayBeDue)
        return nullptr;
    // A search within one window leaves the flag up, as others may still be due.
    if (within)
        return within->IsShown() ? FindDueIn(*within) : nullptr;
    for (WindowState* const window : GetSiblings(nullptr)) {
        if (WindowState* const due = FindDueIn(*window))
            return due;
    }
    g_paintMayBeDue = false;
    return nullptr;
}

void PaintWindow(WindowState& window)
{
    if (std::exchange(window.frameInvalid, false))
        SendMessage(window.handle, WM_NCPAINT);
    if (window.invalid.isEmpty())
        return;
    const unsigned paintsBefore = window.paintsBegun;
    SendMessage(window.handle, WM_PAINT);
    // A handler that made no paint context would be asked again for ever.
    if (window.paintsBegun == paintsBefore)
        BeginWindowPaint(window.handle);
}

void CWnd::Invalidate(bool erase)
{
    InvalidateRect(GetClientRect(), erase);
}

void CWnd::InvalidateRect(const CRect& rect, bool erase)
{
    if (const WindowPtr window = FindWindowState(m_hWnd))
        InvalidateWithChildren(*window, rect, erase);
}

void CWnd::Validate()
{
    ValidateRect(GetClientRect());
}

void CWnd::ValidateRect(const CRect& rect)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window || rect.IsRectEmpty())
        return;
    window->invalid -= AsQRect(rect);
    // With nothing left to paint, an erase request must not carry over to the next invalidation.
    if (window->invalid.isEmpty())
        window->eraseDue = false;
}

CRect CWnd::GetUpdateRect() const
{
    const WindowPtr window = FindWindowState(m_hWnd);
    return window ? AsCRect(window->invalid.boundingRect()) : CRect();
}

void CWnd::UpdateWindow()
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window || !window->IsShown())
        return;
    PaintTree(*window);
    FlushDisplay();
}

void CWnd::SetRedraw(bool redraw)
{
    SendMessage(WM_SETREDRAW, redraw);
}

void CWnd::ScrollWindow(int dx, int dy)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    if (!window)
        return;
    ScrollWindow(dx, dy, GetClientRect());
    // Children move with the pixels. The copy guards against handlers that change the list while
    // PlaceWindow sends its messages.
    for (const WindowPtr& child : ShareWindows(window->children))
        PlaceWindow(*child, child->rect + CPoint{dx, dy});
}

void CWnd::ScrollWindow(int dx, int dy, const CRect& area)
{
    const WindowPtr window = FindWindowState(m_hWnd);
    const CRect inside = area & GetClientRect();
    if (!window || !window->IsShown() || inside.IsRectEmpty())
        return;
    const QRegion scrolled(AsQRect(inside));
    // At a fractional scale the pixels cannot move by whole logical ones.
    const qreal ratio = GetScreenPixelRatio();
    if (ratio != std::floor(ratio))
        return AddInvalid(*window, scrolled, true);

    CClientDC(*this).ScrollDC(dx, dy, inside);
    // Parts not yet painted move along with the pixels. With dy -10 in an area 100 high, invalid
    // rows 40 to 50 become 30 to 40, and rows 90 to 100 are uncovered and invalidated below.
    const QRegion moved = (window->invalid & scrolled).translated(dx, dy) & scrolled;
    window->invalid = (window->invalid - scrolled) + moved;
    AddInvalid(*window, scrolled - scrolled.translated(dx, dy), true);
}
