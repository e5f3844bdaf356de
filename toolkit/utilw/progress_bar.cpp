#include "toolkit/utilw/progress_bar.h"

#include "platform/drawing/window_dc.h"

#include <algorithm>

namespace {

constexpr int kBorder = 1;
constexpr int kTrackPiece = 0;
constexpr int kThumbPiece = 1;
constexpr int kFilledPiece = 2;

const bool kRegistered = RegisterClass({
    .name = std::string(kProgressBarClass),
    .style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
    .makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<CProgressBar>(); },
});

} // namespace

void CProgressBar::SetRange(int32_t minimum, int32_t maximum, int32_t position)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    SetPos(position);
}

void CProgressBar::SetPos(int32_t position)
{
    m_position = position;
    Invalidate();
}

int32_t CProgressBar::GetPos() const
{
    return std::clamp(m_position, m_minimum, m_maximum);
}

void CProgressBar::SetColors(COLORREF bar, COLORREF background)
{
    m_barColor = bar;
    m_background = background;
    Invalidate();
}

bool CProgressBar::SetBitmap(const CBitmap& bitmap, COLORREF background, BarBitmapMode mode)
{
    if (bitmap.IsNull() || mode == BarBitmapMode::None || (mode != m_mode && GetPos() != m_minimum))
        return false;
    m_bitmap = bitmap;
    m_background = background;
    m_mode = mode;

    const CSize fitted = CRect({}, GetPieceSize()).Inflated(kBorder, kBorder).Size();
    const CSize current = GetWindowRect().Size();
    const bool whole = mode == BarBitmapMode::Revealed;
    SetWindowPos(HWND_TOP, 0, 0, whole || IsVertical() ? fitted.cx : current.cx,
                 whole || !IsVertical() ? fitted.cy : current.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    return true;
}

void CProgressBar::OnPaint()
{
    CPaintDC dc(*this);
    dc.FrameRect(GetClientRect(), CBrush(kBlack));
    const CRect inner = GetClientRect().Inflated(-kBorder, -kBorder);
    const int length = IsVertical() ? inner.Height() : inner.Width();
    const int64_t range = int64_t{m_maximum} - m_minimum;
    const int split = range ? static_cast<int>((int64_t{GetPos()} - m_minimum) * length / range) : 0;
    const CRect filled = GetStretch(0, split);
    const CRect rest = GetStretch(split, length);

    switch (m_mode) {
    case BarBitmapMode::None:
        dc.FillSolidRect(filled, m_barColor);
        dc.FillSolidRect(rest, m_background);
        break;
    case BarBitmapMode::Tiled:
    case BarBitmapMode::Revealed:
        TilePiece(dc, kTrackPiece, filled);
        dc.FillSolidRect(rest, m_background);
        break;
    case BarBitmapMode::TrackThumb:
    case BarBitmapMode::FilledTrack:
        TilePiece(dc, m_mode == BarBitmapMode::FilledTrack ? kFilledPiece : kTrackPiece, filled);
        TilePiece(dc, kTrackPiece, rest);
        dc.IntersectClipRect(inner);
        DrawThumb(dc, split);
        break;
    }
}

CSize CProgressBar::GetPieceSize() const
{
    const int pieces = m_mode == BarBitmapMode::FilledTrack ? 3 : m_mode == BarBitmapMode::TrackThumb ? 2 : 1;
    return {std::max(m_bitmap.GetSize().cx / pieces, 1), m_bitmap.GetSize().cy};
}

CRect CProgressBar::GetStretch(int from, int to) const
{
    const CRect inner = GetClientRect().Inflated(-kBorder, -kBorder);
    if (IsVertical())
        return {inner.left, inner.bottom - to, inner.right, inner.bottom - from};
    return {inner.left + from, inner.top, inner.left + to, inner.bottom};
}

CRect CProgressBar::GetPieceRect(int from) const
{
    return GetStretch(from, from + (IsVertical() ? GetPieceSize().cy : GetPieceSize().cx));
}

void CProgressBar::TilePiece(CDC& dc, int piece, const CRect& area) const
{
    const CMemoryDC source(m_bitmap);
    const CSize size = GetPieceSize();
    for (int from = 0; !(GetPieceRect(from) & GetClientRect()).IsRectEmpty();
         from += IsVertical() ? size.cy : size.cx) {
        const CRect tile = GetPieceRect(from);
        if (const CRect part = tile & area; !part.IsRectEmpty())
            dc.BitBlt(part, source, CPoint{piece * size.cx, 0} + part.TopLeft() - tile.TopLeft());
    }
}

void CProgressBar::DrawThumb(CDC& dc, int from) const
{
    constexpr RasterOp kInvertWithSource = 0x00660046;
    const CSize size = GetPieceSize();
    const CPoint thumb{kThumbPiece * size.cx, 0};
    CMemoryDC source(m_bitmap);
    source.SetBkColor(m_background);

    CBitmap maskBitmap;
    maskBitmap.CreateMonochromeBitmap(size);
    CMemoryDC mask(maskBitmap);
    mask.BitBlt(CRect({}, size), source, thumb);

    // Where the mask is white the two inversions cancel; where it is black only the thumb is left.
    const CRect place = GetPieceRect(from);
    dc.BitBlt(place, source, thumb, kInvertWithSource);
    dc.BitBlt(place, mask, {}, SRCAND);
    dc.BitBlt(place, source, thumb, kInvertWithSource);
}
