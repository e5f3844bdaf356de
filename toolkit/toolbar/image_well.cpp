#include "toolkit/toolbar/image_well.h"

#include "platform/drawing/dc.h"
#include "platform/drawing/masks.h"
#include "toolkit/toolbar/button_layout.h"

namespace {

/// The brush where the source is white, the destination where it is black.
constexpr RasterOp kBrushAroundMask = 0x00E20746;

/// Between the two greys of the button colours.
constexpr int kOutlineBrightness = 150;

CBitmap MaskColor(const CBitmap& images, COLORREF color)
{
    CBitmap mask;
    mask.CreateMonochromeBitmap(images.GetSize());
    CMemoryDC source(images);
    source.SetBkColor(color);
    CMemoryDC(mask).BitBlt(CRect({}, images.GetSize()), source, {});
    return mask;
}

void DrawTopLeftEdge(CDC& dc, const CRect& rect, SysColor color)
{
    dc.FillSolidRect({rect.left, rect.top, rect.right, rect.top + 1}, GetSysColor(color));
    dc.FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom}, GetSysColor(color));
}

void DrawBottomRightEdge(CDC& dc, const CRect& rect, SysColor color)
{
    dc.FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, GetSysColor(color));
    dc.FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, GetSysColor(color));
}

void DrawButtonFrame(CDC& dc, const CRect& rect, bool sunken)
{
    // Two overlapping fills leave the corners round.
    dc.FillSolidRect(rect.Inflated(-1, 0), GetSysColor(COLOR_WINDOWFRAME));
    dc.FillSolidRect(rect.Inflated(0, -1), GetSysColor(COLOR_WINDOWFRAME));

    const CRect face = rect.Inflated(-1, -1);
    dc.FillSolidRect(face, GetSysColor(COLOR_BTNFACE));
    DrawTopLeftEdge(dc, face, sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    if (!sunken) {
        DrawBottomRightEdge(dc, face, COLOR_BTNSHADOW);
        DrawBottomRightEdge(dc, face.Inflated(-1, -1), COLOR_BTNSHADOW);
    }
}

} // namespace

bool CImageWell::Load(uint16_t bitmapId)
{
    m_bitmapId = bitmapId;
    if (!m_images.LoadBitmap(bitmapId))
        return false;

    m_outlines = MaskDarkPixels(m_images, kOutlineBrightness);
    m_ground = MaskColor(m_images, kLightGray);
    m_images.ReplaceColor(kBlack, GetSysColor(COLOR_BTNTEXT));
    m_images.ReplaceColor(kGray, GetSysColor(COLOR_BTNSHADOW));
    m_images.ReplaceColor(kLightGray, GetSysColor(COLOR_BTNFACE));
    m_images.ReplaceColor(kWhite, GetSysColor(COLOR_BTNHIGHLIGHT));
    return true;
}

void CImageWell::Reload()
{
    if (IsLoaded())
        Load(m_bitmapId);
}

void CImageWell::DrawButton(CDC& dc, const CRect& rect, uint16_t style, int image, CSize imageSize) const
{
    const bool sunken = style & (TBBS_PRESSED | TBBS_CHECKED);
    DrawButtonFrame(dc, rect, sunken);

    const int shift = sunken ? 1 : 0;
    const CRect place(CPoint{rect.left + (rect.Width() - imageSize.cx - 1) / 2 + shift,
                             rect.top + (rect.Height() - imageSize.cy) / 2 + shift},
                      imageSize);
    const CPoint source{image * imageSize.cx, 0};

    const bool dithered = (style & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !(style & TBBS_PRESSED);
    const CBrush dither = CreateDitherBrush(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (dithered)
        dc.FillRect({rect.left + 2, rect.top + 2, rect.right - 3 + 2 * shift, rect.bottom - 3 + 2 * shift}, dither);

    // Masks take these two colours.
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    if (style & TBBS_DISABLED) {
        const CMemoryDC outlines(m_outlines);
        dc.SelectObject(GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        dc.BitBlt(place + CPoint{1, 1}, outlines, source, kBrushThroughMask);
        dc.SelectObject(GetSysColorBrush(COLOR_BTNSHADOW));
        dc.BitBlt(place, outlines, source, kBrushThroughMask);
        return;
    }

    dc.BitBlt(place, CMemoryDC(m_images), source);
    if (dithered) {
        dc.SelectObject(dither);
        dc.BitBlt(place, CMemoryDC(m_ground), source, kBrushAroundMask);
    }
}
