/*
 * Turns drawing calls into fills and blits on a canvas, using the pen, brush, colours and position
 * that the context holds. Lines become lists of rectangles, which go through Fill like areas do;
 * polygons add an outline to a filled region. Copies between contexts go through StretchBlt, which
 * trims the source and converts between monochrome and colour. The canvas keeps the clip region.
 * Painting with Qt itself goes through CStylePainter, which borrows the canvas's painter for its
 * own lifetime.
 */
#include "platform/drawing/dc.h"

#include "platform/drawing/internal/dib.h"
#include "platform/drawing/internal/image_canvas.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/drawing/region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr CSize kIconSize{32, 32};

// Runs at each fill, so a monochrome pattern takes the colours that the context has then, not
// those it had when the brush was selected.
Pattern ResolveBrush(const CBrush& brush, const CDC& dc)
{
    Pattern pattern{ToQRgb(brush.GetColor())};
    if (const BitmapPixels* pixels = brush.GetPattern().GetPixels()) {
        pattern.tile = pixels->image;
        if (pixels->monochrome)
            SplitColors(pattern.tile, kWhite, dc.GetBkColor(), dc.GetTextColor());
    }
    return pattern;
}

/// The four sides of a frame inside `rect`. No pixel is in two of them, so they may be inverted.
std::array<CRect, 4> GetSides(const CRect& rect, int width)
{
    // The clamps keep the sides apart when the frame is thicker than the rectangle. With a height
    // of 3 and a width of 2, the top side takes rows 0 and 1, the bottom side row 2, and the left
    // and right sides are empty.
    const int innerTop = std::min(rect.top + width, rect.bottom);
    const int innerBottom = std::max(rect.bottom - width, innerTop);
    const int innerLeft = std::min(rect.left + width, rect.right);
    const int innerRight = std::max(rect.right - width, innerLeft);
    return {{{rect.left, rect.top, rect.right, innerTop},
             {rect.left, innerBottom, rect.right, rect.bottom},
             {rect.left, innerTop, innerLeft, innerBottom},
             {innerRight, innerTop, rect.right, innerBottom}}};
}

/// The dabs that a pen leaves on its way from one point up to, but not on, another.
std::vector<CRect> TraceLine(CPoint from, CPoint to, const CPen& pen)
{
    const int width = std::max(pen.GetWidth(), 1);
    // Centres the dab on the point: at 10, a pen 3 wide covers 9 to 11.
    const auto dab = [width](CPoint at) { return CRect(at - CPoint{width / 2, width / 2}, CSize{width, width}); };
    const CPoint delta = to - from;
    // One step for each pixel along the longer axis, so a slanting line has no gaps.
    const int steps = std::max(std::abs(delta.x), std::abs(delta.y));
    const auto pointAt = [&](int step) {
        const double share = static_cast<double>(step) / steps;
        return from + CPoint{qRound(delta.x * share), qRound(delta.y * share)};
    };

    // Must come before any use of pointAt, which divides by the number of steps. A line to its own
    // start has only the end point, which is left out.
    if (steps == 0)
        return {};
    // A solid straight line is a single rectangle from the first dab to the last: from x = 0 to 5
    // with a thin pen, it covers 0 to 4.
    if (pen.GetStyle() == PS_SOLID && (delta.x == 0 || delta.y == 0))
        return {dab(from) | dab(pointAt(steps - 1))};
    std::vector<CRect> dabs;
    // A dotted line skips every other step.
    for (int step = 0; step < steps; step += pen.GetStyle() == PS_DOT ? 2 : 1)
        dabs.push_back(dab(pointAt(step)));
    return dabs;
}

/// Maps a part of `from` to the matching part of `to`.
CRect MapRect(const CRect& part, const CRect& from, const CRect& to)
{
    // Multiplies before dividing, to lose nothing but the final fraction: 5 in a width of 10 maps
    // to 15 in a width of 30. `from` must not be empty, which callers ensure by first checking
    // that `part`, which lies within it, is not.
    const auto mapX = [&](int x) { return to.left + (x - from.left) * to.Width() / from.Width(); };
    const auto mapY = [&](int y) { return to.top + (y - from.top) * to.Height() / from.Height(); };
    return {mapX(part.left), mapY(part.top), mapX(part.right), mapY(part.bottom)};
}

} // namespace

CDC::CDC(std::unique_ptr<CCanvas> canvas) : m_canvas(std::move(canvas)) {}

// Defined here because the header only declares CCanvas, and the unique_ptr needs the complete
// type to delete it.
CDC::~CDC() = default;

CPen CDC::SelectObject(const CPen& pen)
{
    return std::exchange(m_pen, pen);
}

CBrush CDC::SelectObject(const CBrush& brush)
{
    return std::exchange(m_brush, brush);
}

CFont CDC::SelectObject(const CFont& font)
{
    return std::exchange(m_font, font);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

BkMode CDC::SetBkMode(BkMode mode)
{
    return std::exchange(m_bkMode, mode);
}

unsigned CDC::SetTextAlign(unsigned align)
{
    return std::exchange(m_textAlign, align);
}

int CDC::GetDeviceCaps(DeviceCap cap) const
{
    return m_canvas->GetDeviceCaps(cap);
}

void CDC::IntersectClipRect(const CRect& rect)
{
    m_canvas->IntersectClip(ToQRect(rect));
}

void CDC::ExcludeClipRect(const CRect& rect)
{
    m_canvas->ExcludeClip(ToQRect(rect));
}

void CDC::ResetClip()
{
    m_canvas->ResetClip();
}

CRect CDC::GetClipBox() const
{
    return FromQRect(m_canvas->GetClip().boundingRect());
}

bool CDC::RectVisible(const CRect& rect) const
{
    return m_canvas->GetClip().intersects(ToQRect(rect));
}

void CDC::Fill(std::span<const CRect> rects, const CBrush& brush, RasterOp op)
{
    // An empty brush makes PATCOPY draw nothing. Other operations go ahead, as DSTINVERT needs no
    // brush; there an empty brush counts as black.
    if (!brush.IsNull() || op != PATCOPY)
        m_canvas->Fill(rects, ResolveBrush(brush, *this), op);
}

void CDC::DrawLine(CPoint from, CPoint to)
{
    if (m_pen.GetStyle() != PS_NULL)
        Fill(TraceLine(from, to, m_pen), CBrush(m_pen.GetColor()), PATCOPY);
}

void CDC::LineTo(CPoint point)
{
    // The position moves even when the pen is PS_NULL and nothing is drawn.
    DrawLine(std::exchange(m_position, point), point);
}

void CDC::Polyline(std::span<const CPoint> points)
{
    // Each segment leaves out its end, which the next one draws as its start, so just the last
    // point of the whole line stays undrawn.
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
}

void CDC::Polygon(std::span<const CPoint> corners)
{
    if (corners.empty())
        return;
    // The interior goes first, so that the outline lies on top of it.
    Fill(CRgn(corners).GetRuns(), m_brush, PATCOPY);
    Polyline(corners);
    // Closes the shape and draws the last corner, which Polyline left out.
    DrawLine(corners.back(), corners.front());
}

void CDC::Rectangle(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    // The corners are pixels inside the rectangle: for 0 to 10 the outline runs from 0 to 9. It
    // ends where it began, so no corner stays undrawn.
    const CPoint outline[] = {rect.TopLeft(), {right, rect.top}, {right, bottom}, {rect.left, bottom}, rect.TopLeft()};
    FillRect({rect.left, rect.top, right, bottom}, m_brush);
    Polyline(outline);
}

void CDC::RoundRect(const CRect& rect, CSize cornerEllipse)
{
    if (rect.IsRectEmpty())
        return;
    const int radiusX = std::min(cornerEllipse.cx, rect.Width()) / 2;
    const int radiusY = std::min(cornerEllipse.cy, rect.Height()) / 2;

    // How far in from the side the outline runs in each row of a corner, from the outermost row on.
    std::vector<int> insets;
    for (int row = 0; row < radiusY; ++row) {
        // The height above the ellipse's centre, as a share of the radius. With both radii 4, row
        // 0 has height 1 and inset 4; row 2 has height 0.5 and inset 1.
        const double height = static_cast<double>(radiusY - row) / radiusY;
        insets.push_back(qRound(radiusX * (1 - std::sqrt(1 - height * height))));
    }
    // The row where the straight side begins. It also gives the loops below an entry for row
    // `radiusY`, even when the radius is 0 and the shape is a plain rectangle.
    insets.push_back(0);

    std::vector<CPoint> corners;
    for (int row = 0; row <= radiusY; ++row)
        corners.push_back({rect.right - 1 - insets[row], rect.top + row});
    for (int row = radiusY; row >= 0; --row)
        corners.push_back({rect.right - 1 - insets[row], rect.bottom - 1 - row});
    // Mirrors the right side, already listed from top to bottom, in reverse order, so that the
    // outline runs on up the left side. For 0 to 10, x = 9 becomes 0.
    for (size_t i = corners.size(); i-- > 0;)
        corners.push_back({rect.left + rect.right - 1 - corners[i].x, corners[i].y});
    Polygon(corners);
}

void CDC::FillRect(const CRect& rect, const CBrush& brush)
{
    Fill({&rect, 1}, brush, PATCOPY);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    FillRect(rect, CBrush(color));
}

void CDC::FrameRect(const CRect& rect, const CBrush& brush)
{
    Fill(GetSides(rect, 1), brush, PATCOPY);
}

void CDC::InvertRect(const CRect& rect)
{
    PatBlt(rect, DSTINVERT);
}

void CDC::DrawFocusRect(const CRect& rect)
{
    // The white dots invert what is below them and the black ones leave it alone. The pattern
    // starts at the context's origin, not at the rectangle, so a second call hits the same pixels.
    static const CBrush dots = CreateDitherBrush(kWhite, kBlack);
    Fill(GetSides(rect, 1), dots, PATINVERT);
}

void CDC::SetPixel(CPoint point, COLORREF color)
{
    FillSolidRect({point, CSize{1, 1}}, color);
}

COLORREF CDC::GetPixel(CPoint point) const
{
    if (!m_canvas->GetReadableArea().contains(point.x, point.y))
        return kBlack;
    return FromQColor(m_canvas->Grab({point.x, point.y, 1, 1}).pixelColor(0, 0));
}

void CDC::PatBlt(const CRect& rect, RasterOp op)
{
    Fill({&rect, 1}, m_brush, op);
}

bool CDC::BitBlt(const CRect& rect, const CDC& source, CPoint from, RasterOp op)
{
    return StretchBlt(rect, source, {from, rect.Size()}, op);
}

bool CDC::StretchBlt(const CRect& rect, const CDC& source, const CRect& from, RasterOp op)
{
    const CCanvas& sourceCanvas = source.GetCanvas();
    const CRect readable = FromQRect(sourceCanvas.GetReadableArea());
    const CRect part = from & readable;
    // Having nothing to copy or nowhere visible to put it is no failure; a source without any
    // readable area is.
    if (part.IsRectEmpty() || !RectVisible(rect))
        return !readable.IsRectEmpty();

    // Taken before anything is drawn, so the source may be this same context, as in ScrollDC.
    QImage pixels = sourceCanvas.Grab(ToQRect(part));
    // Pixels are recoloured only when one side is monochrome and the other is not; between two of
    // a kind they go over unchanged.
    if (sourceCanvas.IsMonochrome() && !m_canvas->IsMonochrome())
        SplitColors(pixels, kWhite, m_bkColor, m_textColor);
    else if (!sourceCanvas.IsMonochrome() && m_canvas->IsMonochrome())
        SplitColors(pixels, source.GetBkColor(), kWhite, kBlack);
    // Trimming the source trims the target in proportion: if only 0 to 10 of a `from` 20 wide is
    // readable, a target 40 wide is filled from 0 to 20.
    m_canvas->Blit(MapRect(part, from, rect), pixels, ResolveBrush(m_brush, *this), op);
    return true;
}

bool CDC::StretchDIBits(const CRect& rect, std::span<const uint8_t> dib, const CRect& from, RasterOp op)
{
    // Converting a null image gives a null image, so the test below also catches a picture that
    // could not be decoded.
    const QImage image = DecodeDib(dib).image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const CRect part = from & FromQRect(image.rect());
    if (!part.IsRectEmpty())
        m_canvas->Blit(MapRect(part, from, rect), image.copy(ToQRect(part)), ResolveBrush(m_brush, *this), op);
    return true;
}

void CDC::ScrollDC(int dx, int dy, const CRect& rect)
{
    const CPoint shift{dx, dy};
    // Only the part whose source also lies in `rect` is written: with 0 to 100 moved right by 10,
    // 10 to 100 is filled from 0 to 90.
    const CRect target = rect & (rect + shift);
    BitBlt(target, *this, target.TopLeft() - shift);
}

bool CDC::DrawIcon(CPoint at, uint16_t iconId)
{
    const QImage icon = GetIconImage(iconId);
    if (icon.isNull())
        return false;
    const CRect bounds(at, kIconSize);
    const CStylePainter painter(*this, bounds);
    painter.Get()->setRenderHint(QPainter::SmoothPixmapTransform);
    painter.Get()->drawImage(ToQRect(bounds), icon);
    return true;
}

CMemoryDC::CMemoryDC(const CBitmap& bitmap) : CDC(std::make_unique<CBitmapCanvas>())
{
    SelectObject(bitmap);
}

// The cast holds because the constructor always creates a CBitmapCanvas. Returns the bitmap that
// was selected before.
CBitmap CMemoryDC::SelectObject(const CBitmap& bitmap)
{
    return static_cast<CBitmapCanvas&>(GetCanvas()).Select(bitmap);
}

// No bitmap is ever selected into this canvas, so there is nothing to draw on.
CScreenDC::CScreenDC() : CDC(std::make_unique<CBitmapCanvas>()) {}

CStylePainter::CStylePainter(CDC& dc, const CRect& bounds)
    : m_canvas(dc.GetCanvas()), m_bounds(ToQRect(bounds)), m_painter(m_canvas.BeginPainter(m_bounds))
{
    // Without a painter from the canvas, drawing goes to a one-pixel image that nobody sees, so
    // users of Get() need not check for null.
    if (!m_painter) {
        m_nowhere = QImage(1, 1, QImage::Format_RGB32);
        m_idlePainter.begin(&m_nowhere);
        m_painter = &m_idlePainter;
    }
}

CStylePainter::~CStylePainter()
{
    // The idle painter did not come from the canvas, so there is nothing to end there.
    if (m_painter != &m_idlePainter)
        m_canvas.EndPainter(m_bounds);
}
